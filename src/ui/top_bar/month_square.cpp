// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/top_bar/month_square.h"

#include <QPainter>

#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace {

constexpr QSize squareSize(38, 26);

}  // namespace

MonthSquare::MonthSquare(QWidget* parent) : TapButton({}, parent) {
    setFixedSize(sizeHint());
}

// Adds the ring room on both sides: 38 + 2 * 3 = 44 wide and 26 + 2 * 3 = 32 high. The constructor
// fixes the widget to this size.
QSize MonthSquare::sizeHint() const {
    return squareSize.grownBy(QMargins(ringRoom, ringRoom, ringRoom, ringRoom));
}

void MonthSquare::setLook(const Look& look) {
    _look = look;
    setAccessibleName(look.isAdd ? u"Start next month"_s : look.text);
    update();
}

void MonthSquare::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square = QRectF(rect()).adjusted(ringRoom, ringRoom, -ringRoom, -ringRoom);
    // The border's pen is one pixel wide and centred on the outline, so the half-pixel inset keeps
    // it crisp and inside the square.
    const QRectF box = square.adjusted(0.5, 0.5, -0.5, -0.5);

    QColor fill = Qt::transparent;
    QColor border = QColor::fromRgba(theme::borderGrey);
    QColor text = QColor::fromRgba(theme::textDim);
    bool semiBold = false;
    // Current is tested before active because the current month's square has both flags set and
    // must get the stronger colours.
    if (_look.current) {
        fill = theme::withOpacity(theme::accentGreen, 0.3);
        border = QColor::fromRgba(theme::accentGreen);
        text = QColor::fromRgba(theme::textPrimary);
        semiBold = true;
    } else if (_look.active) {
        fill = theme::withOpacity(theme::accentGreen, 0.1);
        border = theme::withOpacity(theme::accentGreen, 0.4);
        text = QColor::fromRgba(theme::textLabel);
    } else if (_look.isAdd) {
        border = QColor::fromRgba(theme::textDim);
    }

    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 4, 4);

    // The plus is drawn as two lines of 10 pixels crossing at the centre, so the add square needs
    // no text.
    if (_look.isAdd) {
        painter.setPen(QPen(QColor::fromRgba(theme::textDim), 1.5));
        const QPointF centre = box.center();
        painter.drawLine(centre - QPointF(5, 0), centre + QPointF(5, 0));
        painter.drawLine(centre - QPointF(0, 5), centre + QPointF(0, 5));
    } else {
        QFont font = painter.font();
        font.setPointSizeF(9);
        font.setWeight(semiBold ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(text);
        painter.drawText(box, Qt::AlignCenter, _look.text);
    }
    // Painted last so that the ring lies on top of the square's fill and border.
    paintFocusRing(painter, focusRingAlongEdge(*this), 6);
}
