// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/buttons/tap_button.h"

// A small cross that removes a row at once, without confirmation: 20 by 20, dim at rest,
// alertRed under the pointer.
class RemoveButton : public TapButton {
    Q_OBJECT

public:
    explicit RemoveButton(std::function<void()> onTap, QWidget* parent = nullptr);

    // The colour the cross is drawn in right now.
    QColor currentColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
