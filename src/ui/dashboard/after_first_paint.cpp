// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dashboard/after_first_paint.h"

#include <QEvent>
#include <QTimer>

AfterFirstPaint::AfterFirstPaint(QWidget* widget, std::function<void()> action)
    : QObject(widget), _action(std::move(action)) {
    widget->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // After the paint has reached the screen and whatever else was waiting.
        QTimer::singleShot(0, this, [this] {
            _action();
            deleteLater();
        });
    }
    return false;
}
