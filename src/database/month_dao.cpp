// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/month_dao.h"

#include <algorithm>

#include "database/dao_support.h"
#include "database/month_data_reader.h"
#include "database/statements.h"
#include "database/tables.h"

using namespace Qt::StringLiterals;
using dao_support::execute;
using dao_support::selectRows;

namespace {

// An unknown id gives no value rather than an error; the callers decide what that means, and both
// throw.
std::optional<MonthPlan> selectPlanById(SQLite::Database& db, qint64 id) {
    const auto plans =
        selectRows(db, R"(SELECT * FROM "month_plans" WHERE "id" = ?;)", {id}, &readMonthPlan);
    if (plans.isEmpty()) {
        return std::nullopt;
    }
    return plans.first();
}

// Deletes the items of the given paychecks in groups, keeping each statement well below
// SQLite's limit on bound parameters.
void deleteItemsOfPaychecks(SQLite::Database& db, const QList<qint64>& paycheckIds) {
    // With 1200 ids the loop runs three statements, of 500, 500 and 200 ids, as mid() stops at the
    // end of the list. An empty list runs none. The groups are separate statements, so the
    // caller's transaction is what makes them one change.
    constexpr qsizetype groupSize = 500;
    for (qsizetype start = 0; start < paycheckIds.size(); start += groupSize) {
        const auto group = paycheckIds.mid(start, groupSize);
        // One question mark per id: three ids give "?, ?, ?". Only the marks go into the SQL text;
        // the ids are bound below.
        QStringList placeholders(group.size(), u"?"_s);
        const QByteArray sql = (u"DELETE FROM \"pay_period_items\" WHERE \"paycheck_id\" IN ("_s +
                                placeholders.join(u", "_s) + u");"_s)
                                   .toUtf8();
        SQLite::Statement statement(db, sql.constData());
        // SQLite numbers its parameters from 1, not 0.
        int index = 1;
        for (const qint64 id : group) {
            statement.bind(index++, static_cast<std::int64_t>(id));
        }
        statement.exec();
    }
}

}  // namespace

// The clock is the source of today's date for getOrCreateCurrentMonth and replaceOnlyMonth; the
// other methods take their dates from the caller.
MonthDao::MonthDao(AppDatabase& db, Clock clock) : _db(db), _clock(std::move(clock)) {}

// Only looks: a month without a plan resolves to no value, where getOrCreateCurrentMonth would
// insert one.
QFuture<std::optional<MonthPlan>> MonthDao::getMonth(qint64 year, qint64 month) const {
    return _db.read(
        [year, month](SQLite::Database& db) { return selectMonthPlan(db, year, month); });
}

QFuture<MonthPlan> MonthDao::getOrCreateCurrentMonth() const {
    // "Now" is read once, when the call is made.
    const QDate today = _clock().date();
    const qint64 year = today.year();
    const qint64 month = today.month();
    // Search and insert share one job, so a second call finds the plan the first one made. It runs
    // unrecorded because a month that appears by itself is no change for the user to undo.
    return _db.runUnrecorded([year, month](SQLite::Database& db) {
        if (auto existing = selectMonthPlan(db, year, month)) {
            return *existing;
        }
        const qint64 id =
            insertRow(db, tables::monthPlans, MonthPlansCompanion::insert(year, month));
        // Read back because the insert names only year and month; the other columns hold defaults
        // that the caller should see as stored.
        auto created = selectPlanById(db, id);
        if (!created) {
            throw DatabaseError("the month plan just inserted could not be read back");
        }
        return *created;
    });
}

// Takes the first match, relying on there being at most one plan per month. It needs a connection,
// so it is called from within a job.
std::optional<MonthPlan> selectMonthPlan(SQLite::Database& db, qint64 year, qint64 month) {
    const auto plans =
        selectRows(db, R"(SELECT * FROM "month_plans" WHERE "year" = ? AND "month" = ?;)",
                   {year, month}, &readMonthPlan);
    if (plans.isEmpty()) {
        return std::nullopt;
    }
    return plans.first();
}

