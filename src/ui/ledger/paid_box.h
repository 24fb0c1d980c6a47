// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "ui/common/cells/stored_check_box.h"

// The compact paid box of the ledger rows: an 18 pixel square in the mark column, filled
// accentGreen with a navy tick when checked. It shows the stored state only: a click reports
// the opposite state and leaves the box as it is until the reload brings the new value.
// Screen readers hear it as a check box, with its row's words as its description.
class PaidBox : public StoredCheckBox {
    Q_OBJECT

public:
    explicit PaidBox(std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    void setValue(bool paid);
    // Words of the box's row that readers hear as its description ("balance $1,800.00"), asked
    // of `words` when a reader wants them, as a cell's are: a reload gives every row new words,
    // and an event for each would cost every reload a look-up per row.
    void setHeardAfterSource(std::function<QString()> words) { _heardAfter = std::move(words); }
    QString heardAfter() const { return _heardAfter ? _heardAfter() : QString(); }
    // Where a click counts, in global coordinates, as the style lays it out for a check box.
    QRect clickRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(bool)> _onChanged;
    std::function<QString()> _heardAfter;
};
