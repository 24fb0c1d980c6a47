// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

// What the undo history asks of the screen that shows the months, to show what an undo or redo
// touched.
struct HistoryScreen {
    std::function<std::optional<qint64>()> shownMonth;
    std::function<void(qint64 monthPlanId)> show;
    // The month on screen was deleted: show another.
    std::function<void(qint64 deletedMonthPlanId)> leave;
    std::function<void()> refresh;
};
