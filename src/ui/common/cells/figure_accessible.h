// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

#include "ui/common/text/shown_text.h"

// How screen readers hear a figure: read-only text under the control's accessible name, which
// says what the figure is ("Balance, Groceries"). `Figure` is any widget that shows one line of
// text through text(), font(), alignment() and contentsRect(), as QLabel does.
template <typename Figure>
class FigureAccessible : public QAccessibleWidget, public ShownTextInterface {
public:
    explicit FigureAccessible(Figure* figure)
        : QAccessibleWidget(figure, QAccessible::EditableText) {}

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
    QString shownText() const override { return figure()->text(); }
    TextBox textBox() const override {
        return {figure(), figure()->contentsRect(), figure()->font(), figure()->alignment()};
    }

private:
    Figure* figure() const { return static_cast<Figure*>(widget()); }
};

// Installs, once per type, the factory that gives every `Figure` its FigureAccessible.
template <typename Figure>
void installFigureAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* figure = qobject_cast<Figure*>(object)) {
                return new FigureAccessible<Figure>(figure);
            }
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}
