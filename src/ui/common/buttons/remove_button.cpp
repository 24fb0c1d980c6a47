// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/buttons/remove_button.h"

#include <QPainter>

#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace {

// Draws a cross of fixed size that turns red under the pointer and runs its action through
// TapButton.
constexpr int buttonSize = 20;
constexpr int crossBoxSize = 14;

}  // namespace

RemoveButton::RemoveButton(std::function<void()> onTap, QWidget* parent)
    : TapButton(std::move(onTap), parent) {
    actOncePerClick();
    setObjectName(u"removeButton"_s);
    setAccessibleName(u"Remove"_s);
    // The cross has no words on screen, so the accessible name set above is shown as the tooltip
    // while no other is set.
    explainByName();
    setFixedSize(buttonSize, buttonSize);
}

QColor RemoveButton::currentColor() const {
    return QColor::fromRgba(isHovered() ? theme::alertRed : theme::textDim);
}

QSize RemoveButton::sizeHint() const {
    return {buttonSize, buttonSize};
}

void RemoveButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The cross fills about two thirds of its 14 unit box, like a regular close glyph.
    const QPointF centre = QRectF(rect()).center();
    // An arm of 14 * 0.3 = 4.2 each way makes the cross 8.4 wide and high, centred in the 20 by 20
    // square.
    const qreal arm = crossBoxSize * 0.3;
    painter.setPen(QPen(currentColor(), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
    paintFocusRing(painter);
}
