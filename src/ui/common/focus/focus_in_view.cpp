// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/focus/focus_in_view.h"

#include <QApplication>
#include <QScrollArea>

namespace {

// Room left around the control, so that its focus ring shows too.
constexpr int margin = 8;

}  // namespace

void keepFocusInView(QScrollArea* area) {
    QObject* const watched = area;
    QObject::connect(qApp, &QApplication::focusChanged, area, [watched](QWidget*, QWidget* now) {
        // While the area is being destroyed, its children give up the focus and this still runs;
        // by then the object is no longer a scroll area and must not be used as one.
        auto* live = qobject_cast<QScrollArea*>(watched);
        const QWidget* content = live != nullptr ? live->widget() : nullptr;
        if (now == nullptr || content == nullptr || !content->isAncestorOf(now) ||
            QApplication::mouseButtons() != Qt::NoButton) {
            return;
        }
        live->ensureWidgetVisible(now, margin, margin);
    });
}
