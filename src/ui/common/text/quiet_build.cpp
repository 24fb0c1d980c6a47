// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/text/quiet_build.h"

#include <QAccessible>
#include <QCoreApplication>

namespace {

// The handler in place before the first hold (none: the platform's bridge), and how many holds
// are open or waiting to end.
QAccessible::UpdateHandler passedOnTo = nullptr;
int holds = 0;

bool isHeldBack(QAccessible::Event type) {
    switch (type) {
        case QAccessible::NameChanged:
        case QAccessible::DescriptionChanged:
        case QAccessible::ObjectShow:
        case QAccessible::ObjectHide:
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
        case QAccessible::ValueChanged:
        case QAccessible::Selection:
        case QAccessible::SelectionAdd:
        case QAccessible::SelectionRemove:
        case QAccessible::SelectionWithin:
        case QAccessible::TableModelChanged:
            return true;
        default:
            return false;
    }
}

void passOnWhatIsNotHeldBack(QAccessibleEvent* event) {
    if (isHeldBack(event->type())) {
        return;
    }
    // Sent again without this handler, so that it reaches the handler or bridge it replaced.
    QAccessible::installUpdateHandler(passedOnTo);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&passOnWhatIsNotHeldBack);
}

}  // namespace

QuietAccessibleBuild::QuietAccessibleBuild() {
    if (holds++ == 0) {
        passedOnTo = QAccessible::installUpdateHandler(&passOnWhatIsNotHeldBack);
    }
}

QuietAccessibleBuild::~QuietAccessibleBuild() {
    // After the events posted during the build, among them the layouts' showing of new parts.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (--holds == 0) {
                QAccessible::installUpdateHandler(passedOnTo);
            }
        },
        Qt::QueuedConnection);
}