// Sorted by sort_order alone, so rules that share a number come in no promised order, unlike the
// lists in selectMonthData, which settle ties by id.
QList<PaymentRule> selectPaymentRules(SQLite::Database& db, qint64 monthPlanId) {
    return selectRows(
        db, R"(SELECT * FROM "payment_rules" WHERE "month_plan_id" = ? ORDER BY "sort_order" ASC;)",
        {monthPlanId}, &readPaymentRule);
}

// Puts a month together from one query per table, plus one run of the item query for each
// paycheck. A missing plan throws, while a plan without rows gives empty lists, so the caller can
// tell the two apart.
MonthData selectMonthData(SQLite::Database& db, qint64 monthPlanId) {
    auto plan = selectPlanById(db, monthPlanId);
    if (!plan) {
        throw DatabaseError("no month plan with id " + std::to_string(monthPlanId));
    }
    MonthData data;
    data.plan = *plan;

    const auto paychecks = selectRows(
        db,
        R"(SELECT * FROM "paycheck_definitions" WHERE "month_plan_id" = ? ORDER BY "sort_order" ASC, "id" ASC;)",
        {monthPlanId}, &readPaycheckDefinition);
    data.paychecks.reserve(paychecks.size());
    {
        // Prepared once and run again for each paycheck, which saves compiling the same SQL every
        // time.
        SQLite::Statement items(db, selectItemsOfPaycheckSql);
        StoredDates dates;
        for (const auto& paycheck : paychecks) {
            // SQLite refuses to bind to a statement that has been stepped and not reset, so from
            // the second paycheck on the bind below depends on this.
            items.reset();
            items.bind(1, static_cast<std::int64_t>(paycheck.id));
            // Starts with an empty list, so a paycheck without items still appears in the result.
            PaycheckWithItems entry{paycheck, {}};
            while (items.executeStep()) {
                entry.items.append(readPayPeriodItem(items, {}, &dates));
            }
            data.paychecks.append(std::move(entry));
        }
    }

    // Bills come by due day first, and sort_order only settles ties; copyBills in the month clone
    // goes by sort_order alone.
    data.bills = selectRows(
        db,
        R"(SELECT * FROM "bill_definitions" WHERE "month_plan_id" = ? ORDER BY "due_day" ASC, "sort_order" ASC, "id" ASC;)",
        {monthPlanId}, &readBillDefinition);
    // Read in a single query and divided below; as the loop keeps the order, each section stays
    // sorted.
    const auto payouts = selectRows(
        db,
        R"(SELECT * FROM "payouts" WHERE "month_plan_id" = ? ORDER BY "sort_order" ASC, "id" ASC;)",
        {monthPlanId}, &readPayout);
    data.miscItems = selectRows(
        db,
        R"(SELECT * FROM "misc_items" WHERE "month_plan_id" = ? ORDER BY "sort_order" ASC, "id" ASC;)",
        {monthPlanId}, &readMiscItem);

    // Only the two known sections; a payout with any other position is left out.
    for (const auto& payout : payouts) {
        if (payout.position == 0) {
            data.importantPayouts.append(payout);
        } else if (payout.position == 1) {
            data.notablePayouts.append(payout);
        }
    }
    return data;
}

QFuture<MonthData> MonthDao::loadMonthData(qint64 monthPlanId) const {
    return _db.read([monthPlanId](SQLite::Database& db) { return readMonthData(db, monthPlanId); });
}

QObject* MonthDao::watchAllMonths(QObject* owner,
                                  std::function<void(const QList<MonthListEntry>&)> deliver) const {
    // Names the one table the query reads. If the query comes to use another table, that table has
    // to be listed here too, or its changes would not bring a new delivery.
    return _db.watch<QList<MonthListEntry>>(
        owner, {QStringView(tables::monthPlans).toString()},
        [](SQLite::Database& db) {
            // Runs after every change to a plan, over every month ever planned: three integers
            // a row, taken by position.
            SQLite::Statement query(
                db,
                R"(SELECT "id", "year", "month" FROM "month_plans" ORDER BY "year" ASC, "month" ASC;)");
            QList<MonthListEntry> months;
            while (query.executeStep()) {
                // The indexes follow the order of the SELECT. All three are integers, so changing
                // one without the other would mix up the fields without any error.
                months.append({.id = query.getColumn(0).getInt64(),
                               .year = query.getColumn(1).getInt64(),
                               .month = query.getColumn(2).getInt64()});
            }
            return months;
        },
        std::move(deliver));
}

