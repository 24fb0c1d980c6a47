#pragma once

#include <QFuture>

#include "database/app_database.h"

// Starts a new month from an existing one, in one transaction: bills (overrides and paid marks
// reset), their payment rules, paychecks moved into the target month with their items reset,
// and recurring misc items. Payouts stay behind. Resolves to the new plan's id; on any failure
// (a missing source month, a target month that exists) nothing of the clone remains.
QFuture<qint64> cloneMonth(AppDatabase& db, qint64 sourceMonthPlanId, qint64 targetMonth,
                           qint64 targetYear);
