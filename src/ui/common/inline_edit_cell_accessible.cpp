/*
 * Presents each InlineEditCell to assistive technology as editable text: once installed, a factory
 * builds the interface when Qt asks for one, and that interface reads value and state from the
 * live cell at every query.
 */
#include "ui/common/inline_edit_cell_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/common/inline_edit_cell.h"

namespace {

class InlineEditCellAccessible : public QAccessibleWidget {
public:
    explicit InlineEditCellAccessible(InlineEditCell* cell)
        : QAccessibleWidget(cell, QAccessible::EditableText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            // The whole text, also where the display has to elide it.
            return static_cast<const InlineEditCell*>(widget())->displayText();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Added on top of the base state, which keeps flags such as focused or disabled.
        state.editable = true;
        return state;
    }
};

QAccessibleInterface* inlineEditCellAccessibleFactory(const QString&, QObject* object) {
    if (auto* cell = qobject_cast<InlineEditCell*>(object)) {
        return new InlineEditCellAccessible(cell);
    }
    // Null passes any other object on to the remaining factories.
    return nullptr;
}

}  // namespace

void installInlineEditCellAccessible() {
    // Repeated calls skip the lambda, so the factory is registered once.
    static const bool installed = [] {
        QAccessible::installFactory(&inlineEditCellAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
