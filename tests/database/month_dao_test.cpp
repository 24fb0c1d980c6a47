// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/month_dao.h"

#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>

#include "database/app_database.h"
#include "database/settings_dao.h"
#include "database/statements.h"
#include "database/tables.h"
#include "database_test_support.h"

using namespace Qt::StringLiterals;

namespace {

// Midnight in local time, so two calls with the same date compare equal wherever a stored date is
// checked against an expected one.
QDateTime day(int year, int month, int dayOfMonth) {
    return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0));
}

// The time is captured by value, so the clock stays usable after the caller's argument is gone and
// gives the same answer at each read.
Clock clockAt(QDateTime now) {
    return [now] { return now; };
}

// Keeps the order of the records, so comparing the result with an expected list checks sorting as
// well as membership.
template <typename Record>
QList<qint64> idsOf(const QList<Record>& records) {
    QList<qint64> ids;
    for (const auto& record : records) {
        ids.append(record.id);
    }
    return ids;
}

// Plans or month list entries as (year, month) pairs.
template <typename Month>
QList<std::pair<qint64, qint64>> yearsAndMonths(const QList<Month>& months) {
    QList<std::pair<qint64, qint64>> result;
    for (const auto& month : months) {
        result.append({month.year, month.month});
    }
    return result;
}

// Gives each test a database file of its own in a fresh temporary directory. The DAOs made here
// all work on the one _db and differ only in their clock: _months stands in March 2025, and
// monthsAt creates plans for other months beside it. Tests write through the DAO, then compare
// what it loads with rows read straight from the tables and with the logged statements.
class MonthDaoTest : public ::testing::Test {
protected:
    // Returns a DAO by value. Used as a temporary inside await(...), it lives until the whole
    // expression ends, so it outlasts the future it handed out.
    MonthDao monthsAt(int year, int month) { return MonthDao(_db, clockAt(day(year, month, 10))); }

    // Rules are written through SettingsDao because they have their own DAO, although deleting a
    // bill or a month has to remove them too. The bill id is not checked against the bills: one
    // test passes 0 for a rule without a bill.
    qint64 addRule(qint64 monthPlanId, qint64 billId) {
        return await(SettingsDao(_db).addPaymentRule(
            PaymentRulesCompanion::insert(monthPlanId, billId, 0, 0, 0)));
    }

    // Every row that belongs to one month, table by table.
    QList<qint64> rowsOfMonth(qint64 monthPlanId) {
        // The counts come back in the order of the statements below: plan, paychecks, items,
        // bills, rules, payouts, misc items. A month filled by fillMonth gives {1, 2, 3, 1, 1, 2,
        // 1}. Items are found through their paycheck, so an item whose paycheck is gone is not
        // counted here; tests that care also count the whole table.
        return await(_db.run([monthPlanId](SQLite::Database& c) {
            QList<qint64> counts;
            for (
                const char* sql : {
                    R"(SELECT COUNT(*) FROM "month_plans" WHERE "id" = ?;)",
                    R"(SELECT COUNT(*) FROM "paycheck_definitions" WHERE "month_plan_id" = ?;)",
                    R"(SELECT COUNT(*) FROM "pay_period_items" WHERE "paycheck_id" IN (SELECT "id" FROM "paycheck_definitions" WHERE "month_plan_id" = ?);)",
                    R"(SELECT COUNT(*) FROM "bill_definitions" WHERE "month_plan_id" = ?;)",
                    R"(SELECT COUNT(*) FROM "payment_rules" WHERE "month_plan_id" = ?;)",
                    R"(SELECT COUNT(*) FROM "payouts" WHERE "month_plan_id" = ?;)",
                    R"(SELECT COUNT(*) FROM "misc_items" WHERE "month_plan_id" = ?;)",
                }) {
                SQLite::Statement query(c, sql);
                // The cast picks one bind overload: where qint64 is long long and std::int64_t is
                // long, passing the qint64 would be ambiguous.
                query.bind(1, static_cast<std::int64_t>(monthPlanId));
                // COUNT(*) yields exactly one row even when nothing matches, so the result of the
                // step needs no check.
                query.executeStep();
                counts.append(query.getColumn(0).getInt64());
            }
            return counts;
        }));
    }

    // A month with two paychecks (two items and one), a bill with a rule, a payout of each
    // section and a misc item.
    void fillMonth(qint64 monthPlanId) {
        // The dates stay in March 2025 whichever plan is filled, as rows belong to a month by plan
        // id and not by date. Tests rely on that when they fill an April plan with the same rows.
        const auto first = await(_months.addPaycheck(monthPlanId, day(2025, 3, 1), 1));
        const auto second = await(_months.addPaycheck(monthPlanId, day(2025, 3, 15), 2));
        await(_months.addPayPeriodItem(first, day(2025, 3, 1), 0));
        await(_months.addPayPeriodItem(first, day(2025, 3, 2), 1));
        await(_months.addPayPeriodItem(second, day(2025, 3, 15), 0));
        const auto bill = await(
            _months.addBill(BillDefinitionsCompanion::insert(monthPlanId, u"Rent"_s, 1, 1000, 0)));
        addRule(monthPlanId, bill);
        await(_months.addPayout(monthPlanId, day(2025, 3, 1), 0, 0));
        await(_months.addPayout(monthPlanId, day(2025, 3, 1), 1, 0));
        await(_months.addMiscItem(monthPlanId, 0));
    }

