// SPDX-License-Identifier: GPL-3.0-or-later
// How the dashboard keeps the shown month current: how often it loads, what it recomputes from
// the watched rules, what it shows as the net balance, where an open edit lands, and what a
// failed month operation leaves on screen.

#include <QLineEdit>
#include <QTest>

#include "dashboard_fixture.h"
#include "database/settings_dao.h"
#include "money/money_format.h"
#include "ui/common/cells/inline_edit_cell.h"

using namespace Qt::StringLiterals;

namespace {

using DashboardReloadTest = DashboardTest;

// Every load of a month reads its misc items once; nothing else the dashboard does at start-up
// or on a switch reads them.
qsizetype monthLoads(StatementLog& log) {
    return log.entries().count(u"SELECT misc_items"_s);
}

TEST_F(DashboardReloadTest, StartUpAndASwitchEachLoadTheMonthOnce) {
    const qint64 january = createPlan(2026, 1);
    const qint64 february = createPlan(2026, 2);
    const struct {
        const char* name;
        std::optional<qint64> saved;
    } starts[] = {{"saved month", february}, {"month of today, created", std::nullopt}};
    for (const auto& c : starts) {
        SCOPED_TRACE(c.name);
        screen.reset();
        if (c.saved) {
            prefs.setValue(u"selectedMonthId"_s, *c.saved);
        } else {
            prefs.remove(u"selectedMonthId"_s);
        }
        StatementLog log;
        log.install(*db);
        start();
        // Time for a second load to arrive if one were started.
        QTest::qWait(150);
        EXPECT_EQ(monthLoads(log), 1) << log.entries().join(u", "_s).toStdString();

        log.remove(*db);
        StatementLog switchLog;
        switchLog.install(*db);
        screen->switchMonth(january);
        ASSERT_TRUE(showsMonth(january));
        QTest::qWait(150);
        EXPECT_EQ(monthLoads(switchLog), 1) << switchLog.entries().join(u", "_s).toStdString();
        switchLog.remove(*db);
    }
}

TEST_F(DashboardReloadTest, TheShownMonthsRulesAreWatchedAndRecomputeIt) {
    const qint64 january = createPlan(2026, 1);
    const qint64 february = createPlan(2026, 2);
    const auto addBill = [&](qint64 month) {
        return await(months.addBill(BillDefinitionsCompanion::insert(month, u"Card"_s, 1, 100, 0)));
    };
    const qint64 januaryBill = addBill(january);
    const qint64 februaryBill = addBill(february);
    SettingsDao rules(*db);
    const auto addRule = [&](qint64 month, qint64 bill) {
        PaymentRulesCompanion rule = PaymentRulesCompanion::insert(month, bill, 0, 0, 0);
        rule.minimumAmountCents = std::optional<qint64>(2500);
        return await(rules.addPaymentRule(rule));
    };
    const auto ruledBills = [&] { return screen->computed()->solverResult.configuredTypes.keys(); };
    prefs.setValue(u"selectedMonthId"_s, january);
    start();
    EXPECT_TRUE(ruledBills().empty());

    // A rule of the shown month recomputes it, without loading it again.
    StatementLog log;
    log.install(*db);
    addRule(january, januaryBill);
    ASSERT_TRUE(spinUntil([&] { return ruledBills() == std::vector<qint64>{januaryBill}; }));
    QTest::qWait(100);
    EXPECT_EQ(monthLoads(log), 0);
    log.remove(*db);

    // After a switch the new month's rules count, and only theirs.
    screen->switchMonth(february);
    ASSERT_TRUE(showsMonth(february));
    EXPECT_TRUE(ruledBills().empty());
    addRule(january, januaryBill);
    QTest::qWait(100);
    EXPECT_TRUE(ruledBills().empty());
    addRule(february, februaryBill);
    EXPECT_TRUE(spinUntil([&] { return ruledBills() == std::vector<qint64>{februaryBill}; }));
}

TEST_F(DashboardReloadTest, TheNetBalanceLeavesOutEatingOutAndTheEnabledMiscItems) {
    const qint64 march = createPlan(2026, 3);
    MonthPlansCompanion plan;
    plan.openingBalanceCents = 100000;
    plan.eatingOutBudgetCents = 20000;
    await(months.updateMonthPlan(march, plan));
    const auto addMisc = [&](qint64 cents, bool enabled) {
        const qint64 id = await(months.addMiscItem(march, 0));
        MiscItemsCompanion item;
        item.amountCents = cents;
        item.isEnabled = enabled;
        await(months.updateMiscItem(id, item));
    };
    addMisc(5000, true);
    addMisc(7000, false);
    addMisc(1500, true);
    prefs.setValue(u"selectedMonthId"_s, march);
    start();

    EXPECT_EQ(screen->computed()->balance.remainingCents, 100000);
    EXPECT_EQ(screen->netBalanceCents(), 100000 - 20000 - 5000 - 1500);
    EXPECT_EQ(text(u"netBalance"_s), money::formatCents(73500));
}

TEST_F(DashboardReloadTest, AnOpenBufferCellSavesToTheMonthItWasOpenedOn) {
    const struct {
        const char* name;
        qint64 year;
        qint64 otherBuffer;  // 0 hides the chip on the other month, which ends the edit
    } cases[] = {{"the cell stays on screen", 2040, 50000}, {"the cell is hidden", 2041, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        const qint64 shown = createPlan(c.year, 1);
        const qint64 other = createPlan(c.year, 2);
        MonthPlansCompanion buffer;
        buffer.bufferAmountCents = c.otherBuffer;
        await(months.updateMonthPlan(other, buffer));
        prefs.setValue(u"selectedMonthId"_s, shown);
        start();
        screen->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));

        auto* cell = find<InlineEditCell>(u"bufferAmount"_s);
        QTest::mouseClick(cell, Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return cell->editor()->hasFocus(); }));
        QTest::keyClicks(cell->editor(), u"123"_s);

        screen->switchMonth(other);
        ASSERT_TRUE(showsMonth(other));
        if (cell->isEditing()) {
            QTest::keyClick(cell->editor(), Qt::Key_Return);
        }
        EXPECT_TRUE(spinUntil(
            [&] { return await(months.loadMonthData(shown)).plan.bufferAmountCents == 12300; }));
        QTest::qWait(50);
        EXPECT_EQ(await(months.loadMonthData(other)).plan.bufferAmountCents, c.otherBuffer);
        EXPECT_EQ(screen->currentMonthId(), other);
    }
}

