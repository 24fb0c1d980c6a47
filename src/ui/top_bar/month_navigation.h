// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <optional>

#include "database/month_list_entry.h"

// Where the month operations lead, worked out from the list of all months (year, then month
// ascending).

struct CalendarMonth {
    qint64 year = 0;
    qint64 month = 0;

    bool operator==(const CalendarMonth&) const = default;
};

// The month after the given one: January of the next year after December.
CalendarMonth monthAfter(const MonthListEntry& entry);

// The months of one year, in list order.
QList<MonthListEntry> monthsOfYear(const QList<MonthListEntry>& months, qint64 year);

// The plan of that calendar month, if the list has one.
std::optional<MonthListEntry> findMonth(const QList<MonthListEntry>& months, CalendarMonth wanted);

// The latest month of any year before `year`, and the earliest of any year after it.
std::optional<MonthListEntry> latestMonthBeforeYear(const QList<MonthListEntry>& months,
                                                    qint64 year);
std::optional<MonthListEntry> earliestMonthAfterYear(const QList<MonthListEntry>& months,
                                                     qint64 year);

// The month to show once the month with this id is deleted: the one before it in the list, or
// the one after it when it is first; none when it is the only month or not in the list.
std::optional<qint64> monthToShowAfterDeleting(const QList<MonthListEntry>& months,
                                               qint64 monthPlanId);
