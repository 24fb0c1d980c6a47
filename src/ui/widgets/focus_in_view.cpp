#include "ui/widgets/focus_in_view.h"

#include <QApplication>
#include <QScrollArea>

namespace {

// Room left around the control, so that its focus ring shows too.
constexpr int margin = 8;

}  // namespace

void keepFocusInView(QScrollArea* area) {
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        const QWidget* content = area->widget();
        if (now == nullptr || content == nullptr || !content->isAncestorOf(now) ||
            QApplication::mouseButtons() != Qt::NoButton) {
            return;
        }
        area->ensureWidgetVisible(now, margin, margin);
    });
}
