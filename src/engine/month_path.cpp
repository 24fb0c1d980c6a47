// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/month_path.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <limits>

#include "engine/saturating.h"

namespace engine {

namespace {

// Day 1 of the plan's month, or an invalid date when the plan names no calendar month.
QDate _firstDay(const MonthPlan& plan) {
    if (plan.month < 1 || plan.month > 12 || plan.year < std::numeric_limits<int>::min() ||
        plan.year > std::numeric_limits<int>::max()) {
        return {};
    }
    return QDate(static_cast<int>(plan.year), static_cast<int>(plan.month), 1);
}

// The first moment of each day of the month and of the day after it, in milliseconds since the
// epoch (where the clocks jump at midnight, the first moment after the jump). Asking for the
// instant of a local date looks at the system's zone file each time; in a month whose clocks
// do not change, the days are 24 hours apart and one conversion serves them all.
QList<qint64> _dayStarts(const QDate& first, int days) {
    const QDateTime start = first.startOfDay();
    const QDateTime end = first.addDays(days).startOfDay();
    QList<qint64> starts;
    starts.reserve(days + 1);
    constexpr qint64 msecsPerDay = 24 * 60 * 60 * 1000;
    const qint64 startMsecs = start.toMSecsSinceEpoch();
    const bool clocksChange = end.toMSecsSinceEpoch() - startMsecs != days * msecsPerDay ||
                              !QTimeZone::systemTimeZone().transitions(start, end).isEmpty();
    for (int day = 0; day <= days; ++day) {
        starts.append(clocksChange ? first.addDays(day).startOfDay().toMSecsSinceEpoch()
                                   : startMsecs + day * msecsPerDay);
    }
    return starts;
}

// What the off-ledger spending takes off by the end of each day, day 1 first.
QList<qint64> _spentByDayEnd(const QList<OffLedgerSpending>& spending,
                             const QList<qint64>& dayStarts, int days) {
    QList<qint64> spent(days, 0);
    for (const OffLedgerSpending& item : spending) {
        // The first day whose end is after the instant; before the month the first day, after
        // it the last.
        qsizetype day = 0;
        if (item.when) {
            const auto end =
                std::upper_bound(dayStarts.begin() + 1, dayStarts.end() - 1, *item.when);
            day = end - (dayStarts.begin() + 1);
        }
        spent[day] = satAdd(spent[day], item.cents);
    }
    for (qsizetype day = 1; day < spent.size(); ++day) {
        spent[day] = satAdd(spent[day], spent[day - 1]);
    }
    return spent;
}

void _markDays(MonthPath& path, qint64 bufferCents) {
    path.lowestCents = path.dayEndCents.first();
    path.lowestDay = 1;
    for (qsizetype i = 0; i < path.dayEndCents.size(); ++i) {
        const qint64 balance = path.dayEndCents[i];
        const int day = static_cast<int>(i) + 1;
        if (balance < path.lowestCents) {
            path.lowestCents = balance;
            path.lowestDay = day;
        }
        if (balance < bufferCents) {
            path.daysUnderBuffer.append(day);
        }
        if (balance < 0) {
            path.daysUnderZero.append(day);
        }
    }
}

}  // namespace

QList<OffLedgerSpending> offLedgerSpending(const MonthData& data) {
    QList<OffLedgerSpending> spending{{std::nullopt, data.plan.eatingOutBudgetCents}};
    for (const MiscItem& item : data.miscItems) {
        if (!item.isEnabled) {
            continue;
        }
        LineInstant when;
        if (item.date && item.date->isValid()) {
            when = item.date->toMSecsSinceEpoch();
        }
        spending.append({when, item.amountCents});
    }
    return spending;
}

MonthPath computeMonthPath(const MonthPlan& plan, const QList<BalanceEntry>& lines,
                           const QList<LineInstant>& instants,
                           const QList<OffLedgerSpending>& spending) {
    MonthPath path;
    qint64 balance = 0;
    qsizetype next = 0;
    while (next < lines.size() && !instants.value(next)) {
        balance = lines[next].balanceCents;
        ++next;
    }
    path.startCents = balance;
    path.lowestCents = balance;

    const QDate first = _firstDay(plan);
    if (!first.isValid()) {
        return path;
    }
    const int days = first.daysInMonth();
    const QList<qint64> dayStarts = _dayStarts(first, days);
    const QList<qint64> spent = _spentByDayEnd(spending, dayStarts, days);
    path.dayEndCents.reserve(days);
    path.firstLineOfDay.reserve(days);
    for (int day = 1; day <= days; ++day) {
        // The day ends where the next one starts; the last day takes every line after it too.
        const qint64 nextStart = day == days ? std::numeric_limits<qint64>::max() : dayStarts[day];
        path.firstLineOfDay.append(-1);
        while (next < lines.size() &&
               (day == days || instants.value(next).value_or(0) < nextStart)) {
            if (path.firstLineOfDay.last() < 0) {
                path.firstLineOfDay.last() = next;
            }
            balance = lines[next].balanceCents;
            ++next;
        }
        path.dayEndCents.append(satSub(balance, spent[day - 1]));
    }
    _markDays(path, plan.bufferAmountCents);
    return path;
}

}  // namespace engine