// The save of a cell still open when the screen goes calls back into the screen; it must find
// the screen whole (the sanitizer build sees a call into a half-destroyed one).
TEST_F(DashboardReloadTest, ACellStillOpenWhenTheScreenGoesIsSaved) {
    const qint64 shown = createPlan(2026, 3);
    start();
    auto* cell = find<InlineEditCell>(u"bufferAmount"_s);
    ASSERT_TRUE(type(cell, u"456"_s));
    screen.reset();
    EXPECT_TRUE(spinUntil(
        [&] { return await(months.loadMonthData(shown)).plan.bufferAmountCents == 45600; }));
}

TEST_F(DashboardReloadTest, AFailedCloneStaysOnTheShownMonthAndReloadsIt) {
    const qint64 december = createPlan(2026, 12);
    prefs.setValue(u"selectedMonthId"_s, december);
    start();
    const MonthListEntry source = shownEntry();
    int shown = 0;
    QObject::connect(screen.get(), &DashboardScreen::monthShown, screen.get(), [&] { ++shown; });
    qint64 january = 0;
    {
        // January appears between the dashboard's look-up and its clone, which then fails.
        WorkerGate gate(*db);
        screen->cloneToNextMonth(source);
        QFuture<qint64> insert = db->run([](SQLite::Database& c) {
            return insertRow(c, tables::monthPlans, MonthPlansCompanion::insert(2027, 1));
        });
        gate.release();
        january = await(insert);
    }
    ASSERT_TRUE(spinUntil([&] { return shown > 0; }));
    QTest::qWait(100);
    EXPECT_EQ(screen->currentMonthId(), december);
    EXPECT_EQ(screen->computed()->data.plan.id, december);
    EXPECT_EQ(await(months.loadMonthData(january)).plan.clonedFromId, std::nullopt);
}

TEST_F(DashboardReloadTest, AFailedDeleteStaysOnTheWholeMonthAndReloadsIt) {
    createPlan(2026, 4);
    const qint64 may = createPlan(2026, 5);
    await(months.addBill(BillDefinitionsCompanion::insert(may, u"Rent"_s, 1, 100000, 0)));
    // The plan refuses to go once its bills are deleted; the whole delete is undone.
    await(db->run([](SQLite::Database& c) {
        c.exec(R"(CREATE TRIGGER keep_plans BEFORE DELETE ON month_plans
                  BEGIN SELECT RAISE(ABORT, 'kept'); END;)");
    }));
    prefs.setValue(u"selectedMonthId"_s, may);
    start();
    int shown = 0;
    QObject::connect(screen.get(), &DashboardScreen::monthShown, screen.get(), [&] { ++shown; });

    screen->deleteMonth(may);
    ASSERT_TRUE(spinUntil([&] { return shown > 0; }));
    QTest::qWait(100);
    EXPECT_EQ(screen->currentMonthId(), may);
    EXPECT_EQ(screen->computed()->data.plan.id, may);
    EXPECT_EQ(screen->computed()->data.bills.size(), 1);
    EXPECT_TRUE(await(months.getMonth(2026, 5)).has_value());
}

}  // namespace
