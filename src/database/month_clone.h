// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <functional>
#include <type_traits>

#include "database/app_database.h"
#include "database/month_data.h"

namespace SQLite {
class Database;
}

// The month a clone starts from, as read in the clone's own transaction: its rows and its
// payment rules.
struct CloneSource {
    MonthData month;
    QList<PaymentRule> rules;
};

// What the new month takes that is no copy of the source's rows: figures carried over and the
// days its dates land on, worked out by pure code (the engine's month start) from the source.
struct MonthStart {
    qint64 openingBalanceCents = 0;
    // By the source bill's id: the outstanding balance its copy starts with (others keep theirs).
    QHash<qint64, qint64> outstandingBalances;
    // By the source paycheck's or pay-period item's id: the day its copy falls on.
    QHash<qint64, QDateTime> paycheckDays;
    QHash<qint64, QDateTime> itemDays;
    // By the source item's id: the amount its copy keeps (others start at 0).
    QHash<qint64, qint64> itemAmounts;
};

using PlanMonthStart =
    std::function<MonthStart(const CloneSource& source, int targetYear, int targetMonth)>;

// Reads the month a clone would start from, on the worker's connection.
CloneSource selectCloneSource(SQLite::Database& db, qint64 sourceMonthPlanId);

// Reads the source month and resolves to what `work` makes of it, worked out on the worker.
template <typename Work>
auto loadFromCloneSource(AppDatabase& db, qint64 sourceMonthPlanId, Work work)
    -> QFuture<std::invoke_result_t<Work, const CloneSource&>> {
    return db.run([sourceMonthPlanId, work](SQLite::Database& connection) {
        return work(selectCloneSource(connection, sourceMonthPlanId));
    });
}

// Starts a new month from an existing one, in one transaction: the month plan (its buffer from
// the settings, its eating-out budget from the source), then the bills, their payment rules,
// the paychecks with their items and the recurring misc items, each column as its layout says
// (table_layouts.h: copied, reset, or mapped to the new month's ids), with what `plan` gives on
// top. Payouts stay behind. Resolves to the new plan's id; on any failure (a missing source
// month, a target month that exists) nothing of the clone remains.
QFuture<qint64> cloneMonth(AppDatabase& db, qint64 sourceMonthPlanId, qint64 targetMonth,
                           qint64 targetYear, PlanMonthStart plan);
