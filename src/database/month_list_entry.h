// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// One month of the list behind the month grid: only what the grid and the month operations use,
// so that listing a long history stays cheap.
struct MonthListEntry {
    qint64 id = 0;
    qint64 year = 0;
    qint64 month = 0;

    bool operator==(const MonthListEntry&) const = default;
};
