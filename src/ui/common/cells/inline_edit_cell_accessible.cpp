// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/cells/inline_edit_cell_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/text/shown_text.h"

using namespace Qt::StringLiterals;

namespace {

// The cell reads as the whole text it displays, also where the display elides it. Text set
// through the bridge is entered as if typed and confirmed with Enter, validator included.
class InlineEditCellAccessible : public QAccessibleWidget,
                                 public ShownTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit InlineEditCellAccessible(InlineEditCell* cell)
        : QAccessibleWidget(cell, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        return state;
    }

    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        const QString after = cell()->heardAfter();
        // A refusal is heard on its own: its reason is what the user must act on.
        if (t != QAccessible::Description || after.isEmpty() || cell()->hasError()) {
            return own;
        }
        return own.isEmpty() ? after : own + u". "_s + after;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
            case QAccessible::TextInterface:
                return static_cast<QAccessibleTextInterface*>(this);
            case QAccessible::EditableTextInterface:
                return static_cast<QAccessibleEditableTextInterface*>(this);
            default:
                return QAccessibleWidget::interface_cast(type);
        }
    }

    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, {});
    }

    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }

    void replaceText(int startOffset, int endOffset, const QString& text) override {
        const QString whole = shownText();
        const qsizetype end = qBound(qsizetype(0), qsizetype(endOffset), whole.size());
        const qsizetype start = qBound(qsizetype(0), qsizetype(startOffset), end);
        cell()->enterText(QString(whole).replace(start, end - start, text));
    }

protected:
    // A cell with nothing to edit shows a hint ("add note..."), which is no value to read.
    QString shownText() const override {
        return cell()->config().editText.isEmpty() ? QString() : cell()->displayText();
    }
    TextBox textBox() const override {
        return {cell(), cell()->rect(), cell()->config().font,
                cell()->config().textAlign | Qt::AlignVCenter};
    }

private:
    InlineEditCell* cell() const { return static_cast<InlineEditCell*>(widget()); }
};

QAccessibleInterface* inlineEditCellAccessibleFactory(const QString&, QObject* object) {
    if (auto* cell = qobject_cast<InlineEditCell*>(object)) {
        return new InlineEditCellAccessible(cell);
    }
    return nullptr;
}

}  // namespace

void installInlineEditCellAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(&inlineEditCellAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
