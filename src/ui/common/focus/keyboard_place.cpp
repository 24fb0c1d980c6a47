// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/focus/keyboard_place.h"

#include <QApplication>
#include <QWidget>

#include "ui/common/buttons/tap_button.h"
#include "ui/common/focus/tab_order.h"

namespace {

bool isInside(const QWidget& area, const QWidget* widget) {
    return widget != nullptr && (widget == &area || area.isAncestorOf(widget));
}

// The row's controls of the same kind as `was`, found by object name, else by its position.
QWidget* sameKindIn(QWidget& row, const QWidget& was, qsizetype position) {
    const QList<QWidget*> stops = tabStopsInReadingOrder(&row);
    if (!was.objectName().isEmpty()) {
        for (QWidget* stop : stops) {
            if (stop->objectName() == was.objectName()) {
                return stop;
            }
        }
    }
    return stops.value(position);
}

// Controls that show only while their row is active are hidden until the focus is inside it:
// the focus steps into the row first, quietly, so that they show.
void wake(QWidget& row, const QWidget* target) {
    for (QWidget* stop : tabStopsInReadingOrder(&row)) {
        if (stop != target && canTakeTabFocusNow(stop)) {
            stop->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool landIn(QWidget& row, const QWidget& was, qsizetype position) {
    QWidget* target = sameKindIn(row, was, position);
    if (target == nullptr) {
        return false;
    }
    if (!target->isVisible()) {
        wake(row, target);
    }
    if (!canTakeTabFocusNow(target)) {
        return false;
    }
    target->setFocus(Qt::TabFocusReason);
    return true;
}

// What Tab would reach after the leaving row, else before it.
void moveOnPast(QWidget& leaving) {
    const QList<QWidget*> stops = tabStopsInReadingOrder(leaving.window());
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (isInside(leaving, stops[i])) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    for (qsizetype i = last + 1; i < stops.size(); ++i) {
        if (canTakeTabFocusNow(stops[i])) {
            stops[i]->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    for (qsizetype i = first - 1; i >= 0; --i) {
        if (canTakeTabFocusNow(stops[i])) {
            stops[i]->setFocus(Qt::BacktabFocusReason);
            return;
        }
    }
}

}  // namespace

bool holdsFocus(const QWidget& area) {
    return isInside(area, QApplication::focusWidget());
}

void keepKeyboardPlace(QWidget& leaving, QWidget* neighbour) {
    const auto* focus = qobject_cast<const TapButton*>(QApplication::focusWidget());
    if (focus == nullptr || !isInside(leaving, focus) || !focus->showsFocusRing()) {
        return;
    }
    const qsizetype position = tabStopsInReadingOrder(&leaving).indexOf(focus);
    if (neighbour != nullptr && landIn(*neighbour, *focus, position)) {
        return;
    }
    moveOnPast(leaving);
}
