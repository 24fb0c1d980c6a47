// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/month_start.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QTemporaryDir>

#include "database/app_database.h"
#include "database/dao_support.h"
#include "database/database_test_support.h"
#include "database/month_clone.h"
#include "database/month_dao.h"
#include "database/settings_dao.h"
#include "database/statements.h"
#include "database/tables.h"
#include "engine/carry_over.h"
#include "engine/month_totals.h"
#include "engine_test_util.h"
#include "support/test_support.h"

using namespace Qt::StringLiterals;

namespace {

// Runs cloneMonth against an SQLite file in a temporary directory and checks what the new month
// holds. A test fills a source month through the two DAOs, which share one database, clones it
// with a callback from engine::monthStartWith, then reads the result back through loadMonthData or
// plain SQL. GoogleTest builds a new fixture for each test, so rows, deleted settings and triggers
// don't reach the next one. Database calls are awaited, so a step's id is ready before the next
// step uses it; clones that are expected to fail go through failureOf instead.
class MonthClonerTest : public ::testing::Test {
protected:
    // Declaration order matters here: members are built from top to bottom, so the directory
    // exists before db takes a path in it, and they are destroyed in reverse, so the database goes
    // before its directory is removed.
    QTemporaryDir dir;
    AppDatabase db{dir.filePath(u"tally_nest.sqlite"_s)};
    MonthDao months{db};
    SettingsDao rules{db};

