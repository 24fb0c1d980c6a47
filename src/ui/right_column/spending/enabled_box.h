// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/cells/stored_check_box.h"

// The compact check box of a misc row, 18 square: filled green with a navy tick when checked,
// an outline in textDim when not; the focus ring runs along its edge.
class EnabledBox : public StoredCheckBox {
    Q_OBJECT

public:
    explicit EnabledBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
