// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/focus/reading_stop.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QWidget>

namespace {

constexpr const char* roleProperty = "readingStopRole";

// Qt offers this factory objects of every kind; only a widget carrying the role property gets an
// interface here, and null leaves the rest to other factories.
QAccessibleInterface* readingStopFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    const QVariant role = widget != nullptr ? widget->property(roleProperty) : QVariant();
    if (!role.isValid()) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

ReadingStop::ReadingStop(QWidget* widget, QAccessible::Role role)
    : QObject(widget), _widget(widget) {
    // The static initializer runs once per process, so a second stop reuses the factory instead of
    // installing it again.
    static const bool installed = [] {
        QAccessible::installFactory(&readingStopFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // The factory is handed only the object, so the role travels on the widget itself, as an int
    // property.
    widget->setProperty(roleProperty, static_cast<int>(role));
    widget->setFocusPolicy(Qt::TabFocus);
    widget->installEventFilter(this);
}

void ReadingStop::paint(QPainter& painter) const {
    if (_ring.isShown(*_widget)) {
        paintFocusRing(painter, focusRingAlongEdge(*_widget));
    }
}

bool ReadingStop::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _widget) {
        if (event->type() == QEvent::FocusIn) {
            _ring.focusIn(static_cast<QFocusEvent*>(event)->reason());
            _widget->update();
        } else if (event->type() == QEvent::FocusOut) {
            _ring.focusOut(static_cast<QFocusEvent*>(event)->reason());
            _widget->update();
        }
    }
    // The base filter returns false, so the widget still gets its own focus events.
    return QObject::eventFilter(watched, event);
}