    // Members are destroyed in reverse order: the DAO first, then the database, and the directory
    // last, so the file is closed before it is removed. Keep this order of declaration.
    QTemporaryDir _dir;
    AppDatabase _db{_dir.filePath(u"tally_nest.sqlite"_s)};
    MonthDao _months{_db, clockAt(QDateTime(QDate(2025, 3, 14), QTime(9, 30)))};
};

TEST_F(MonthDaoTest, CurrentMonthIsCreatedOnceWithDefaultsAndNothingElse) {
    // Atomic, so the count is right whichever thread reads the clock.
    std::atomic<int> clockReads = 0;
    MonthDao months(_db, [&] {
        ++clockReads;
        // The last second of March must still give March.
        return QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59));
    });
    // The creation time is expected from the system clock and not from the injected one, so it is
    // bracketed by two real readings. Whole seconds are compared, which holds even if the stored
    // value has no fraction.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const MonthPlan plan = await(months.getOrCreateCurrentMonth());
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    // Year and month have to come from a single reading. With two, one taken just before New Year
    // and one just after could pair the old year with January.
    EXPECT_EQ(clockReads, 1);

    EXPECT_EQ(plan.year, 2025);
    EXPECT_EQ(plan.month, 3);
    EXPECT_EQ(plan.openingBalanceCents, 0);
    EXPECT_EQ(plan.bufferAmountCents, 30000);
    EXPECT_EQ(plan.eatingOutBudgetCents, 0);
    EXPECT_EQ(plan.clonedFromId, std::nullopt);
    EXPECT_GE(plan.createdAt.toSecsSinceEpoch(), before);
    EXPECT_LE(plan.createdAt.toSecsSinceEpoch(), after);
    EXPECT_EQ(rowsOfMonth(plan.id), (QList<qint64>{1, 0, 0, 0, 0, 0, 0}));
    // An item without a paycheck would escape the count by month above, so the whole table is
    // checked as well.
    EXPECT_EQ(rowCount(_db, u"pay_period_items"_s), 0);

    // A second call finds the same plan and inserts nothing.
    EXPECT_EQ(await(months.getOrCreateCurrentMonth()), plan);
    EXPECT_EQ(rowCount(_db, u"month_plans"_s), 1);
    EXPECT_EQ(await(months.getMonth(2025, 3)), std::optional<MonthPlan>(plan));
    // A month without a plan gives an empty optional, not an error.
    EXPECT_EQ(await(months.getMonth(2025, 4)), std::nullopt);

    // Another clock month is another plan.
    const MonthPlan december = await(monthsAt(2024, 12).getOrCreateCurrentMonth());
    EXPECT_NE(december.id, plan.id);
    EXPECT_EQ(yearsAndMonths(QList<MonthPlan>{december}),
              (QList<std::pair<qint64, qint64>>{{2024, 12}}));
}

TEST_F(MonthDaoTest, WatchAllMonthsDeliversByYearThenMonthAfterEveryPlanChange) {
    // Created as December, March, January, so that insertion order differs from the calendar order
    // expected below.
    const auto december = await(monthsAt(2024, 12).getOrCreateCurrentMonth());
    const auto march = await(monthsAt(2025, 3).getOrCreateCurrentMonth());
    await(monthsAt(2025, 1).getOrCreateCurrentMonth());

    QObject owner;
    QList<QList<MonthListEntry>> deliveries;
    _months.watchAllMonths(&owner,
                           [&](const QList<MonthListEntry>& months) { deliveries.append(months); });
    // Waits for a delivery that may be under way. The empty job lines up behind the reads already
    // queued, and processing events then runs the callbacks posted to this thread. Without it, a
    // check that no delivery came could pass merely by being too early.
    auto settle = [&] {
        await(_db.run([](SQLite::Database&) {}));
        QCoreApplication::processEvents();
    };
    settle();
    // Subscribing delivers the present state once, not once for each plan that already exists.
    ASSERT_EQ(deliveries.size(), 1);
    using Months = QList<std::pair<qint64, qint64>>;
    EXPECT_EQ(yearsAndMonths(deliveries.last()), (Months{{2024, 12}, {2025, 1}, {2025, 3}}));

    await(monthsAt(2025, 2).getOrCreateCurrentMonth());
    settle();
    ASSERT_EQ(deliveries.size(), 2);
    EXPECT_EQ(yearsAndMonths(deliveries.last()),
              (Months{{2024, 12}, {2025, 1}, {2025, 2}, {2025, 3}}));

    // Rows of other tables are not the plans' business.
    await(_months.addBill(BillDefinitionsCompanion::insert(march.id, u"Rent"_s, 1, 1000, 0)));
    settle();
    EXPECT_EQ(deliveries.size(), 2);

    MonthPlansCompanion change;
    change.openingBalanceCents = 5000;
    await(_months.updateMonthPlan(december.id, change));
    settle();
    // The opening balance is not part of a list entry, so the new list equals the one before it.
    // It is delivered all the same: the watch reacts to a write to the table and does not compare
    // contents.
    ASSERT_EQ(deliveries.size(), 3);
    EXPECT_EQ(deliveries.last(), deliveries[1]);
    EXPECT_EQ(deliveries.last().first(),
              (MonthListEntry{.id = december.id, .year = 2024, .month = 12}));

    await(_months.deleteMonth(march.id));
    settle();
    // Deleting a month runs several statements but leads to a single delivery.
    ASSERT_EQ(deliveries.size(), 4);
    EXPECT_EQ(yearsAndMonths(deliveries.last()), (Months{{2024, 12}, {2025, 1}, {2025, 2}}));
}

