// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/cards/lined_row.h"

#include <QPainter>

// Paints the line over the row's own bottom pixels, at y = 29 in a row 30 high, so showing or
// hiding it needs a repaint but never a new layout.
LinedRow::LinedRow(QRgb lineColour, QWidget* parent) : QWidget(parent), _lineColour(lineColour) {}

void LinedRow::setLineShown(bool shown) {
    if (shown != _lineShown) {
        _lineShown = shown;
        update();
    }
}

void LinedRow::paintEvent(QPaintEvent*) {
    if (_lineShown) {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(_lineColour));
    }
}
