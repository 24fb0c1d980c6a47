// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/alert_role.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr const char* alertProperty = "tallyNestAlert";

QAccessibleInterface* alertFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->property(alertProperty).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    }
    return nullptr;
}

}  // namespace

void giveAlertRole(QWidget* strip) {
    static const bool installed = [] {
        QAccessible::installFactory(&alertFactory);
        return true;
    }();
    Q_UNUSED(installed);
    strip->setProperty(alertProperty, true);
}

void announceAlert(QWidget* strip) {
    QAccessibleEvent alert(strip, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
