#include "engine/month_path.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <limits>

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

MonthPath computeMonthPath(const MonthPlan& plan, const QList<BalanceEntry>& lines,
                           const QList<LineInstant>& instants) {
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
        path.dayEndCents.append(balance);
    }
    _markDays(path, plan.bufferAmountCents);
    return path;
}

}  // namespace engine
