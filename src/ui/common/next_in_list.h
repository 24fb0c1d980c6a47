#pragma once

#include <QList>
#include <algorithm>

#include "database/month_data.h"
#include "engine/saturating.h"

// Where a new row goes: one above the largest number its list already uses. The count of rows
// would repeat a number still in use once a row before the end has been deleted.
namespace next_in_list {

namespace detail {

template <typename Row, typename Number>
qint64 oneAboveLargest(const QList<Row>& rows, Number number, qint64 whenEmpty) {
    if (rows.isEmpty()) {
        return whenEmpty;
    }
    qint64 largest = number(rows.first());
    for (const Row& row : rows) {
        largest = std::max(largest, number(row));
    }
    return engine::satAdd(largest, 1);
}

}  // namespace detail

// The sort order of a new row: 0 in an empty list.
template <typename Record>
qint64 sortOrder(const QList<Record>& rows) {
    return detail::oneAboveLargest(
        rows, [](const Record& row) { return row.sortOrder; }, 0);
}

// The number of a new pay period: 1 in a month without one.
inline qint64 paycheckSequence(const QList<PaycheckWithItems>& periods) {
    return detail::oneAboveLargest(
        periods, [](const PaycheckWithItems& period) { return period.paycheck.sequence; }, 1);
}

}  // namespace next_in_list
