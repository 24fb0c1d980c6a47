// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include "database/month_clone.h"
#include "engine/carry_over.h"

// Which of the source month's figures the new month takes over; with none, the clone starts
// from the plan's defaults as it always has.
struct CloneOptions {
    // The opening balance is what the source month leaves: its net balance.
    bool startWithRemaining = false;
    // Pay-period items keep their amounts and days of the month (a day past the new month's
    // end becomes its last day).
    bool keepItemAmountsAndDays = false;
    // Outstanding balances are lowered by the source month's payments, never below 0.
    bool lowerDebts = false;

    bool operator==(const CloneOptions&) const = default;
};

namespace engine {

// The day of the target month that a copied day lands on: the same day of the month, or the
// month's last day where it has fewer. Where the clocks jump at midnight, the day starts at the
// end of the jump.
QDateTime landingDay(const QDateTime& sourceDay, int targetYear, int targetMonth);

// What the source month would hand over: its assembly's carry-over figures.
CarryOver carryOverOf(const CloneSource& source);

// What a new month started from `source` takes with these options: paychecks on their day of
// the target month, items reset to their paycheck's day (or kept, with their amounts), and the
// carried figures the options ask for.
MonthStart monthStart(const CloneSource& source, int targetYear, int targetMonth,
                      const CloneOptions& options);

// monthStart with these options, in the form cloneMonth takes.
PlanMonthStart monthStartWith(CloneOptions options = {});

}  // namespace engine
