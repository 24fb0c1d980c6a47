// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <optional>

#include "database/month_data.h"
#include "database/records.h"
#include "engine/balance_calculator.h"

// The month's balance day by day: where it runs short, when, and by how much.
namespace engine {

// When a ledger line happens: absent for an undated line (it counts before the first day),
// else its instant in milliseconds since the epoch.
using LineInstant = std::optional<qint64>;

struct MonthPath {
    // Before the first day: the opening balance and any other undated line.
    qint64 startCents = 0;
    // The balance at the end of each day, day 1 first; empty for a plan that is no calendar
    // month.
    QList<qint64> dayEndCents;
    // The lowest end-of-day balance and the first day (1-based) that reaches it; for a month
    // without days, the start and day 0.
    qint64 lowestCents = 0;
    int lowestDay = 0;
    // Days whose end-of-day balance is under the month's buffer, and under zero, ascending.
    QList<int> daysUnderBuffer;
    QList<int> daysUnderZero;
    // For each day, the index of the first line on that day, or -1 when the day has none.
    QList<qsizetype> firstLineOfDay;

    bool operator==(const MonthPath&) const = default;
};

// Money the net balance takes off that is no ledger line: the eating-out budget and the
// enabled misc items.
struct OffLedgerSpending {
    LineInstant when;  // absent: the spending has no day, and counts from the first day on
    qint64 cents = 0;

    bool operator==(const OffLedgerSpending&) const = default;
};

// The month's off-ledger spending: the eating-out budget without a day, each enabled misc item
// on its date (or without a day when it has none).
QList<OffLedgerSpending> offLedgerSpending(const MonthData& data);

// lines: the ledger lines in date order with their running balances, undated lines first;
// instants: one per line; spending: what the net balance takes off besides the ledger. A line
// or spending dated before the month falls on its first day and one after it on its last, as
// the ledger orders them, so the last day ends at the net balance.
MonthPath computeMonthPath(const MonthPlan& plan, const QList<BalanceEntry>& lines,
                           const QList<LineInstant>& instants,
                           const QList<OffLedgerSpending>& spending = {});

}  // namespace engine
