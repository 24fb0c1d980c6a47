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

bool landIn(QWidget& row, const QWidget& was, qsizetype position) {
    QWidget* target = sameKindIn(row, was, position);
    if (target == nullptr) {
        return false;
    }
    // A control that shows only while its row is active shows as the focus comes.
    if (!revealForTabFocus(target)) {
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
        if (revealForTabFocus(stops[i])) {
            stops[i]->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    for (qsizetype i = first - 1; i >= 0; --i) {
        if (revealForTabFocus(stops[i])) {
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
