// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <unordered_map>

#include "database/records.h"

namespace engine::detail {

// Where a line sorts: undated lines first, then by instant. A date that cannot be formed (a
// plan with month 13, say) still counts as dated and sorts before every valid date.
struct DateKey {
    bool isValid = false;
    qint64 msecs = 0;
};

// The start of the given day of the plan's month (local midnight, or the first moment of the
// day where the clocks jump at midnight); a day past the month's end rolls into the next month
// the calendar way (day 31 of April is May 1).
QDateTime dueDate(const MonthPlan& plan, qint64 day);

// Turns date-times into sort keys. Dates read from the file carry their zone and offset, so
// their instant (the stored seconds) is read off directly. Asking Qt for the instant of a local
// date-time (the due dates formed here) consults the system's zone rules every time (a file
// check per call), far too slow for thousands of lines that share a few dozen dates; so each
// distinct local reading is converted once. Qt resolves a local reading to an instant from the
// wall-clock time and the daylight-saving flag alone, so those three values identify it.
class LocalDateKeys {
public:
    DateKey of(const QDateTime& dateTime);

    // The start of the given day of the plan's month, each distinct day formed once.
    DateKey dueDate(const MonthPlan& plan, qint64 day);

private:
    struct LocalReading {
        qint64 julianDay;
        int msecsOfDay;
        bool isDaylightTime;
        bool operator==(const LocalReading&) const = default;
    };
    struct ReadingHash {
        std::size_t operator()(const LocalReading& r) const;
    };
    std::unordered_map<LocalReading, qint64, ReadingHash> _instants;
    std::unordered_map<qint64, DateKey> _dueDates;
};

}  // namespace engine::detail
