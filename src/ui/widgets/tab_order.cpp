#include "ui/widgets/tab_order.h"

#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QWidget>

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
    if (const auto* scroll = qobject_cast<QScrollArea*>(widget)) {
        if (scroll->widget() != nullptr) {
            collectWidget(scroll->widget(), stops);
        }
        return;
    }
    if (const QLayout* layout = widget->layout()) {
        collectLayout(layout, stops);
        return;
    }
    // A control that places its own children, such as a cell and its editor.
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            collectWidget(child, stops);
        }
    }
}

}  // namespace

void orderTabStops(QWidget* root) {
    QList<QWidget*> stops;
    collectWidget(root, stops);
    for (qsizetype i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1], stops[i]);
    }
}
