// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "database/month_data.h"
#include "engine/balance_calculator.h"
#include "engine/month_path.h"

namespace engine::detail {

// Ledger lines in date order with the instant of each; a date that cannot be formed counts as
// the earliest instant.
struct DatedLines {
    QList<BalanceEntry> lines;
    QList<LineInstant> instants;

    bool operator==(const DatedLines&) const = default;
};

// The calculator's lines re-sorted by the dates of the rows their keys name (by the instant, so
// a repeated hour sorts as it happened), the opening line kept first and the running balance
// rebuilt from it. A line whose key names no row of the month is undated. The input list is
// left as it is.
DatedLines reorderByDate(const QList<BalanceEntry>& lines, const MonthData& data);

}  // namespace engine::detail