TEST_F(MonthDaoTest, LoadMonthDataOrdersAndSplitsTheMonthsRows) {
    const auto plan = await(_months.getOrCreateCurrentMonth());
    const auto other = await(monthsAt(2025, 4).getOrCreateCurrentMonth());
    // Rows of another month in every table: a query that lost its month filter would bring extra
    // ids into the lists below.
    fillMonth(other.id);

    // Inserted out of order on purpose.
    const auto lateCheck = await(_months.addPaycheck(plan.id, day(2025, 3, 15), 2));
    const auto earlyCheck = await(_months.addPaycheck(plan.id, day(2025, 3, 1), 1));
    // This item has the earlier date and the lower id but the higher sort order. It is expected
    // second, which shows that sort order decides.
    const auto lateB = await(_months.addPayPeriodItem(lateCheck, day(2025, 3, 16), 1));
    const auto lateA = await(_months.addPayPeriodItem(lateCheck, day(2025, 3, 20), 0));
    const auto early = await(_months.addPayPeriodItem(earlyCheck, day(2025, 3, 2), 0));

    auto bill = [&](const char* name, qint64 dueDay, qint64 sortOrder) {
        auto change = BillDefinitionsCompanion::insert(plan.id, QString::fromUtf8(name), dueDay,
                                                       100, sortOrder);
        // With the override counted, all three bills would fall on day 1 and sort order alone
        // would give Gas, Water, Phone.
        change.dueDayOverride = std::optional<qint64>(1);  // ordering ignores the override
        return await(_months.addBill(change));
    };
    // The due day sorts first and the sort order breaks ties. Phone on day 3 leads despite its 5;
    // on day 15, Gas with -1 comes before Water with 0, although Water was inserted first.
    const auto water = bill("Water", 15, 0);
    const auto phone = bill("Phone", 3, 5);
    const auto gas = bill("Gas", 15, -1);

    // The third argument is the section: 0 goes to the important payouts and 1 to the notable
    // ones. The last argument is the sort order within the section.
    const auto notableLate = await(_months.addPayout(plan.id, day(2025, 3, 1), 1, 1));
    const auto importantLate = await(_months.addPayout(plan.id, day(2025, 3, 1), 0, 3));
    // Section 2 belongs to neither list. Its sort order of 0 would put it at or near the front if
    // it slipped into one, and its id is not kept because it must not turn up.
    await(_months.addPayout(plan.id, day(2025, 3, 1), 2, 0));
    const auto importantEarly = await(_months.addPayout(plan.id, day(2025, 3, 1), 0, 1));
    const auto notableEarly = await(_months.addPayout(plan.id, day(2025, 3, 1), 1, 0));

    const auto miscLast = await(_months.addMiscItem(plan.id, 2));
    const auto miscFirst = await(_months.addMiscItem(plan.id, 0));
    const auto miscMiddle = await(_months.addMiscItem(plan.id, 1));

    // The reads happen one paycheck at a time, in order, after the plan and before the rest.
    StatementLog log;
    // Installed only now, so the inserts above stay out of the log.
    log.install(_db);
    const MonthData data = await(_months.loadMonthData(plan.id));
    log.remove(_db);
    EXPECT_EQ(
        log.entries(),
        (QStringList{u"SELECT month_plans"_s, u"SELECT paycheck_definitions"_s,
                     u"SELECT pay_period_items"_s, u"SELECT pay_period_items"_s,
                     u"SELECT bill_definitions"_s, u"SELECT payouts"_s, u"SELECT misc_items"_s}));
    EXPECT_EQ(data.plan, plan);
    ASSERT_EQ(data.paychecks.size(), 2);
    EXPECT_EQ(data.paychecks[0].paycheck.id, earlyCheck);
    EXPECT_EQ(idsOf(data.paychecks[0].items), QList<qint64>{early});
    EXPECT_EQ(data.paychecks[1].paycheck.id, lateCheck);
    EXPECT_EQ(idsOf(data.paychecks[1].items), (QList<qint64>{lateA, lateB}));
    // One item is compared in full with the row read straight from the table, since the id lists
    // would not notice a column read into the wrong field.
    EXPECT_EQ(data.paychecks[1].items[0],
              readBack(_db, u"pay_period_items"_s, lateA, &readPayPeriodItem));
    EXPECT_EQ(idsOf(data.bills), (QList<qint64>{phone, gas, water}));
    EXPECT_EQ(idsOf(data.importantPayouts), (QList<qint64>{importantEarly, importantLate}));
    EXPECT_EQ(idsOf(data.notablePayouts), (QList<qint64>{notableEarly, notableLate}));
    EXPECT_EQ(idsOf(data.miscItems), (QList<qint64>{miscFirst, miscMiddle, miscLast}));

    // Read again after a write, the month reads back the one row written.
    await(_months.updatePayPeriodItem(lateB, {.amountCents = 4321}));
    StatementLog again;
    again.install(_db);
    const MonthData reread = await(_months.loadMonthData(plan.id));
    again.remove(_db);
    // There are two paychecks, yet only one item query runs and no other table is read. The rest
    // of the result has to come from the earlier load, so a write must mark exactly what it made
    // stale: too little shows old values, too much repeats the reads.
    EXPECT_EQ(again.entries(), QStringList{u"SELECT pay_period_items"_s});
    EXPECT_EQ(reread.paychecks[1].items[1].amountCents, 4321);
}

