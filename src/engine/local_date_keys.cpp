// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/local_date_keys.h"

#include <QDate>
#include <QHashFunctions>
#include <QTime>
#include <limits>

namespace engine::detail {

QDateTime dueDate(const MonthPlan& plan, qint64 day) {
    constexpr qint64 intMin = std::numeric_limits<int>::min();
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    if (plan.year < intMin || plan.year > intMax || plan.month < 1 || plan.month > 12) {
        return {};
    }
    // A day more than a million years away cannot be meant and is kept clear of the limits
    // of the calendar arithmetic; it counts as a date that cannot be formed.
    constexpr qint64 farthestDay = 366LL * 1000000;
    if (day < -farthestDay || day > farthestDay) {
        return {};
    }
    const QDate first(static_cast<int>(plan.year), static_cast<int>(plan.month), 1);
    return first.addDays(day - 1).startOfDay();
}

DateKey LocalDateKeys::of(const QDateTime& dateTime) {
    if (!dateTime.isValid()) {
        return {};
    }
    if (dateTime.timeSpec() != Qt::LocalTime) {
        return {true, dateTime.toMSecsSinceEpoch()};
    }
    const LocalReading reading{dateTime.date().toJulianDay(),
                               dateTime.time().msecsSinceStartOfDay(), dateTime.isDaylightTime()};
    const auto [it, inserted] = _instants.try_emplace(reading, 0);
    if (inserted) {
        it->second = dateTime.toMSecsSinceEpoch();
    }
    return {true, it->second};
}

DateKey LocalDateKeys::dueDate(const MonthPlan& plan, qint64 day) {
    const auto [it, inserted] = _dueDates.try_emplace(day);
    if (inserted) {
        it->second = of(detail::dueDate(plan, day));
    }
    return it->second;
}

std::size_t LocalDateKeys::ReadingHash::operator()(const LocalReading& r) const {
    return qHashMulti(0, r.julianDay, r.msecsOfDay, r.isDaylightTime);
}

}  // namespace engine::detail