namespace {

// The number of a new row: the one given, or one above the largest of its list in the file.
qint64 numberAt(SQLite::Database& db, const RowPlace& place, QStringView table, QStringView column,
                const QList<ColumnIs>& list, qint64 whenEmpty) {
    // A number from the caller is used as it is, without a look at whether the list already has
    // it.
    if (place.number()) {
        return *place.number();
    }
    // Gaps are not filled: a list numbered 0, 1, 4 continues with 5. The lookup has to run in the
    // same job as the insert, or another insert in between could take the same number.
    return oneAboveLargest(db, table, column, list, whenEmpty);
}

}  // namespace

// One number serves as both sequence and sort order, so a new paycheck goes to the end of the
// month. Counting starts at 1: after paychecks 1 and 2 the next gets 3 for both. Its amount starts
// at 0, to be filled in by an update.
QFuture<qint64> MonthDao::addPaycheck(qint64 monthPlanId, QDateTime date, RowPlace sequence) const {
    return _db.run([monthPlanId, date = std::move(date), sequence](SQLite::Database& db) {
        const qint64 number = numberAt(db, sequence, tables::paycheckDefinitions, u"sequence",
                                       {{u"month_plan_id", monthPlanId}}, 1);
        return insertRow(db, tables::paycheckDefinitions,
                         PaycheckDefinitionsCompanion::insert(monthPlanId, number, date,
                                                              /*amountCents=*/0,
                                                              /*sortOrder=*/number));
    });
}

// Items are numbered within their own paycheck, starting at 0, so the same number may occur under
// several paychecks of a month.
QFuture<qint64> MonthDao::addPayPeriodItem(qint64 paycheckId, QDateTime date,
                                           RowPlace sortOrder) const {
    return _db.run([paycheckId, date = std::move(date), sortOrder](SQLite::Database& db) {
        const qint64 number = numberAt(db, sortOrder, tables::payPeriodItems, u"sort_order",
                                       {{u"paycheck_id", paycheckId}}, 0);
        return insertRow(db, tables::payPeriodItems,
                         PayPeriodItemsCompanion::insert(paycheckId, u"New item"_s,
                                                         /*amountCents=*/0, date, number));
    });
}

// Each position has a numbering of its own: with payouts 0 and 1 at position 0 and none at
// position 1, the next one at position 1 gets 0. The position is stored unchecked, but
// selectMonthData shows only 0 and 1.
QFuture<qint64> MonthDao::addPayout(qint64 monthPlanId, QDateTime date, qint64 position,
                                    RowPlace sortOrder) const {
    return _db.run(
        [monthPlanId, date = std::move(date), position, sortOrder](SQLite::Database& db) {
            const qint64 number =
                numberAt(db, sortOrder, tables::payouts, u"sort_order",
                         {{u"month_plan_id", monthPlanId}, {u"position", position}}, 0);
            return insertRow(db, tables::payouts,
                             PayoutsCompanion::insert(monthPlanId, position, u"New payout"_s,
                                                      /*amountCents=*/0, date, number));
        });
}

// Recurring and one-off items share one numbering, since the list is narrowed by month only.
QFuture<qint64> MonthDao::addMiscItem(qint64 monthPlanId, RowPlace sortOrder) const {
    return _db.run([monthPlanId, sortOrder](SQLite::Database& db) {
        const qint64 number = numberAt(db, sortOrder, tables::miscItems, u"sort_order",
                                       {{u"month_plan_id", monthPlanId}}, 0);
        return insertRow(db, tables::miscItems,
                         MiscItemsCompanion::insert(monthPlanId, u"New item"_s,
                                                    /*amountCents=*/0, number));
    });
}