TEST_F(MonthDaoTest, LoadMonthDataFailsForAMissingPlanWithoutReadingFurther) {
    StatementLog log;
    log.install(_db);
    // The database is new and holds no plan, so any id is missing.
    const auto error = failureAs<DatabaseError>(_months.loadMonthData(42));
    log.remove(_db);
    ASSERT_TRUE(error.has_value());
    // The message has to name the id, so that a failure can be traced to the plan that was asked
    // for.
    EXPECT_NE(std::string(error->what()).find("42"), std::string::npos) << error->what();
    EXPECT_EQ(log.entries(), QStringList{u"SELECT month_plans"_s});
}

TEST_F(MonthDaoTest, AddOperationsWriteTheirListedRows) {
    const QDateTime march1 = day(2025, 3, 1);
    // No plan with id 7 exists. The add operations do not check for one, so the test can do
    // without a month.
    const auto paycheck = await(_months.addPaycheck(7, march1, 3));
    // The 3 passed to addPaycheck lands in two fields of the row, the third and the last.
    EXPECT_EQ(readBack(_db, u"paycheck_definitions"_s, paycheck, &readPaycheckDefinition),
              (PaycheckDefinition{paycheck, 7, 3, march1, 0, 3}));

    // The call takes only a paycheck, a date and a sort order; the remaining columns get defaults,
    // such as the text "New item" and an amount of 0.
    const auto item = await(_months.addPayPeriodItem(paycheck, march1, 4));
    EXPECT_EQ(readBack(_db, u"pay_period_items"_s, item, &readPayPeriodItem),
              (PayPeriodItem{item, paycheck, u"New item"_s, std::nullopt, 0, march1, false, 4}));

    const auto payout = await(_months.addPayout(7, march1, 1, 2));
    EXPECT_EQ(readBack(_db, u"payouts"_s, payout, &readPayout),
              (Payout{payout, 7, 1, u"New payout"_s, std::nullopt, 0, march1, false, 2}));

    // Unlike an item or a payout, a misc item is added without a date, and the column stays null.
    const auto misc = await(_months.addMiscItem(7, 5));
    EXPECT_EQ(readBack(_db, u"misc_items"_s, misc, &readMiscItem),
              (MiscItem{misc, 7, u"New item"_s, std::nullopt, 0, std::nullopt, false, true, 5}));

    // A bill is added from a whole change set and not from single arguments. insert() takes the
    // required columns, and optional ones are set on the result.
    auto change = BillDefinitionsCompanion::insert(7, u"Card"_s, 20, 5000, 3);
    change.subtitle = std::optional<QString>(u"visa"_s);
    change.outstandingBalanceCents = std::optional<qint64>(250000);
    change.balanceType = std::optional<qint64>(1);
    change.isAutoPay = true;
    const auto bill = await(_months.addBill(change));
    // Fields not set here keep the defaults of BillDefinition, so the comparison also checks what
    // the database fills in for slots left out.
    BillDefinition expectedBill;
    expectedBill.id = bill;
    expectedBill.monthPlanId = 7;
    expectedBill.name = u"Card"_s;
    expectedBill.subtitle = u"visa"_s;
    expectedBill.dueDay = 20;
    expectedBill.defaultAmountCents = 5000;
    expectedBill.isAutoPay = true;
    expectedBill.outstandingBalanceCents = 250000;
    expectedBill.balanceType = 1;
    expectedBill.sortOrder = 3;
    EXPECT_EQ(readBack(_db, u"bill_definitions"_s, bill, &readBillDefinition), expectedBill);

    // Ids of deleted rows are not handed out again.
    EXPECT_EQ(await(_months.deleteMiscItem(misc)), 1);
    // The deleted row was the only one in its table. An id chosen as the largest present plus one
    // would therefore hand out the same number again.
    EXPECT_GT(await(_months.addMiscItem(7, 0)), misc);

    // A change set that fails its check writes nothing.
    BillDefinitionsCompanion incomplete;
    incomplete.monthPlanId = 7;
    incomplete.name = u"No due day"_s;
    const auto invalid = failureAs<InvalidDataError>(_months.addBill(incomplete));
    ASSERT_TRUE(invalid.has_value());
    // The error names the slot that was left out.
    EXPECT_NE(std::string(invalid->what()).find("dueDay"), std::string::npos) << invalid->what();
    EXPECT_EQ(rowCount(_db, u"bill_definitions"_s), 1);
}

