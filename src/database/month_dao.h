// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

#include "database/app_database.h"
#include "database/clock.h"
#include "database/companions.h"
#include "database/month_data.h"
#include "database/month_list_entry.h"
#include "database/records.h"
#include "database/row_place.h"

// Everything that belongs to one month: its plan, paychecks with their pay-period items, bills,
// payouts and misc items. Holds no state; every operation is one job on the database worker and
// runs its statements in the order listed with it. Payment rules are only deleted here, with
// their month or their bill.
class MonthDao {
public:
    explicit MonthDao(AppDatabase& db, Clock clock = systemClock());

    // The plan of that calendar month, or none.
    QFuture<std::optional<MonthPlan>> getMonth(qint64 year, qint64 month) const;
    // The plan of the clock's current month, inserted with every default when missing. That
    // insert is the program's own doing, not the user's, and stays out of the undo history.
    QFuture<MonthPlan> getOrCreateCurrentMonth() const;
    // Everything of one month; fails when no plan has that id.
    QFuture<MonthData> loadMonthData(qint64 monthPlanId) const;
    // Every month by year, then month; again after every change to month_plans.
    QObject* watchAllMonths(QObject* owner,
                            std::function<void(const QList<MonthListEntry>&)> deliver) const;

    // Each inserts one row and returns its id. A pay period's number is also its sort order;
    // a payout's sort order is counted in its list (important or notable) of its month, and an
    // item's in its pay period. A bill whose change set has no sort order gets one above the
    // largest of its month.
    QFuture<qint64> addPaycheck(qint64 monthPlanId, QDateTime date, RowPlace sequence) const;
    QFuture<qint64> addPayPeriodItem(qint64 paycheckId, QDateTime date, RowPlace sortOrder) const;
    QFuture<qint64> addPayout(qint64 monthPlanId, QDateTime date, qint64 position,
                              RowPlace sortOrder) const;
    QFuture<qint64> addMiscItem(qint64 monthPlanId, RowPlace sortOrder) const;
    QFuture<qint64> addBill(BillDefinitionsCompanion change) const;

    // Each updates the present slots of the row with that id; returns the rows changed (0 or 1).
    QFuture<qint64> updateMonthPlan(qint64 id, MonthPlansCompanion change) const;
    QFuture<qint64> updatePaycheck(qint64 id, PaycheckDefinitionsCompanion change) const;
    QFuture<qint64> updatePayPeriodItem(qint64 id, PayPeriodItemsCompanion change) const;
    QFuture<qint64> updateBill(qint64 id, BillDefinitionsCompanion change) const;
    QFuture<qint64> updatePayout(qint64 id, PayoutsCompanion change) const;
    QFuture<qint64> updateMiscItem(qint64 id, MiscItemsCompanion change) const;

    // Each returns the number of rows of its own table deleted (0 or 1). A paycheck goes with
    // its items and a bill with its payment rules, all or nothing in one transaction.
    QFuture<qint64> deletePayPeriodItem(qint64 id) const;
    QFuture<qint64> deletePaycheck(qint64 id) const;
    QFuture<qint64> deleteBill(qint64 id) const;
    QFuture<qint64> deletePayout(qint64 id) const;
    QFuture<qint64> deleteMiscItem(qint64 id) const;
    // The month with every row that belongs to it, payment rules included, in one transaction:
    // a failure half-way leaves the month whole. A backup of the file is taken just before.
    QFuture<void> deleteMonth(qint64 monthPlanId) const;
    // The file's only month deleted as above, and a plan of the clock's month with every default
    // put in its place under the same id, in the same transaction: a month is always there to
    // show, and undoing this one change brings the deleted month back.
    QFuture<void> replaceOnlyMonth(qint64 monthPlanId) const;

private:
    AppDatabase& _db;
    Clock _clock;
};
