// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/right_column/spending/progress_track.h"

#include <QPainter>
#include <algorithm>

#include "ui/common/theme.h"

namespace {

// Paints a bar 6 high that takes the width its layout gives it. setProgress stores a fraction and
// a colour and asks for a repaint; paintEvent then draws the whole track with the fill on top.
constexpr int trackHeight = 6;
constexpr qreal trackCornerRadius = 3;

}  // namespace

ProgressTrack::ProgressTrack(QWidget* parent) : QWidget(parent) {
    setFixedHeight(trackHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressTrack::setProgress(double progress, QColor colour) {
    _progress = std::clamp(progress, 0.0, 1.0);
    _colour = colour;
    update();
}

void ProgressTrack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(theme::borderGrey));
    painter.drawRoundedRect(QRectF(rect()), trackCornerRadius, trackCornerRadius);
    // At 0 no fill is drawn at all. Otherwise its width is a share of the present width: 0.25 of a
    // bar 200 wide fills 50.
    if (_progress > 0) {
        painter.setBrush(_colour);
        painter.drawRoundedRect(QRectF(0, 0, width() * _progress, height()), trackCornerRadius,
                                trackCornerRadius);
    }
}
