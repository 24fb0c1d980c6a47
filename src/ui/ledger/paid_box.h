// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "ui/common/cells/stored_check_box.h"

// The compact paid box of the ledger rows: an 18 pixel square in the mark column, filled
// accentGreen with a navy tick when checked. It shows the stored state only: a click reports
// the opposite state and leaves the box as it is until the reload brings the new value.
class PaidBox : public StoredCheckBox {
    Q_OBJECT

public:
    explicit PaidBox(std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    void setValue(bool paid);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(bool)> _onChanged;
};
