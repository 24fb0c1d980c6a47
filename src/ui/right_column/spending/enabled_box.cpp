// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/right_column/spending/enabled_box.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/common/theme.h"

namespace {

// Paints an 18 by 18 check box by hand from the checked state that its base class holds. The size
// hints repeat the fixed size, so a layout is told the same figure that the widget enforces.
// Painting takes one of two branches on isChecked() and ends with the focus ring for both.
constexpr int enabledBoxSize = 18;

}  // namespace

EnabledBox::EnabledBox(QWidget* parent) : StoredCheckBox(parent) {
    setFixedSize(enabledBoxSize, enabledBoxSize);
}

QSize EnabledBox::sizeHint() const {
    return {enabledBoxSize, enabledBoxSize};
}

QSize EnabledBox::minimumSizeHint() const {
    return sizeHint();
}

void EnabledBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 2.5 on each side leaves a box of 13 by 13. Half of the 1.5 pen, 0.75, falls
    // outside that box and still lies within the widget, so the outline is not cut off.
    const QRectF box = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    const QColor green = QColor::fromRgba(theme::accentGreen);
    if (isChecked()) {
        painter.setPen(QPen(green, 1.5));
        painter.setBrush(green);
        painter.drawRoundedRect(box, 3, 3);
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
        tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.3);
        painter.setPen(QPen(QColor::fromRgba(theme::surfaceNavy), 2, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        painter.setPen(QPen(QColor::fromRgba(theme::textDim), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 3, 3);
    }
    paintFocusRing(painter, box);
}
