#pragma once

#include <QDateTime>
#include <QList>
#include <algorithm>

#include "database/records.h"

// The orders the ledger lists rows in, derived again on every reload.
namespace ledger {

// Where a stored date sorts: its local calendar day, then its time of day. Reading these off a
// local date-time is cheap, unlike converting each one to an instant during a sort.
inline std::pair<qint64, int> dateKey(const QDateTime& date) {
    return {date.date().toJulianDay(), date.time().msecsSinceStartOfDay()};
}

// Items or payouts by date, earliest first; equal dates keep the loaded order.
template <typename Record>
QList<Record> sortedByDate(QList<Record> records) {
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return dateKey(a.date) < dateKey(b.date);
    });
    return records;
}

// The bills the ledger lists: those not outside, by this month's due day; equal days keep the
// loaded order.
QList<BillDefinition> ledgerBills(const QList<BillDefinition>& bills);

// This month's amount of a bill: its override, else the computed payment, else its default.
qint64 billAmountInForce(const BillDefinition& bill, const qint64* computedPayment);

}  // namespace ledger
