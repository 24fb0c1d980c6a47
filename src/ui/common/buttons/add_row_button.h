// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/buttons/tap_button.h"

// A labelled plus that adds a row: plus icon, gap, caption in a 28 high strip; dim at rest,
// accentGreen under the pointer. A click anywhere on the strip runs the action.
class AddRowButton : public TapButton {
    Q_OBJECT

public:
    AddRowButton(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);

    QString label() const { return _label; }
    void setLabel(const QString& label);
    // The colour icon and caption are drawn in right now.
    QColor currentColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _label;
};
