// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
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
    // What the screen calls a row it shows ("pay period 1", "Groceries"), for naming changes.
    std::function<QString(QStringView table, qint64 id)> nameOf;
};
