// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <algorithm>

#include "database/records.h"

// The orders the ledger lists rows in, derived again on every reload.
namespace ledger {

// Items or payouts by date, earliest first; equal dates keep the loaded order. Dates compare by
// their instant, the stored seconds, so an hour that repeats sorts as it happened (dates read
// from the file carry their offset, which makes this cheap).
template <typename Record>
QList<Record> sortedByDate(QList<Record> records) {
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return a.date.toMSecsSinceEpoch() < b.date.toMSecsSinceEpoch();
    });
    return records;
}

// The bills the ledger lists: those not outside, by this month's due day; equal days keep the
// loaded order.
QList<BillDefinition> ledgerBills(const QList<BillDefinition>& bills);

// This month's amount of a bill: its override, else the computed payment, else its default.
qint64 billAmountInForce(const BillDefinition& bill, const qint64* computedPayment);

}  // namespace ledger