TEST_F(MonthDaoTest, UpdatesWriteOnlyThePresentSlotsOfTheirOwnTable) {
    const auto plan = await(_months.getOrCreateCurrentMonth());
    fillMonth(plan.id);
    const MonthData before = await(_months.loadMonthData(plan.id));
    // These refer into the snapshot, which must stay unchanged while they are in use; the expected
    // state is built on a copy.
    const auto& paycheck = before.paychecks[0].paycheck;
    const auto& item = before.paychecks[0].items[0];
    const auto& bill = before.bills[0];
    const auto& payout = before.importantPayouts[0];
    const auto& misc = before.miscItems[0];

    // Text that would break a statement built by pasting stays text.
    const QString hostile = u"'); DROP TABLE month_plans; --"_s;

    MonthPlansCompanion planChange;
    planChange.eatingOutBudgetCents = 15000;
    PaycheckDefinitionsCompanion paycheckChange;
    paycheckChange.amountCents = 250000;
    PayPeriodItemsCompanion itemChange;
    itemChange.amountCents = 4250;
    itemChange.description = hostile;
    BillDefinitionsCompanion billChange;
    billChange.isPaid = true;
    billChange.nameOverride = std::optional<QString>(u"Rent (March)"_s);
    PayoutsCompanion payoutChange;
    payoutChange.comment = std::optional<QString>(u"deposit"_s);
    MiscItemsCompanion miscChange;
    miscChange.isEnabled = false;
    miscChange.date = std::optional<QDateTime>(day(2025, 3, 9));

    EXPECT_EQ(await(_months.updateMonthPlan(plan.id, planChange)), 1);
    EXPECT_EQ(await(_months.updatePaycheck(paycheck.id, paycheckChange)), 1);
    EXPECT_EQ(await(_months.updatePayPeriodItem(item.id, itemChange)), 1);
    EXPECT_EQ(await(_months.updateBill(bill.id, billChange)), 1);
    EXPECT_EQ(await(_months.updatePayout(payout.id, payoutChange)), 1);
    EXPECT_EQ(await(_months.updateMiscItem(misc.id, miscChange)), 1);

    // Starts from the full snapshot and changes only the fields written above. Comparing whole
    // months then exposes a write to a column that was not asked for or to a neighbouring row.
    MonthData expected = before;
    expected.plan.eatingOutBudgetCents = 15000;
    expected.paychecks[0].paycheck.amountCents = 250000;
    expected.paychecks[0].items[0].amountCents = 4250;
    expected.paychecks[0].items[0].description = hostile;
    expected.bills[0].isPaid = true;
    expected.bills[0].nameOverride = u"Rent (March)"_s;
    expected.importantPayouts[0].comment = u"deposit"_s;
    expected.miscItems[0].isEnabled = false;
    expected.miscItems[0].date = day(2025, 3, 9);
    EXPECT_EQ(await(_months.loadMonthData(plan.id)), expected);

    // A present null clears a nullable column.
    BillDefinitionsCompanion clear;
    // An empty optional put into the slot counts as present and writes null, whereas a slot never
    // assigned leaves its column alone.
    clear.nameOverride = std::optional<QString>();
    EXPECT_EQ(await(_months.updateBill(bill.id, clear)), 1);
    EXPECT_EQ(readBack(_db, u"bill_definitions"_s, bill.id, &readBillDefinition).nameOverride,
              std::nullopt);

    // No such row: nothing changes, no error.
    EXPECT_EQ(await(_months.updatePayout(9999, payoutChange)), 0);

    // No slot present: no statement at all.
    StatementLog log;
    log.install(_db);
    // The row exists, but the result counts rows written, so it is 0.
    EXPECT_EQ(await(_months.updateMiscItem(misc.id, MiscItemsCompanion{})), 0);
    log.remove(_db);
    EXPECT_EQ(log.entries(), QStringList{});

    // A null in a column that is not nullable fails the check; nothing is written.
    BillDefinitionsCompanion nullName;
    // A null QString, which is not the same as an empty one. The valid isPaid beside it shows that
    // the check covers the whole change set before anything is written: the bill was marked paid
    // above and must stay so.
    nullName.name = QString();
    nullName.isPaid = false;
    const auto invalid = failureAs<InvalidDataError>(_months.updateBill(bill.id, nullName));
    ASSERT_TRUE(invalid.has_value());
    EXPECT_NE(std::string(invalid->what()).find("name"), std::string::npos);
    EXPECT_TRUE(readBack(_db, u"bill_definitions"_s, bill.id, &readBillDefinition).isPaid);

    // SQLite's unique month: the statement fails and the plan keeps its month.
    const auto april = await(monthsAt(2025, 4).getOrCreateCurrentMonth());
    MonthPlansCompanion clash;
    // April 2025 would become a second March 2025 beside the plan created at the start.
    clash.month = 3;
    const auto constraint = failureAs<DatabaseError>(_months.updateMonthPlan(april.id, clash));
    ASSERT_TRUE(constraint.has_value());
    // This one is refused by the database and not by the change set's own check, so it arrives as
    // a DatabaseError with SQLite's result code.
    EXPECT_EQ(constraint->code(), SQLITE_CONSTRAINT);
    EXPECT_EQ(readBack(_db, u"month_plans"_s, april.id, &readMonthPlan).month, 4);
}

