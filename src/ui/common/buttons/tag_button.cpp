// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/buttons/tag_button.h"

#include <QPainter>

#include "ui/common/text/shown_text.h"
#include "ui/common/text/spoken_notice.h"

namespace {

// Shows a short text, with or without a rounded outline, whose whole appearance arrives as one
// Look. setLook compares it with the stored one, passes on the old and new text for announcement
// and asks for a new layout only if the size can differ; sizeHint and paintEvent then read the
// stored look.
constexpr int outlinedPaddingX = 5;
constexpr int outlinedPaddingY = 1;
constexpr qreal cornerRadius = 3.0;
constexpr double tagPointSize = 7;

}  // namespace

TagButton::TagButton(std::function<void()> onTap, QWidget* parent)
    : TapButton(
          [this, onTap = std::move(onTap)] {
              // Checked when the action runs, so mouse, keyboard and assistive presses all meet
              // it, as each goes through tap().
              if (_reactive && onTap) {
                  onTap();
              }
          },
          parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont TagButton::tagFont() {
    QFont font;
    font.setPointSizeF(tagPointSize);
    return font;
}

void TagButton::setLook(const Look& look) {
    if (look == _look) {
        return;
    }
    // Worked out before the exchange below replaces the old look. Colour and alignment do not
    // enter sizeHint, so changing them only repaints.
    const bool sizeChanges =
        look.text != _look.text || look.font != _look.font || look.outlined != _look.outlined;
    // The new look is stored before the announcements, so shownWords() already gives the new text
    // when they run.
    const QString before = std::exchange(_look, look).text;
    announceShownText(this, before, _look.text);
    sayNewWordOfFocused(this, before, _look.text);
    if (sizeChanges) {
        updateGeometry();
    }
    update();
}

void TagButton::setReactive(bool reactive) {
    _reactive = reactive;
    setCursor(reactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(reactive ? Qt::TabFocus : Qt::NoFocus);
}

QSize TagButton::sizeHint() const {
    const QFontMetrics metrics(_look.font);
    // For a text 20 wide and 9 high, the outlined tag is 32 by 11 and the plain one 22 by 13.
    const int padX = _look.outlined ? outlinedPaddingX : 0;
    const int padY = _look.outlined ? outlinedPaddingY : 2;
    return {metrics.horizontalAdvance(_look.text) + 2 * padX + 2, metrics.height() + 2 * padY};
}

QSize TagButton::minimumSizeHint() const {
    return sizeHint();
}

void TagButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize hint = sizeHint();
    // The tag keeps its own size inside a wider cell, placed by the text alignment.
    QRectF box(QPointF(0, (height() - hint.height()) / 2.0), QSizeF(hint));
    if (_look.textAlign & Qt::AlignRight) {
        box.moveLeft(width() - hint.width());
    } else if (_look.textAlign & Qt::AlignHCenter) {
        box.moveLeft((width() - hint.width()) / 2.0);
    }
    if (_look.outlined) {
        painter.setPen(QPen(_look.colour, 1));
        painter.setBrush(Qt::NoBrush);
        // Moved in by half the pen's width, so that the outline stays within the box.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    }
    painter.setFont(_look.font);
    painter.setPen(_look.colour);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, _look.text);
    paintFocusRing(painter, box.adjusted(-1, -1, 1, 1).intersected(focusRingAlongEdge(*this)),
                   cornerRadius);
}
