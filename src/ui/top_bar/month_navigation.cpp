// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/top_bar/month_navigation.h"

#include <algorithm>

// December of year 5 gives month 1 of year 6; month 3 gives month 4 of the same year.
CalendarMonth monthAfter(const MonthListEntry& entry) {
    if (entry.month >= 12) {
        return {entry.year + 1, 1};
    }
    return {entry.year, entry.month + 1};
}

QList<MonthListEntry> monthsOfYear(const QList<MonthListEntry>& months, qint64 year) {
    QList<MonthListEntry> result;
    for (const MonthListEntry& month : months) {
        if (month.year == year) {
            result.append(month);
        }
    }
    return result;
}

// The first match in list order wins if a month is listed twice.
std::optional<MonthListEntry> findMonth(const QList<MonthListEntry>& months, CalendarMonth wanted) {
    for (const MonthListEntry& month : months) {
        if (month.year == wanted.year && month.month == wanted.month) {
            return month;
        }
    }
    return std::nullopt;
}

// Keeps overwriting the result, so the last match wins; that is the latest month only because the
// list is in ascending order.
std::optional<MonthListEntry> latestMonthBeforeYear(const QList<MonthListEntry>& months,
                                                    qint64 year) {
    std::optional<MonthListEntry> latest;
    for (const MonthListEntry& month : months) {
        if (month.year < year) {
            latest = month;
        }
    }
    return latest;
}

// The same ascending order makes the first match the earliest, so the search can stop there.
std::optional<MonthListEntry> earliestMonthAfterYear(const QList<MonthListEntry>& months,
                                                     qint64 year) {
    for (const MonthListEntry& month : months) {
        if (month.year > year) {
            return month;
        }
    }
    return std::nullopt;
}

// With ids 4, 7 and 9 in the list, deleting 7 leads to 4 and deleting 4 leads to 7. The list must
// still contain the month being deleted, or there is no result.
std::optional<qint64> monthToShowAfterDeleting(const QList<MonthListEntry>& months,
                                               qint64 monthPlanId) {
    const auto position =
        std::find_if(months.cbegin(), months.cend(),
                     [&](const MonthListEntry& m) { return m.id == monthPlanId; });
    if (position == months.cend()) {
        return std::nullopt;
    }
    // std::prev() is valid only when the position is not the first.
    if (position != months.cbegin()) {
        return std::prev(position)->id;
    }
    if (std::next(position) != months.cend()) {
        return std::next(position)->id;
    }
    return std::nullopt;
}