TEST_F(MonthDaoTest, DeletesRemoveTheirRowsAndReportTheCount) {
    const auto plan = await(_months.getOrCreateCurrentMonth());
    fillMonth(plan.id);
    const MonthData data = await(_months.loadMonthData(plan.id));
    const auto first = data.paychecks[0];
    const auto second = data.paychecks[1];

    StatementLog log;
    log.install(_db);
    // The result counts the paycheck alone, not the two items removed with it.
    EXPECT_EQ(await(_months.deletePaycheck(first.paycheck.id)), 1);
    log.remove(_db);
    // Items first, then the paycheck, in one transaction.
    EXPECT_EQ(log.entries(), (QStringList{u"BEGIN"_s, u"DELETE pay_period_items"_s,
                                          u"DELETE paycheck_definitions"_s, u"COMMIT"_s}));

    const MonthData after = await(_months.loadMonthData(plan.id));
    ASSERT_EQ(after.paychecks.size(), 1);
    EXPECT_EQ(after.paychecks[0], second);
    // Three items were added; two went with the first paycheck.
    EXPECT_EQ(rowCount(_db, u"pay_period_items"_s), 1);

    struct Case {
        const char* name;
        // A function and not a future, because each case starts its delete twice: the first must
        // report 1 and the second 0.
        std::function<QFuture<qint64>()> remove;
        const char* table;
    };
    // The order matters. The first case removes the second paycheck's only item, so that paycheck
    // is empty when its own turn comes.
    const Case cases[] = {
        {"pay-period item", [&] { return _months.deletePayPeriodItem(second.items[0].id); },
         "pay_period_items"},
        {"paycheck without items", [&] { return _months.deletePaycheck(second.paycheck.id); },
         "paycheck_definitions"},
        {"bill", [&] { return _months.deleteBill(data.bills[0].id); }, "bill_definitions"},
        {"payout", [&] { return _months.deletePayout(data.notablePayouts[0].id); }, "payouts"},
        {"misc item", [&] { return _months.deleteMiscItem(data.miscItems[0].id); }, "misc_items"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString table = QString::fromUtf8(testCase.table);
        const qint64 rowsBefore = rowCount(_db, table);
        EXPECT_EQ(await(testCase.remove()), 1);
        // Exactly one row fewer, so a delete that matched more than its id would show here.
        EXPECT_EQ(rowCount(_db, table), rowsBefore - 1);
        // Again: the row is gone, nothing happens, no error.
        EXPECT_EQ(await(testCase.remove()), 0);
    }
    // The deleted bill's rule went with it.
    EXPECT_EQ(rowCount(_db, u"payment_rules"_s), 0);
}

TEST_F(MonthDaoTest, DeletingABillTakesItsRulesAndNoOther) {
    const auto plan = await(_months.getOrCreateCurrentMonth());
    const auto other = await(monthsAt(2025, 4).getOrCreateCurrentMonth());
    const auto addBill = [&](qint64 monthPlanId, const QString& name) {
        return await(
            _months.addBill(BillDefinitionsCompanion::insert(monthPlanId, name, 1, 1000, 0)));
    };
    const qint64 rent = addBill(plan.id, u"Rent"_s);
    const qint64 card = addBill(plan.id, u"Card"_s);
    const qint64 loan = addBill(other.id, u"Loan"_s);
    addRule(plan.id, rent);
    addRule(plan.id, rent);
    const qint64 cardRule = addRule(plan.id, card);
    // A rule tied to no bill has to survive the deletion of any bill.
    const qint64 noBillRule = addRule(plan.id, 0);
    const qint64 loanRule = addRule(other.id, loan);

    int deliveries = 0;
    QObject owner;
    SettingsDao(_db).watchPaymentRules(plan.id, &owner,
                                       [&](const QList<PaymentRule>&) { ++deliveries; });
    // The first delivery must be in before the log starts. Otherwise its read could appear among
    // the statements of the delete, and the count at the end would mean nothing.
    ASSERT_TRUE(spinUntil([&] { return deliveries == 1; }));

    StatementLog log;
    log.install(_db);
    // Two rules go with the bill, but the result counts only the bill.
    EXPECT_EQ(await(_months.deleteBill(rent)), 1);
    log.remove(_db);
    // One job: the watch reads the month's rules once again after it, not once per statement.
    EXPECT_EQ(log.entries(),
              (QStringList{u"BEGIN"_s, u"DELETE bill_definitions"_s, u"DELETE payment_rules"_s,
                           u"COMMIT"_s, u"SELECT payment_rules"_s}));

    // Reads the rules of all months straight from the table, so that a delete reaching into the
    // other month would be seen.
    const auto remaining = await(_db.run([](SQLite::Database& c) {
        QList<qint64> ids;
        SQLite::Statement query(c, R"(SELECT "id" FROM "payment_rules" ORDER BY "id";)");
        while (query.executeStep()) {
            ids.append(query.getColumn(0).getInt64());
        }
        return ids;
    }));
    EXPECT_EQ(remaining, (QList<qint64>{cardRule, noBillRule, loanRule}));
    // The empty job and the event round let the delivery caused by the delete arrive before it is
    // counted.
    await(_db.run([](SQLite::Database&) {}));
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveries, 2);
}

