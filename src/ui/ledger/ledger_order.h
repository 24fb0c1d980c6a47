// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <algorithm>
#include <utility>
#include <vector>

#include "database/records.h"

// The orders the ledger lists rows in, derived again on every reload.
namespace ledger {

// Items or payouts by date, earliest first; equal dates keep the loaded order. Dates compare by
// their instant, the stored seconds, so an hour that repeats sorts as it happened (dates read
// from the file carry their offset, which makes this cheap).
template <typename Record>
QList<Record> sortedByDate(const QList<Record>& records) {
    // Each instant worked out once, not in every comparison; a list already in order is handed
    // back as it is, shared.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(static_cast<std::size_t>(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        order.emplace_back(records[i].date.toMSecsSinceEpoch(), i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (std::is_sorted(order.begin(), order.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; })) {
        return records;
    }
    QList<Record> sorted;
    sorted.reserve(records.size());
    for (const auto& [instant, index] : order) {
        sorted.append(records[index]);
    }
    return sorted;
}

// The bills the ledger lists: those not outside, by this month's due day; equal days keep the
// loaded order.
QList<BillDefinition> ledgerBills(const QList<BillDefinition>& bills);

// This month's amount of a bill: its override, else the computed payment, else its default.
qint64 billAmountInForce(const BillDefinition& bill, const qint64* computedPayment);

}  // namespace ledger