QFuture<qint64> MonthDao::addBill(BillDefinitionsCompanion change) const {
    // The lambda is mutable because it may fill in the sort order of its own copy of `change`.
    return _db.run([change = std::move(change)](SQLite::Database& db) mutable {
        // A sort order that was given stays. Without a month there is no list to count in, so
        // `change` goes to the insert as it came.
        if (!change.sortOrder.present() && change.monthPlanId.present()) {
            change.sortOrder = oneAboveLargest(db, tables::billDefinitions, u"sort_order",
                                               {{u"month_plan_id", change.monthPlanId.value()}}, 0);
        }
        return insertRow(db, tables::billDefinitions, change);
    });
}

namespace {

// The shared body of the update methods below. The job holds a view of the table's name, not a
// copy, so the name has to outlive the call, as a constant does and a temporary string would not.
template <typename Companion>
QFuture<qint64> updateIn(AppDatabase& appDb, QStringView table, qint64 id, Companion change) {
    return appDb.run([table, id, change = std::move(change)](SQLite::Database& db) {
        return updateRow(db, table, id, change);
    });
}

}  // namespace

QFuture<qint64> MonthDao::updateMonthPlan(qint64 id, MonthPlansCompanion change) const {
    return updateIn(_db, tables::monthPlans, id, std::move(change));
}

// Changes the paycheck's row alone. Its items have dates of their own and stay where they are
// until updatePayPeriodItem moves them.
QFuture<qint64> MonthDao::updatePaycheck(qint64 id, PaycheckDefinitionsCompanion change) const {
    return updateIn(_db, tables::paycheckDefinitions, id, std::move(change));
}

QFuture<qint64> MonthDao::updatePayPeriodItem(qint64 id, PayPeriodItemsCompanion change) const {
    return updateIn(_db, tables::payPeriodItems, id, std::move(change));
}

QFuture<qint64> MonthDao::updateBill(qint64 id, BillDefinitionsCompanion change) const {
    return updateIn(_db, tables::billDefinitions, id, std::move(change));
}

// A change of position moves the payout to the other section, but nothing renumbers it there;
// unless `change` sets a new sort order too, it keeps its old one.
QFuture<qint64> MonthDao::updatePayout(qint64 id, PayoutsCompanion change) const {
    return updateIn(_db, tables::payouts, id, std::move(change));
}

QFuture<qint64> MonthDao::updateMiscItem(qint64 id, MiscItemsCompanion change) const {
    return updateIn(_db, tables::miscItems, id, std::move(change));
}

// A single statement succeeds or fails as a whole in SQLite, so run() is enough; the deletes that
// need two statements use transaction().
QFuture<qint64> MonthDao::deletePayPeriodItem(qint64 id) const {
    return _db.run([id](SQLite::Database& db) {
        return execute(db, R"(DELETE FROM "pay_period_items" WHERE "id" = ?;)", {id});
    });
}

// Both deletes happen or neither does, so no item is left under a paycheck that is gone. The
// result is that of the second delete, the paycheck's own; the items are not reported.
QFuture<qint64> MonthDao::deletePaycheck(qint64 id) const {
    return _db.transaction([id](SQLite::Database& db) {
        execute(db, R"(DELETE FROM "pay_period_items" WHERE "paycheck_id" = ?;)", {id});
        return execute(db, R"(DELETE FROM "paycheck_definitions" WHERE "id" = ?;)", {id});
    });
}

QFuture<qint64> MonthDao::deleteBill(qint64 id) const {
    return _db.transaction([id](SQLite::Database& db) {
        // Kept before the rules are deleted, so that the result speaks of the bill and not of its
        // rules.
        const qint64 deleted =
            execute(db, R"(DELETE FROM "bill_definitions" WHERE "id" = ?;)", {id});
        // A rule left behind would go on drawing money from its source for a bill that is gone.
        execute(db, R"(DELETE FROM "payment_rules" WHERE "bill_definition_id" = ?;)", {id});
        return deleted;
    });
}

