// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "ui/common/buttons/tap_button.h"

class QLabel;

// The "OUTSTANDING" totals of the top bar: one column per balance type that has a total.
// A click anywhere on the block runs its action.
class OutstandingBlock : public TapButton {
    Q_OBJECT

public:
    explicit OutstandingBlock(std::function<void()> onClick, QWidget* parent = nullptr);

    // Totals by balance type code 0 to 3; a type without a total shows no column.
    void setTotals(const std::array<std::optional<qint64>, 4>& totals);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QWidget*, 4> _columns{};
    std::array<QLabel*, 4> _amounts{};
    std::array<QWidget*, 4> _gaps{};
};
