#pragma once

#include <QFuture>

#include "database/app_database.h"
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

// What the month would hand over, read and computed from the file as a clone does.
QFuture<engine::CarryOver> loadCarryOver(AppDatabase& db, qint64 sourceMonthPlanId);

// Starts a new month from an existing one, in one transaction: bills (overrides and paid marks
// reset), their payment rules, paychecks moved into the target month with their items reset,
// and recurring misc items. Payouts stay behind. The options carry figures over in the same
// transaction. Resolves to the new plan's id; on any failure (a missing source month, a target
// month that exists) nothing of the clone remains.
QFuture<qint64> cloneMonth(AppDatabase& db, qint64 sourceMonthPlanId, qint64 targetMonth,
                           qint64 targetYear, CloneOptions options = {});
