// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dashboard/spinner.h"

#include <QPainter>

#include "ui/common/theme.h"

Spinner::Spinner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("spinner"));
    setAccessibleName(QStringLiteral("Loading"));
    setFixedSize(sizeHint());
    _timer.setInterval(16);
    connect(&_timer, &QTimer::timeout, this, [this] {
        // At 8 degrees per 16 ms tick a full turn takes 45 ticks, about 0.7 seconds. The modulo
        // keeps the angle between 0 and 352.
        _angle = (_angle + 8) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(theme::accentGreen), 4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // Half the pen's width of 4 falls outside the arc's path, so the inset keeps the stroke and
    // its round caps within the widget.
    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
    // Qt measures arcs in sixteenths of a degree, anticlockwise when positive. The negated start
    // makes the arc turn clockwise, and 270 leaves a quarter open.
    painter.drawArc(box, -_angle * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _timer.start();
}

void Spinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _timer.stop();
}
