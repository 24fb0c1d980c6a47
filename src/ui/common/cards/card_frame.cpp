// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/cards/card_frame.h"

#include <QPainter>

#include "ui/common/theme.h"

CardFrame::CardFrame(QWidget* parent) : QFrame(parent) {}

void CardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(theme::borderGrey), 1));
    painter.setBrush(QColor::fromRgba(theme::surfaceNavy));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}
