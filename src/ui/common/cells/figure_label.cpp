// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/cells/figure_label.h"

#include <QAccessibleWidget>

#include "ui/common/text/shown_text.h"

namespace {

class FigureLabelAccessible : public QAccessibleWidget, public ShownTextInterface {
public:
    explicit FigureLabelAccessible(FigureLabel* label)
        : QAccessibleWidget(label, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

protected:
    QString shownText() const override { return label()->text(); }
    TextBox textBox() const override {
        return {label(), label()->contentsRect(), label()->font(), label()->alignment()};
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

QAccessibleInterface* figureLabelAccessibleFactory(const QString&, QObject* object) {
    if (auto* label = qobject_cast<FigureLabel*>(object)) {
        return new FigureLabelAccessible(label);
    }
    return nullptr;
}

}  // namespace

FigureLabel::FigureLabel(QWidget* parent) : QLabel(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(&figureLabelAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void setFigure(QLabel* label, const QString& text) {
    const QString before = label->text();
    if (before == text) {
        return;
    }
    label->setText(text);
    announceShownText(label, before, text);
}
