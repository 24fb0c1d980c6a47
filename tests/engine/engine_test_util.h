// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <ctime>
#include <optional>
#include <ostream>

#include "engine/balance_calculator.h"
#include "engine/rule_solver.h"
#include "support/test_support.h"

// Readable failure output for the engine's values. The rule types are the stored codes' names,
// outside the engine's namespace, where a failure's printer looks for them.
inline void PrintTo(RuleType type, std::ostream* out) {
    switch (type) {
        case RuleType::minimum:
            *out << "minimum";
            return;
        case RuleType::math:
            *out << "math";
            return;
        case RuleType::remainingBalance:
            *out << "remainingBalance";
            return;
    }
    *out << "RuleType(" << static_cast<int>(type) << ')';
}

namespace engine {

inline void PrintTo(const BalanceEntry& entry, std::ostream* out) {
    *out << "{\"" << entry.label.toStdString() << "\", " << entry.amountCents << ", "
         << entry.balanceCents << ", kind " << static_cast<int>(entry.key.kind) << " id "
         << entry.key.id << '}';
}

inline void PrintTo(const RuleStep& step, std::ostream* out) {
    *out << '{';
    PrintTo(step.type, out);
    *out << " available " << step.available << ", requested " << step.requested << ", applied "
         << step.applied << ", total " << step.runningTotal << ", multiplier ";
    if (step.multiplier) {
        *out << *step.multiplier;
    } else {
        *out << "null";
    }
    *out << ", addition ";
    if (step.additionCents) {
        *out << *step.additionCents;
    } else {
        *out << "null";
    }
    *out << '}';
}

}  // namespace engine

namespace engine_test {

// The start of a calendar day, as stored dates are (local midnight, or the end of the jump
// where the clocks jump at midnight), or the given hour of it.
inline QDateTime localDay(int year, int month, int day, int hour = 0) {
    const QDate date(year, month, day);
    return hour == 0 ? date.startOfDay() : QDateTime(date, QTime(hour, 0));
}

// Zones the date tests run under; all observe daylight saving, on different dates, and in
// Santiago the clocks jump at midnight, so some days there have no midnight.
struct ZoneCase {
    const char* zone;
    int januaryOffsetSeconds;    // proves the switch took effect
    qint64 repeatedHalfHourUtc;  // an instant whose local reading recurs an hour later
};

inline constexpr ZoneCase testZones[] = {
    {"America/New_York", -5 * 3600, 1762061400},  // 2 November 2025, 01:30 EDT, then EST
    {"Europe/Berlin", 1 * 3600, 1761438600},      // 26 October 2025, 02:30 CEST, then CET
    {"America/Santiago", -3 * 3600, 1743906600},  // 5 April 2025, 23:30 -03, then -04
};

}  // namespace engine_test