// A delete that fails at its last statement (a full disk, a lock held too long) leaves every
// row it had already removed.
TEST_F(MonthDaoTest, ADeleteThatFailsHalfWayLeavesEverything) {
    const auto plan = await(_months.getOrCreateCurrentMonth());
    fillMonth(plan.id);
    const MonthData data = await(_months.loadMonthData(plan.id));
    const qint64 paycheckWithItems = data.paychecks[0].paycheck.id;
    // With no items, nothing would have been removed before the failing statement and the paycheck
    // case would prove nothing.
    ASSERT_EQ(data.paychecks[0].items.size(), 2);

    struct Case {
        const char* name;
        // The table of the last statement in each delete. Failing there means the earlier
        // statements have already removed rows: for a month everything but the plan, for a
        // paycheck its items, for a bill the bill itself. If the order of a delete changes, this
        // has to follow.
        const char* lastTable;
        // Deletes that return a count are converted to QFuture<void>, so one list can hold them
        // next to deleteMonth.
        std::function<QFuture<void>()> remove;
    };
    const Case cases[] = {
        {"month", "month_plans", [&] { return _months.deleteMonth(plan.id); }},
        {"paycheck", "paycheck_definitions",
         [&] { return QFuture<void>(_months.deletePaycheck(paycheckWithItems)); }},
        {"bill", "payment_rules",
         [&] { return QFuture<void>(_months.deleteBill(data.bills[0].id)); }},
    };
    const QList<qint64> before = rowsOfMonth(plan.id);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string table = testCase.lastTable;
        await(_db.run([table](SQLite::Database& c) {
            // ABORT undoes only the failing statement and leaves the transaction open, so the rows
            // removed earlier return only if the delete rolls back. A temporary trigger belongs to
            // the connection that created it and is not stored in the file, so it has to be
            // created on the connection that runs the deletes.
            c.exec(R"(CREATE TEMP TRIGGER "fail_last" BEFORE DELETE ON ")" + table +
                   R"(" BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;)");
        }));
        const auto error = failureAs<DatabaseError>(testCase.remove());
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(std::string(error->what()).find("disk trouble"), std::string::npos);
        // Dropped in each round, as the next case creates a trigger of the same name on another
        // table.
        await(_db.run([](SQLite::Database& c) { c.exec(R"(DROP TRIGGER "temp"."fail_last";)"); }));
        EXPECT_EQ(rowsOfMonth(plan.id), before);
        // The counts come straight from the tables. This compares contents, and also shows that
        // the DAO serves the unchanged month after a failed delete.
        EXPECT_EQ(await(_months.loadMonthData(plan.id)), data);
    }
}

TEST_F(MonthDaoTest, DeleteMonthRemovesEveryRowOfTheMonthInOneTransaction) {
    const auto doomed = await(_months.getOrCreateCurrentMonth());
    const auto kept = await(monthsAt(2025, 4).getOrCreateCurrentMonth());
    fillMonth(doomed.id);
    fillMonth(kept.id);
    MonthPlansCompanion cloned;
    // A link from the surviving plan to the deleted one must neither block the delete nor pull the
    // survivor along.
    cloned.clonedFromId = std::optional<qint64>(doomed.id);
    await(_months.updateMonthPlan(kept.id, cloned));
    const QList<qint64> keptRows = rowsOfMonth(kept.id);
    // Makes sure the kept month really has rows; otherwise the comparison after the delete could
    // match nothing with nothing.
    EXPECT_EQ(keptRows, (QList<qint64>{1, 2, 3, 1, 1, 2, 1}));

    StatementLog log;
    log.install(_db);
    await(_months.deleteMonth(doomed.id));
    log.remove(_db);
    // Items carry a paycheck id but no plan id, so the paychecks are read first and their items
    // deleted before they are. One statement clears the items of both paychecks, and the plan goes
    // last.
    EXPECT_EQ(
        log.entries(),
        (QStringList{u"BEGIN"_s, u"SELECT paycheck_definitions"_s, u"DELETE pay_period_items"_s,
                     u"DELETE paycheck_definitions"_s, u"DELETE bill_definitions"_s,
                     u"DELETE payment_rules"_s, u"DELETE payouts"_s, u"DELETE misc_items"_s,
                     u"DELETE month_plans"_s, u"COMMIT"_s}));
    EXPECT_EQ(rowsOfMonth(doomed.id), (QList<qint64>{0, 0, 0, 0, 0, 0, 0}));
    // Items left behind by deleted paychecks would count as 0 in rowsOfMonth. The whole table
    // shows them: only the kept month's three may remain.
    EXPECT_EQ(rowCount(_db, u"pay_period_items"_s), 3);
    EXPECT_EQ(rowsOfMonth(kept.id), keptRows);
    // The clone still names its deleted source.
    EXPECT_EQ(readBack(_db, u"month_plans"_s, kept.id, &readMonthPlan).clonedFromId,
              std::optional<qint64>(doomed.id));
}

