// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/right_column/bills/priority_cycler.h"

#include <QPainter>

#include "ui/common/text/shown_text.h"
#include "ui/common/text/spoken_notice.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int cellWidth = 16;
constexpr qreal shapeSize = 8;
constexpr double hoveredOpacity = 0.7;

}  // namespace

PriorityCycler::PriorityCycler(std::function<void()> onTap, QWidget* parent)
    : TapButton(std::move(onTap), parent) {
    setFixedWidth(cellWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Must follow the base constructor, which sets up the button this call adjusts.
    readAsChoice();
}

// Stores the priority and tells assistive tools about it. The old word is taken before the member
// is overwritten, since both announcements need the words before and after the change.
void PriorityCycler::setPriority(qint64 priority) {
    const QString before = _word(_priority);
    _priority = priority;
    const QString word = _word(_priority);
    announceShownText(this, before, word);
    sayNewWordOfFocused(this, before, word);
    // Priority 1 gives "Priority: medium (amber diamond). Click: high."
    explain(this, u"Priority: %1 (%2). Click: %3."_s.arg(word, _shapeName(_priority),
                                                         _word(nextPriority(_priority))));
    update();
}

std::optional<QString> PriorityCycler::shownWords() const {
    return _word(_priority);
}

// Word, shape name and colour are all derived from _priorityShape, so they cannot disagree about a
// stored number.
QString PriorityCycler::_word(qint64 priority) {
    switch (_priorityShape(priority)) {
        case Shape::square:
            return u"high"_s;
        case Shape::diamond:
            return u"medium"_s;
        case Shape::circle:
            return u"low"_s;
    }
    return u"low"_s;
}

QString PriorityCycler::_shapeName(qint64 priority) {
    switch (_priorityShape(priority)) {
        case Shape::square:
            return u"red square"_s;
        case Shape::diamond:
            return u"amber diamond"_s;
        case Shape::circle:
            return u"green dot"_s;
    }
    return {};
}

// The one place where numbers get a meaning: 2 is the square, 1 the diamond, and everything else,
// negative or larger numbers included, the circle.
PriorityCycler::Shape PriorityCycler::_priorityShape(qint64 priority) {
    switch (priority) {
        case 2:
            return Shape::square;
        case 1:
            return Shape::diamond;
        default:
            return Shape::circle;
    }
}

QRgb PriorityCycler::_shapeColour(qint64 priority) {
    switch (_priorityShape(priority)) {
        case Shape::square:
            return theme::alertRed;
        case Shape::diamond:
            return theme::warnAmber;
        case Shape::circle:
            return theme::accentGreen;
    }
    return theme::accentGreen;
}

// Runs 0, 1, 2 and back to 0. For any input the result lies in 0 to 2: -1 leaves remainder -1,
// becomes 2 after adding 3, and steps to 0; 5 leaves 2 and also steps to 0.
qint64 PriorityCycler::nextPriority(qint64 priority) {
    // The remainder first, so that the largest stored value cannot overflow.
    return ((priority % 3 + 3) % 3 + 1) % 3;
}

QColor PriorityCycler::currentColour() const {
    return theme::withOpacity(_shapeColour(_priority), isHovered() ? hoveredOpacity : 1.0);
}

void PriorityCycler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(currentColour());
    // Converted to QRectF first, because the integer centre is rounded: a 16 wide cell has its
    // centre at 8 here, not 7, and the shape spans 4 to 12.
    const QPointF centre = QRectF(rect()).center();
    const QRectF box(centre.x() - shapeSize / 2, centre.y() - shapeSize / 2, shapeSize, shapeSize);
    switch (_priorityShape(_priority)) {
        case Shape::circle:
            painter.drawEllipse(box);
            break;
        case Shape::square:
            painter.drawRect(box);
            break;
        case Shape::diamond: {
            // A square of the same size turned by 45 degrees about its centre.
            painter.translate(centre);
            painter.rotate(45);
            painter.drawRect(QRectF(-shapeSize / 2, -shapeSize / 2, shapeSize, shapeSize));
            // The focus ring below uses widget coordinates and would otherwise be drawn turned and
            // shifted.
            painter.resetTransform();
            break;
        }
    }
    // 3.5 on each side makes the 8 wide box 15 wide, which fits the 16 wide cell and encloses the
    // diamond's tips, about 5.7 from the centre.
    paintFocusRing(painter, box.adjusted(-3.5, -3.5, 3.5, 3.5), 4);
}