    // Takes the year before the month, while cloneMonth takes the month before the year. Both are
    // plain integers, so a swap compiles. The returned id is what the tests pass on as the clone
    // source.
    qint64 createPlan(qint64 year, qint64 month) { return insertPlan(db, year, month); }
    qint64 count(const char* table) { return rowCount(db, QString::fromLatin1(table)); }
};

TEST_F(MonthClonerTest, CopiesBillsRulesPaychecksAndRecurringItemsResettingMonthOnlyValues) {
    // January to February 2024 makes the 31st fall outside the target month, in a leap year. The
    // opening balance and buffer set below differ from the 0 and 30000 expected in the clone, so a
    // plain copy of either would be noticed.
    const qint64 source = createPlan(2024, 1);
    MonthPlansCompanion plan;
    plan.openingBalanceCents = 98765;
    plan.bufferAmountCents = 12345;
    plan.eatingOutBudgetCents = 4000;
    await(months.updateMonthPlan(source, plan));

    // The trailing arguments are due day 31, default amount 5000 and sort order 2, as the checks
    // on the copy show. The paid flag and the four override fields set below must be gone from the
    // clone, while subtitle, priority, flags, outstanding balance, balance type and payment mode
    // must survive, so they get values that can be told apart.
    BillDefinitionsCompanion bill =
        BillDefinitionsCompanion::insert(source, u"Card"_s, 31, 5000, 2);
    bill.subtitle = std::optional<QString>(u"Visa"_s);
    bill.amountOverrideCents = std::optional<qint64>(7000);
    bill.isPaid = true;
    bill.priority = 2;
    bill.isAutoPay = true;
    bill.isFreeform = true;
    bill.outstandingBalanceCents = std::optional<qint64>(250000);
    bill.nameOverride = std::optional<QString>(u"Card (Jan)"_s);
    bill.subtitleOverride = std::optional<QString>(u"Jan"_s);
    bill.dueDayOverride = std::optional<qint64>(5);
    bill.isOutside = true;
    bill.balanceType = std::optional<qint64>(2);
    bill.paymentMode = 1;
    const qint64 billId = await(months.addBill(bill));

    // After the bill id come math source 2, rule type 1 and sort order 7. The minimum stays unset
    // so that the clone can be checked for keeping null as null.
    PaymentRulesCompanion rule = PaymentRulesCompanion::insert(source, billId, 2, 1, 7);
    rule.multiplier = std::optional<double>(0.25);
    rule.additionCents = std::optional<qint64>(100);
    await(rules.addPaymentRule(rule));
    // A rule naming a bill of another month is not carried over.
    await(rules.addPaymentRule(PaymentRulesCompanion::insert(source, 9999, 0, 0, 8)));

    // The 31st has no counterpart in February 2024, so the copied paycheck is expected on the
    // 29th.
    const qint64 paycheckId =
        await(months.addPaycheck(source, engine_test::localDay(2024, 1, 31), 1));
    PaycheckDefinitionsCompanion paycheck;
    paycheck.amountCents = 250000;
    await(months.updatePaycheck(paycheckId, paycheck));
    // The item with sort order 1 is inserted before the one with 0, so insertion order and sort
    // order disagree, and the index-based checks on the clone pass only if the items come back by
    // sort order.
    for (const qint64 order : {1, 0}) {
        const qint64 itemId =
            await(months.addPayPeriodItem(paycheckId, engine_test::localDay(2024, 1, 20), order));
        PayPeriodItemsCompanion item;
        item.description = u"Item %1"_s.arg(order);
        item.amountCents = 1500;
        item.isPaid = true;
        item.comment = std::optional<QString>(u"note"_s);
        await(months.updatePayPeriodItem(itemId, item));
    }
    // Gives the source a payout, so that the empty payout lists expected in the clone prove it was
    // left out.
    await(months.addPayout(source, engine_test::localDay(2024, 1, 3), 0, 0));

    // A recurring item that is switched off: the clone is expected to keep its amount, comment and
    // date but to switch it on again.
    const qint64 recurring = await(months.addMiscItem(source, 0));
    MiscItemsCompanion misc;
    misc.isRecurring = true;
    misc.isEnabled = false;
    misc.amountCents = 1299;
    misc.comment = std::optional<QString>(u"gym"_s);
    misc.date = std::optional<QDateTime>(engine_test::localDay(2024, 1, 9));
    await(months.updateMiscItem(recurring, misc));
    await(months.addMiscItem(source, 1));  // one-time: stays behind

    // Without options the callback carries no balance over, which is why the opening balance is
    // expected to be 0.
    const qint64 cloned = await(cloneMonth(db, source, 2, 2024, engine::monthStartWith()));
    const MonthData data = await(months.loadMonthData(cloned));

    EXPECT_EQ(data.plan.year, 2024);
    EXPECT_EQ(data.plan.month, 2);
    EXPECT_EQ(data.plan.openingBalanceCents, 0);
    EXPECT_EQ(data.plan.bufferAmountCents, 30000);  // the settings' default, not the source's
    EXPECT_EQ(data.plan.eatingOutBudgetCents, 4000);
    EXPECT_EQ(data.plan.clonedFromId, source);

    // ASSERT rather than EXPECT, because first() on an empty list would be invalid. The same holds
    // for the size checks before the indexed reads below.
    ASSERT_EQ(data.bills.size(), 1);
    const BillDefinition& copy = data.bills.first();
    EXPECT_NE(copy.id, billId);
    EXPECT_EQ(copy.monthPlanId, cloned);
    EXPECT_EQ(copy.name, u"Card"_s);
    EXPECT_EQ(copy.subtitle, u"Visa"_s);
    EXPECT_EQ(copy.dueDay, 31);
    EXPECT_EQ(copy.defaultAmountCents, 5000);
    EXPECT_EQ(copy.amountOverrideCents, std::nullopt);
    EXPECT_EQ(copy.priority, 2);
    EXPECT_TRUE(copy.isAutoPay);
    EXPECT_TRUE(copy.isFreeform);
    EXPECT_EQ(copy.outstandingBalanceCents, 250000);
    EXPECT_FALSE(copy.isPaid);
    EXPECT_EQ(copy.nameOverride, std::nullopt);
    EXPECT_EQ(copy.subtitleOverride, std::nullopt);
    EXPECT_EQ(copy.dueDayOverride, std::nullopt);
    EXPECT_TRUE(copy.isOutside);
    EXPECT_EQ(copy.balanceType, 2);
    EXPECT_EQ(copy.paymentMode, 1);
    EXPECT_EQ(copy.sortOrder, 2);

    // Reads the rules straight from their table. The lambda captures the id by value, so it
    // doesn't depend on a local variable while the query runs.
    const QList<PaymentRule> copiedRules = await(db.run([cloned](SQLite::Database& c) {
        return dao_support::selectRows(
            c, R"(SELECT * FROM "payment_rules" WHERE "month_plan_id" = ?;)", {cloned},
            &readPaymentRule);
    }));
    // The source had two rules; the one naming bill 9999 must be missing. The survivor has to
    // point at the copied bill, not at the source's.
    ASSERT_EQ(copiedRules.size(), 1);
    EXPECT_EQ(copiedRules[0].billDefinitionId, copy.id);
    EXPECT_EQ(copiedRules[0].mathSource, 2);
    EXPECT_EQ(copiedRules[0].ruleType, 1);
    EXPECT_EQ(copiedRules[0].multiplier, 0.25);
    EXPECT_EQ(copiedRules[0].additionCents, 100);
    EXPECT_EQ(copiedRules[0].minimumAmountCents, std::nullopt);
    EXPECT_EQ(copiedRules[0].sortOrder, 7);

    ASSERT_EQ(data.paychecks.size(), 1);
    const PaycheckWithItems& period = data.paychecks.first();
    EXPECT_EQ(period.paycheck.date, engine_test::localDay(2024, 2, 29));
    EXPECT_EQ(period.paycheck.amountCents, 250000);
    EXPECT_EQ(period.paycheck.sequence, 1);
    ASSERT_EQ(period.items.size(), 2);
    for (qsizetype i = 0; i < period.items.size(); ++i) {
        const PayPeriodItem& item = period.items[i];
        EXPECT_EQ(item.description, u"Item %1"_s.arg(i));
        EXPECT_EQ(item.sortOrder, i);
        EXPECT_EQ(item.amountCents, 0);
        EXPECT_FALSE(item.isPaid);
        EXPECT_EQ(item.comment, std::nullopt);
        // Both items were dated 20 January, yet they take the new paycheck's date, 29 February,
        // and not 20 February.
        EXPECT_EQ(item.date, engine_test::localDay(2024, 2, 29));
    }

    EXPECT_TRUE(data.importantPayouts.isEmpty());
    EXPECT_TRUE(data.notablePayouts.isEmpty());
    ASSERT_EQ(data.miscItems.size(), 1);
    EXPECT_TRUE(data.miscItems[0].isRecurring);
    EXPECT_TRUE(data.miscItems[0].isEnabled);
    EXPECT_EQ(data.miscItems[0].amountCents, 1299);
    EXPECT_EQ(data.miscItems[0].comment, u"gym"_s);
    // Unlike paycheck dates, the misc item's date is not moved: 9 January stays 9 January in the
    // February plan.
    EXPECT_EQ(data.miscItems[0].date, engine_test::localDay(2024, 1, 9));
}

TEST_F(MonthClonerTest, EachRuleFollowsItsOwnBill) {
    const qint64 source = createPlan(2025, 5);
    // Bills copied in the order card, rent; rules in the order rent, card: a mapping by id
    // offset, by position or by order would pair a rule with the other bill.
    const qint64 rent =
        await(months.addBill(BillDefinitionsCompanion::insert(source, u"Rent"_s, 1, 100000, 1)));
    const qint64 card =
        await(months.addBill(BillDefinitionsCompanion::insert(source, u"Card"_s, 20, 5000, 0)));
    // The math source tells the two rules apart after the clone: 1 marks the card's rule and 2 the
    // rent's. The last argument, the sort order, puts the rent's rule first although it is
    // inserted second.
    await(rules.addPaymentRule(PaymentRulesCompanion::insert(source, card, 1, 0, 1)));
    await(rules.addPaymentRule(PaymentRulesCompanion::insert(source, rent, 2, 1, 0)));

    const qint64 cloned = await(cloneMonth(db, source, 6, 2025, engine::monthStartWith()));
    const MonthData data = await(months.loadMonthData(cloned));
    // The copied bills have new ids, so their names, which differ, are the link between a source
    // bill and its copy.
    QHash<QString, qint64> newBillIds;
    for (const BillDefinition& bill : data.bills) {
        newBillIds.insert(bill.name, bill.id);
    }
    ASSERT_EQ(newBillIds.size(), 2);
    const QList<PaymentRule> copied = await(db.run([cloned](SQLite::Database& c) {
        return dao_support::selectRows(
            c, R"(SELECT * FROM "payment_rules" WHERE "month_plan_id" = ? ORDER BY "sort_order";)",
            {cloned}, &readPaymentRule);
    }));
    ASSERT_EQ(copied.size(), 2);
    EXPECT_EQ(copied[0].billDefinitionId, newBillIds.value(u"Rent"_s));
    EXPECT_EQ(copied[0].mathSource, 2);
    EXPECT_EQ(copied[1].billDefinitionId, newBillIds.value(u"Card"_s));
    EXPECT_EQ(copied[1].mathSource, 1);
}

TEST_F(MonthClonerTest, TheNewBufferComesFromTheSettingsRow) {
    const qint64 source = createPlan(2025, 1);
    MonthPlansCompanion plan;
    plan.bufferAmountCents = 30000;  // the schema default, so it cannot pass for the setting
    await(months.updateMonthPlan(source, plan));
    // Changes the settings row with SQL. The clone must then give 45600, where both the source
    // plan and the schema default hold 30000.
    await(db.run([](SQLite::Database& c) {
        c.exec(R"(UPDATE "app_settings" SET "default_buffer_cents" = 45600 WHERE "id" = 1;)");
    }));
    const qint64 february = await(cloneMonth(db, source, 2, 2025, engine::monthStartWith()));
    EXPECT_EQ(await(months.loadMonthData(february)).plan.bufferAmountCents, 45600);

    // Without the settings row there is no buffer to give: the clone fails and leaves nothing.
    await(db.run(
        [](SQLite::Database& c) { c.exec(R"(DELETE FROM "app_settings" WHERE "id" = 1;)"); }));
    // Counted after the successful February clone, so that only the failing March clone lies
    // between the two counts.
    const qint64 plansBefore = count("month_plans");
    EXPECT_NE(failureOf(cloneMonth(db, source, 3, 2025, engine::monthStartWith())), nullptr);
    EXPECT_EQ(count("month_plans"), plansBefore);
    EXPECT_FALSE(await(months.getMonth(2025, 3)).has_value());
}

TEST_F(MonthClonerTest, PaycheckDaysAreClampedToTheTargetMonth) {
    // February ends on the 29th in 2024 but on the 28th in 2023, and also in 2100, a century year
    // not divisible by 400. Days that exist in the target month, such as the 15th and the 7th,
    // must stay as they are.
    const struct {
        int sourceDay;
        qint64 targetYear, targetMonth;
        int expectedDay;
    } cases[] = {
        {31, 2024, 2, 29}, {31, 2023, 2, 28}, {31, 2025, 4, 30}, {15, 2025, 4, 15},
        {30, 2100, 2, 28}, {7, 2025, 9, 7}};  // Santiago's clocks jump at midnight that day
    for (const engine_test::ZoneCase& zone : engine_test::testZones) {
        // The guard lives for one pass of the outer loop, so source dates, clone and expected
        // dates are all handled under the same time zone.
        const TimeZoneGuard guard(zone.zone);
        for (const auto& c : cases) {
            // Adding 1000 gives source years from 3023 to 3100, which can't collide with a target
            // year. The paycheck itself is dated January 2024; the expected date depends on its
            // day number alone.
            const qint64 source = createPlan(1000 + c.targetYear, 1);  // any other month will do
            await(months.addPaycheck(source, engine_test::localDay(2024, 1, c.sourceDay), 1));
            const qint64 cloned = await(
                cloneMonth(db, source, c.targetMonth, c.targetYear, engine::monthStartWith()));
            const MonthData data = await(months.loadMonthData(cloned));
            ASSERT_EQ(data.paychecks.size(), 1);
            EXPECT_EQ(data.paychecks[0].paycheck.date,
                      engine_test::localDay(static_cast<int>(c.targetYear),
                                            static_cast<int>(c.targetMonth), c.expectedDay))
                << zone.zone << " " << c.targetYear << "-" << c.targetMonth;
            // Both months must go before the next case: April 2025 is a target twice and the list
            // repeats for each zone, and cloning onto an existing month fails.
            await(months.deleteMonth(cloned));
            await(months.deleteMonth(source));
        }
    }
}

// The new month opens with what the source month really leaves: its net balance, with the
// eating-out budget and the enabled misc items taken off the ledger's remaining balance.
TEST_F(MonthClonerTest, TheCarriedOpeningBalanceIsTheSourceMonthsNetBalance) {
    // December into January, so the clone also crosses a year boundary.
    const qint64 source = createPlan(2026, 12);
    MonthPlansCompanion plan;
    plan.openingBalanceCents = 100000;
    plan.eatingOutBudgetCents = 20000;
    await(months.updateMonthPlan(source, plan));
    const qint64 paycheck =
        await(months.addPaycheck(source, engine_test::localDay(2026, 12, 1), 1));
    await(months.updatePaycheck(paycheck, {.amountCents = 200000}));
    await(months.addBill(BillDefinitionsCompanion::insert(source, u"Rent"_s, 3, 50000, 0)));
    const qint64 misc = await(months.addMiscItem(source, 0));
    await(months.updateMiscItem(misc, {.amountCents = 3500, .isEnabled = true}));
    const qint64 disabled = await(months.addMiscItem(source, 1));
    await(months.updateMiscItem(disabled, {.amountCents = 99900, .isEnabled = false}));

    const engine::ComputedMonth sourceMonth =
        engine::assembleMonth(await(months.loadMonthData(source)), {});
    const qint64 net = engine::netOfSpending(sourceMonth.balance.remainingCents, sourceMonth.data);
    // 100000 opening plus 200000 income minus the 50000 rent gives 250000. Net takes off the 20000
    // eating-out budget and the enabled 3500, leaving 226500; the disabled 99900 must not count.
    ASSERT_EQ(sourceMonth.balance.remainingCents, 250000);
    ASSERT_EQ(net, 250000 - 20000 - 3500);
    // The carry-over read from the database must agree with the net balance computed here from the
    // loaded month.
    EXPECT_EQ(await(loadFromCloneSource(db, source, &engine::carryOverOf)).netBalanceCents, net);

    // startWithRemaining is what asks for the carry; the same call without it opens the month at
    // 0.
    const qint64 cloned = await(cloneMonth(
        db, source, 1, 2027, engine::monthStartWith(CloneOptions{.startWithRemaining = true})));
    EXPECT_EQ(await(months.loadMonthData(cloned)).plan.openingBalanceCents, net);
}

TEST_F(MonthClonerTest, AnEmptyMonthClonesToItsPlanAlone) {
    const qint64 source = createPlan(2025, 12);
    const qint64 cloned = await(cloneMonth(db, source, 1, 2026, engine::monthStartWith()));
    const MonthData data = await(months.loadMonthData(cloned));
    EXPECT_EQ(data.plan.year, 2026);
    EXPECT_EQ(data.plan.month, 1);
    EXPECT_TRUE(data.paychecks.isEmpty());
    EXPECT_TRUE(data.bills.isEmpty());
    EXPECT_TRUE(data.miscItems.isEmpty());
    // Counts the whole table, which is enough here because the source had no rules either.
    EXPECT_EQ(count("payment_rules"), 0);
}

TEST_F(MonthClonerTest, AFailedCloneLeavesNoTrace) {
    const qint64 source = createPlan(2025, 3);
    await(months.addBill(BillDefinitionsCompanion::insert(source, u"Rent"_s, 1, 100000, 0)));
    const qint64 paycheck = await(months.addPaycheck(source, engine_test::localDay(2025, 3, 1), 1));
    // This item must exist before the trigger below is created, since the trigger would refuse it
    // too. It is also what makes the June clone reach the failing insert.
    await(months.addPayPeriodItem(paycheck, engine_test::localDay(2025, 3, 1), 0));
    const qint64 existing = createPlan(2025, 4);
    const char* tablesToCount[] = {"month_plans",          "bill_definitions", "payment_rules",
                                   "paycheck_definitions", "pay_period_items", "misc_items"};
    // Baseline taken after the April plan was added, so a later difference can come only from the
    // failed clones.
    QList<qint64> before;
    for (const char* table : tablesToCount) {
        before.append(count(table));
    }

    // The target month exists; the source month does not; the target is no month.
    EXPECT_NE(failureOf(cloneMonth(db, source, 4, 2025, engine::monthStartWith())), nullptr);
    EXPECT_NE(failureOf(cloneMonth(db, 424242, 5, 2025, engine::monthStartWith())), nullptr);
    EXPECT_NE(failureOf(cloneMonth(db, source, 13, 2025, engine::monthStartWith())), nullptr);
    // A storage failure late in the clone, after the plan, bills and paychecks were written.
    await(db.run([](SQLite::Database& c) {
        // RAISE(ABORT) undoes just the failing statement and leaves an open transaction open, so
        // the plan, bill and paycheck rows written earlier disappear only if the clone itself
        // rolls back.
        c.exec(R"(CREATE TRIGGER "fail_items" BEFORE INSERT ON "pay_period_items"
                  BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;)");
    }));
    EXPECT_NE(failureOf(cloneMonth(db, source, 6, 2025, engine::monthStartWith())), nullptr);

    for (qsizetype i = 0; i < before.size(); ++i) {
        EXPECT_EQ(count(tablesToCount[i]), before[i]) << tablesToCount[i];
    }
    // The April plan must still be the same row, not one replaced by the refused clone.
    EXPECT_EQ(await(months.getMonth(2025, 4))->id, existing);
}

}  // namespace