TEST_F(MonthDaoTest, DeleteMonthWithoutPaychecksLeavesPayPeriodItemsAlone) {
    const auto plan = await(_months.getOrCreateCurrentMonth());
    const auto bill =
        await(_months.addBill(BillDefinitionsCompanion::insert(plan.id, u"Rent"_s, 1, 1000, 0)));
    addRule(plan.id, bill);
    await(_months.addMiscItem(plan.id, 0));
    await(_months.addPayout(plan.id, day(2025, 3, 1), 0, 0));

    StatementLog log;
    log.install(_db);
    await(_months.deleteMonth(plan.id));
    log.remove(_db);
    EXPECT_FALSE(log.entries().contains(u"DELETE pay_period_items"_s))
        << log.entries().join(u", ").toStdString();
    // The seven are the read of the paychecks and one delete each for paychecks, bills, rules,
    // payouts, misc items and the plan.
    EXPECT_EQ(log.entries().size(), 9);  // seven statements between BEGIN and COMMIT
    EXPECT_EQ(rowsOfMonth(plan.id), (QList<qint64>{0, 0, 0, 0, 0, 0, 0}));
}

// A statement that reads a whole table to find one month's rows makes every reload slower with
// each month the file keeps; every load and delete must find its rows through a key or an index.
TEST_F(MonthDaoTest, LoadsAndDeletesFindTheirRowsWithoutReadingWholeTables) {
    const auto plan = await(_months.getOrCreateCurrentMonth());
    fillMonth(plan.id);
    fillMonth(await(monthsAt(2025, 4).getOrCreateCurrentMonth()).id);
    const qint64 paycheckId = await(_months.loadMonthData(plan.id)).paychecks.first().paycheck.id;

    StatementLog log;
    log.install(_db);
    await(_months.loadMonthData(plan.id));
    {
        // The owner and the flag live only for this block, so the watch's owner is gone before the
        // deletes start.
        QObject owner;
        bool delivered = false;
        SettingsDao(_db).watchPaymentRules(plan.id, &owner,
                                           [&](const QList<PaymentRule>&) { delivered = true; });
        ASSERT_TRUE(spinUntil([&] { return delivered; }));
    }
    // Deletes the paycheck on its own first, so the statements of that path are logged too and not
    // just those of deleteMonth.
    await(_months.deletePaycheck(paycheckId));
    await(_months.deleteMonth(plan.id));
    log.remove(_db);

    QSet<QString> tablesUsed;
    for (const QString& entry : log.entries()) {
        if (entry != u"BEGIN"_s && entry != u"COMMIT"_s) {  // the deletes' transactions
            // Entries read like "DELETE payouts"; everything after the first space is the table.
            tablesUsed.insert(entry.section(u' ', 1));
        }
    }
    // Guards the check below: a table whose statements never reached the log would pass without
    // having been looked at.
    EXPECT_EQ(tablesUsed, (QSet<QString>{u"month_plans"_s, u"paycheck_definitions"_s,
                                         u"pay_period_items"_s, u"bill_definitions"_s,
                                         u"payment_rules"_s, u"payouts"_s, u"misc_items"_s}));

    // EXPLAIN QUERY PLAN describes a statement without running it. The logged deletes can
    // therefore be examined on a read-only connection, and their parameters need no values.
    FileInspector file(_db.filePath(), SQLite::OPEN_READONLY);
    for (const QString& sql : log.texts()) {
        SQLite::Statement queryPlan(file.db(), (u"EXPLAIN QUERY PLAN "_s + sql).toStdString());
        while (queryPlan.executeStep()) {
            // Column 3 holds the description of the step. SQLite starts it with SCAN when it walks
            // through a whole table or index, and with SEARCH when it goes to the rows through a
            // key or an index.
            const std::string step = queryPlan.getColumn(3).getString();
            EXPECT_FALSE(step.starts_with("SCAN ")) << sql.toStdString() << "\n  " << step;
        }
    }
}

}  // namespace
