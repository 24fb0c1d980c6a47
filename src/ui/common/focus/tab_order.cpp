// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/focus/tab_order.h"

#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QWidget>

#include "ui/common/focus/hover_builder.h"

namespace {

void collectWidget(QWidget* widget, QList<QWidget*>& stops);

void collectLayout(const QLayout* layout, QList<QWidget*>& stops) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget(); widget != nullptr && !widget->isWindow()) {
            collectWidget(widget, stops);
        } else if (const QLayout* inner = item->layout()) {
            collectLayout(inner, stops);
        }
    }
}

void collectWidget(QWidget* widget, QList<QWidget*>& stops) {
    if (widget->focusPolicy() & Qt::TabFocus) {
        stops.append(widget);
    }
    if (const QLayout* layout = widget->layout()) {
        collectLayout(layout, stops);
        return;
    }
    const QObjectList& children = widget->children();
    if (children.isEmpty()) {
        return;
    }
    if (const auto* scroll = qobject_cast<QScrollArea*>(widget)) {
        if (scroll->widget() != nullptr) {
            collectWidget(scroll->widget(), stops);
        }
        return;
    }
    // A control that places its own children, such as a cell and its editor.
    for (QObject* child : children) {
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
            collectWidget(static_cast<QWidget*>(child), stops);
        }
    }
}

}  // namespace

bool revealForTabFocus(QWidget* widget) {
    if (!widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus)) {
        return false;
    }
    return widget->isVisible() || HoverBuilder::revealForFocus(widget);
}

QList<QWidget*> tabStopsInReadingOrder(QWidget* root) {
    QList<QWidget*> stops;
    collectWidget(root, stops);
    return stops;
}

bool focusNextInReadingOrder(QWidget* root, bool next) {
    const QList<QWidget*> stops = tabStopsInReadingOrder(root);
    const qsizetype count = stops.size();
    if (count == 0) {
        return false;
    }
    const qsizetype current = stops.indexOf(QApplication::focusWidget());
    const qsizetype step = next ? 1 : count - 1;
    qsizetype index = current >= 0 ? current : (next ? count - 1 : 0);
    for (qsizetype tried = 0; tried < count; ++tried) {
        index = (index + step) % count;
        if (index != current && revealForTabFocus(stops[index])) {
            stops[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}
