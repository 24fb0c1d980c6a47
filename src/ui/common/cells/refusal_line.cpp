// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/cells/refusal_line.h"

#include <QEvent>
#include <algorithm>

#include "ui/common/text/labels.h"
#include "ui/common/text/spoken_notice.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double reasonPointSize = 9;

}  // namespace

RefusalLine::RefusalLine(QWidget* anchor) : QLabel(anchor->window()), _anchor(anchor) {
    // Spoken as it shows: the editor keeps the focus, and Qt's bridge has no invalid-entry state.
    giveNoticeRole(this);
    setObjectName(u"refusalLine"_s);
    styleLabel(this, theme::alertRed, reasonPointSize);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor::fromRgba(theme::surfaceNavy));
    setPalette(look);
    setContentsMargins(6, 2, 6, 2);
    // Only the words: a click goes on to what lies under them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    anchor->installEventFilter(this);
    hide();
}

void RefusalLine::showReason(const QString& why) {
    setText(why);
    setAccessibleName(why);
    // The size must fit the new words before placing, since _place works from the line's width and
    // height.
    adjustSize();
    _place();
    raise();
    showNotice(this);
}

bool RefusalLine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _anchor) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                _place();
                break;
            case QEvent::Hide:
                // The line is a child of the window, not of the anchor, so it would otherwise stay
                // visible when the anchor hides.
                hide();
                break;
            default:
                break;
        }
    }
    return false;
}

void RefusalLine::_place() {
    if (_anchor == nullptr || parentWidget() == nullptr) {
        return;
    }
    const QRect cell(_anchor->mapTo(parentWidget(), QPoint(0, 0)), _anchor->size());
    QPoint spot = cell.bottomLeft() + QPoint(0, 1);
    // For a cell at y 100 and 20 high, the line starts at 120; if it is 18 high in a window of
    // 130, it would end at 138, so it moves up to 100 - 18 - 1 = 81.
    if (spot.y() + height() > parentWidget()->height()) {
        spot.setY(cell.top() - height() - 1);
    }
    // Shifts the line left where it would run past the right edge; a line wider than the window
    // starts at 0, and the inner max keeps the upper bound of clamp from falling below the lower.
    spot.setX(std::clamp(spot.x(), 0, std::max(0, parentWidget()->width() - width())));
    move(spot);
}