// The remaining payouts are not renumbered. Later additions still fit, as they count from the
// largest number: after 0, 1, 2 lose their 1, the next is 3.
QFuture<qint64> MonthDao::deletePayout(qint64 id) const {
    return _db.run([id](SQLite::Database& db) {
        return execute(db, R"(DELETE FROM "payouts" WHERE "id" = ?;)", {id});
    });
}

QFuture<qint64> MonthDao::deleteMiscItem(qint64 id) const {
    return _db.run([id](SQLite::Database& db) {
        return execute(db, R"(DELETE FROM "misc_items" WHERE "id" = ?;)", {id});
    });
}

namespace {

// Opens no transaction itself; the caller has to provide one, or a failure halfway would leave a
// month with some of its rows missing.
void deleteMonthRows(SQLite::Database& db, qint64 monthPlanId) {
    // Items are found through their paycheck, so the ids have to be collected while the paychecks
    // still exist.
    QList<qint64> paycheckIds;
    {
        // The inner block ends this query before the deletes below change the table it reads.
        SQLite::Statement query(
            db, R"(SELECT "id" FROM "paycheck_definitions" WHERE "month_plan_id" = ?;)");
        query.bind(1, static_cast<std::int64_t>(monthPlanId));
        while (query.executeStep()) {
            paycheckIds.append(query.getColumn(0).getInt64());
        }
    }
    if (!paycheckIds.isEmpty()) {
        deleteItemsOfPaychecks(db, paycheckIds);
    }
    execute(db, R"(DELETE FROM "paycheck_definitions" WHERE "month_plan_id" = ?;)", {monthPlanId});
    execute(db, R"(DELETE FROM "bill_definitions" WHERE "month_plan_id" = ?;)", {monthPlanId});
    // Deleted by month and not by bill, which also takes the rules that name no bill of this
    // month.
    execute(db, R"(DELETE FROM "payment_rules" WHERE "month_plan_id" = ?;)", {monthPlanId});
    execute(db, R"(DELETE FROM "payouts" WHERE "month_plan_id" = ?;)", {monthPlanId});
    execute(db, R"(DELETE FROM "misc_items" WHERE "month_plan_id" = ?;)", {monthPlanId});
    // The plan goes last, once the rows that name it are gone.
    execute(db, R"(DELETE FROM "month_plans" WHERE "id" = ?;)", {monthPlanId});
}

}  // namespace

// Puts nothing in the month's place; replaceOnlyMonth is the variant that leaves a plan behind.
QFuture<void> MonthDao::deleteMonth(qint64 monthPlanId) const {
    // A copy from just before, to go back to; its failure is reported on its own.
    _db.backUp(backups::Reason::beforeDeleting(monthPlanId));
    return _db.transaction(
        [monthPlanId](SQLite::Database& db) { deleteMonthRows(db, monthPlanId); });
}

// Leaves one empty plan for today's month under the old id: plan 7 for March, replaced in May, is
// plan 7 for May without bills or paychecks. An id the caller holds stays valid.
QFuture<void> MonthDao::replaceOnlyMonth(qint64 monthPlanId) const {
    _db.backUp(backups::Reason::beforeDeleting(monthPlanId));
    // Read when the call is made, so a job that waits past midnight at the end of a month still
    // creates the month the caller meant.
    const QDate today = _clock().date();
    return _db.transaction([monthPlanId, today](SQLite::Database& db) {
        // Has to come before the insert, which uses the same id and would otherwise collide with
        // the old row.
        deleteMonthRows(db, monthPlanId);
        // Under the same id the change holds one plan changed, not one gone and one new, which
        // an undo could not put back in the order that one plan per month needs.
        MonthPlansCompanion fresh = MonthPlansCompanion::insert(today.year(), today.month());
        fresh.id = monthPlanId;
        // Should another plan already hold today's month, the insert breaks the rule of one plan
        // per month; the transaction then rolls back and the deleted rows return.
        insertRow(db, tables::monthPlans, fresh);
    });
}
