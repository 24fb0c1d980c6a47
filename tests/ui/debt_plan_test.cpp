// SPDX-License-Identifier: GPL-3.0-or-later
// The debt plan as the user meets it: the outstanding block saying when the debts are gone,
// the plan opened by its shortcut and from the outstanding balances, the rate cell there, and
// "Use this order" writing the rules' new order.

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <cstdio>

#include "dashboard_base_fixture.h"
#include "database/month_data_reader.h"
#include "database/rule_codes.h"
#include "ui/common/cells/rate_cell.h"
#include "ui/debt_plan/debt_plan_chart.h"
#include "ui/debt_plan/debt_plan_dialog.h"
#include "ui/debt_plan/debt_table.h"
#include "ui/debt_plan/order_summary.h"
#include "ui/top_bar/outstanding_overlay.h"

using namespace Qt::StringLiterals;

namespace {

class DebtPlanTest : public SeededMonthFixture {
protected:
    qint64 addDebt(const QString& name, qint64 dueDay, qint64 paymentCents, qint64 balanceCents,
                   std::optional<qint64> rate, std::optional<qint64> month = std::nullopt) {
        auto bill = BillDefinitionsCompanion::insert(month.value_or(planId), name, dueDay,
                                                     paymentCents, dueDay);
        bill.outstandingBalanceCents = std::optional<qint64>(balanceCents);
        bill.interestRateBasisPoints = rate;
        return await(months.addBill(bill));
    }

    // Three debts paid their fixed amounts from March 2026:
    //   Store $50.00 at no rate, paying $50.00: gone in March.
    //   Loan $200.00 at 12 %: March adds $2.00, pays $200.00, leaves $2.00; April adds 2 cents
    //   (1 % of 200 cents) and pays the $2.02 left: gone in April.
    //   Card $300.00 at no rate, paying $100.00: $200.00, $100.00, then gone in May.
    // Debt-free in May 2026.
    void seedThreeDebts() {
        store = addDebt(u"Store"_s, 3, 5000, 5000, std::nullopt);
        loan = addDebt(u"Loan"_s, 5, 20000, 20000, 1200);
        card = addDebt(u"Card"_s, 10, 10000, 30000, std::nullopt);
    }

    OutstandingOverlay* openOverlay() {
        QTest::mouseClick(find<QWidget>(u"outstandingBlock"_s), Qt::LeftButton);
        OutstandingOverlay* overlay = nullptr;
        spinUntil([&] {
            overlay = screen->findChild<OutstandingOverlay*>();
            return overlay != nullptr && overlay->isVisible();
        });
        return overlay;
    }

    DebtPlanDialog* shownDialog() {
        spinUntil([&] {
            return screen->debtPlanDialog() != nullptr && screen->debtPlanDialog()->isVisible();
        });
        return screen->debtPlanDialog();
    }

    // A remaining-balance rule on the income.
    qint64 addRemainingBalanceRule(qint64 bill, qint64 sortOrder,
                                   std::optional<qint64> month = std::nullopt) {
        return await(settingsDao.addPaymentRule(PaymentRulesCompanion::insert(
            month.value_or(planId), bill, 0, ruleTypeCode(RuleType::remainingBalance), sortOrder)));
    }

    QList<qint64> ruleOrder(qint64 month) {
        QList<qint64> ids;
        for (const PaymentRule& rule : await(
                 db->run([month](SQLite::Database& c) { return selectPaymentRules(c, month); }))) {
            ids.append(rule.id);
        }
        return ids;
    }

    qint64 store = 0, loan = 0, card = 0;
};

TEST_F(DebtPlanTest, TheOutstandingBlockSaysWhenTheDebtsAreGone) {
    seedThreeDebts();
    start();
    QWidget* block = find<QWidget>(u"outstandingBlock"_s);
    EXPECT_EQ(block->toolTip(), u"debt-free in May 2026 as planned"_s);
    EXPECT_EQ(block->accessibleDescription(), u"debt-free in May 2026 as planned"_s);
}

TEST_F(DebtPlanTest, TheShortcutOpensThePlanWithItsTableOrdersAndChart) {
    seedThreeDebts();
    start();
    QTest::keyClick(screen.get(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    DebtPlanDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);

    DebtTable* table = dialog->table();
    ASSERT_EQ(table->rowCount(), 3);
    // Bills come by due day: Store, Loan, Card.
    const QStringList loanRow = {table->item(1, 0)->text(), table->item(1, 1)->text(),
                                 table->item(1, 2)->text(), table->item(1, 3)->text(),
                                 table->item(1, 4)->text(), table->item(1, 5)->text()};
    // The rate is drawn by its cell; the table's item gives it to screen readers.
    EXPECT_EQ(loanRow, (QStringList{u"Loan"_s, u"$200.00"_s, u""_s, u"$200.00"_s, u"Apr 2026"_s,
                                    u"$2.02"_s}));
    EXPECT_EQ(table->rateCell(1)->displayText(), u"12%"_s);
    EXPECT_EQ(table->item(1, 2)->data(Qt::AccessibleTextRole).toString(), u"12%"_s);
    EXPECT_EQ(table->item(2, 4)->text(), u"May 2026"_s);
    EXPECT_EQ(table->item(0, 2)->data(Qt::AccessibleTextRole).toString(), u"no rate"_s);
    EXPECT_EQ(table->rateCell(0)->displayText(), u"add rate"_s);

    // The shared orders roll the store's and the loan's money on to the card in April.
    EXPECT_EQ(accessibleName(dialog->chart()),
              u"Total owed month by month. Debt-free: as planned May 2026, snowball Apr 2026, "
              "avalanche Apr 2026."_s);
    OrderSummary* planned = dialog->summary(engine::DebtOrder::asPlanned);
    EXPECT_EQ(planned->findChild<QLabel*>(u"debtFreeMonth"_s)->text(), u"Debt-free in May 2026"_s);
    EXPECT_EQ(planned->useButton(), nullptr);
    OrderSummary* avalanche = dialog->summary(engine::DebtOrder::avalanche);
    ASSERT_NE(avalanche->useButton(), nullptr);
    EXPECT_EQ(accessibleName(avalanche->useButton()), u"Use the avalanche order"_s);
    EXPECT_EQ(avalanche->findChild<QLabel*>(u"difference"_s)->text(),
              u"avalanche: 1 month sooner, the same interest"_s);
    EXPECT_TRUE(avalanche->accessibleDescription().contains(u"1 month sooner"_s));

    // The plan follows the month: a new rate shows without reopening it.
    BillDefinitionsCompanion rate;
    rate.interestRateBasisPoints = std::optional<qint64>(2400);
    await(months.updateBill(card, rate));
    screen->refresh();
    EXPECT_TRUE(spinUntil([&] { return table->rateCell(2)->displayText() == u"24%"_s; }));
}

TEST_F(DebtPlanTest, TheOutstandingBalancesOpenThePlan) {
    seedThreeDebts();
    start();
    OutstandingOverlay* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    auto* open = overlay->findChild<QPushButton*>(u"openDebtPlan"_s);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(accessibleName(open), u"Open the debt plan"_s);
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_NE(shownDialog(), nullptr);
}

// Tab into the table and the arrows: the first Down or Up reads the first debt, as a reader
// expects; the view's own first cell, made current on the focus unread, is not skipped.
TEST_F(DebtPlanTest, TheFirstArrowInTheTableReachesTheFirstDebt) {
    seedThreeDebts();
    start();
    QTest::keyClick(screen.get(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    DebtPlanDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    DebtTable* table = dialog->table();

    const struct {
        const char* name;
        QList<Qt::Key> keys;
        int row;
    } routes[] = {
        {"Down", {Qt::Key_Down}, 0},
        {"Up", {Qt::Key_Up}, 0},
        {"Down, Down", {Qt::Key_Down, Qt::Key_Down}, 1},
    };
    for (const auto& route : routes) {
        // Each route starts as a Tab into a table nobody has moved in.
        table->clearFocus();
        table->selectionModel()->clear();
        table->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(table->hasFocus()) << route.name;
        for (Qt::Key key : route.keys) {
            QTest::keyClick(table, key);
        }
        EXPECT_EQ(table->currentIndex().row(), route.row) << route.name;
        EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1) << route.name;
        EXPECT_TRUE(table->selectionModel()->isRowSelected(route.row)) << route.name;
    }
}

// The rate is edited where the balance is: in the outstanding balances and in the plan's table,
// by one cell that behaves the same in both.
enum class RatePlace { outstandingBalances, debtPlan };

class RateCellTest : public DebtPlanTest, public testing::WithParamInterface<RatePlace> {
protected:
    // The card's rate cell in the place under test.
    InlineEditCell* cardRate() {
        if (GetParam() == RatePlace::outstandingBalances) {
            OutstandingOverlay* overlay = openOverlay();
            if (overlay == nullptr) {
                return nullptr;
            }
            for (auto* cell : overlay->findChildren<InlineEditCell*>(u"outstandingRate"_s)) {
                if (cell->accessibleName() == u"Rate, Card"_s) {
                    return cell;
                }
            }
            return nullptr;
        }
        screen->openDebtPlan();
        DebtPlanDialog* dialog = shownDialog();
        // Bills come by due day: Store, Loan, Card.
        return dialog == nullptr ? nullptr : dialog->table()->rateCell(2);
    }

    std::optional<qint64> storedRate() {
        for (const BillDefinition& bill : stored().bills) {
            if (bill.id == card) {
                return bill.interestRateBasisPoints;
            }
        }
        return std::optional<qint64>(-1);
    }
};

TEST_P(RateCellTest, RefusesWhatIsNoRateAndWritesWhatIsInOneStep) {
    seedThreeDebts();
    start();
    InlineEditCell* rate = cardRate();
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(accessibleName(rate), u"Rate, Card"_s);
    EXPECT_EQ(rate->displayText(), u"add rate"_s);
    int writes = 0;
    QObject::connect(db.get(), &AppDatabase::changeRecorded, rate, [&writes] { ++writes; });

    for (const QString& refused : {u"-5"_s, u"19,99"_s, u"19.999"_s, u"lots"_s}) {
        SCOPED_TRACE(refused.toStdString());
        ASSERT_TRUE(enter(rate, refused));
        EXPECT_TRUE(rate->isEditing());
        EXPECT_TRUE(rate->hasError());
        EXPECT_EQ(rate->outlineColor(), QColor::fromRgba(theme::alertRed));
        ASSERT_NE(rate->refusalLine(), nullptr);
        EXPECT_EQ(rate->refusalLine()->text(), u"Type a yearly rate such as 19.99%, up to 1000%"_s);
        QTest::keyClick(rate->editor(), Qt::Key_Escape);
    }
    EXPECT_EQ(storedRate(), std::nullopt);
    EXPECT_EQ(writes, 0);

    ASSERT_TRUE(enter(rate, u"19.99%"_s));
    EXPECT_TRUE(spinUntil([&] { return storedRate() == std::optional<qint64>(1999); }));
    EXPECT_EQ(rate->displayText(), u"19.99%"_s);
    // One write of the bill: one step to undo.
    EXPECT_TRUE(spinUntil([&] { return writes == 1; }));
    ASSERT_TRUE(enter(rate, u""_s));
    EXPECT_TRUE(spinUntil([&] { return storedRate() == std::nullopt; }));
    EXPECT_TRUE(spinUntil([&] { return writes == 2; }));
}

INSTANTIATE_TEST_SUITE_P(Places, RateCellTest,
                         testing::Values(RatePlace::outstandingBalances, RatePlace::debtPlan),
                         [](const testing::TestParamInfo<RatePlace>& info) {
                             return info.param == RatePlace::outstandingBalances
                                        ? std::string("OutstandingBalances")
                                        : std::string("DebtPlan");
                         });

TEST_F(DebtPlanTest, ARateTypedInThePlanMovesThePlanAndKeepsItsCell) {
    seedThreeDebts();
    start();
    screen->openDebtPlan();
    DebtPlanDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    DebtTable* table = dialog->table();
    RateCell* cardRate = table->rateCell(2);
    ASSERT_NE(cardRate, nullptr);
    EXPECT_EQ(table->item(2, 5)->text(), u"$0.00"_s);

    // 12 % on the card's $300.00, paying $100.00: March adds $3.00 ($203.00 left), April $2.03
    // ($105.03), May $1.05 ($6.08), June 6 cents, and the $6.14 left is paid: gone in June,
    // $3.00 + $2.03 + $1.05 + $0.06 = $6.14 of interest.
    ASSERT_TRUE(enter(cardRate, u"12"_s));
    EXPECT_TRUE(spinUntil([&] { return table->item(2, 5)->text() == u"$6.14"_s; }));
    EXPECT_EQ(table->item(2, 4)->text(), u"Jun 2026"_s);
    EXPECT_EQ(table->item(2, 2)->data(Qt::AccessibleTextRole).toString(), u"12%"_s);
    // The reload kept the cell the user typed in.
    EXPECT_EQ(table->rateCell(2), cardRate);
    EXPECT_EQ(cardRate->displayText(), u"12%"_s);
}

TEST_F(DebtPlanTest, UseThisOrderPutsTheRemainingBalanceRulesInThatOrder) {
    // Two debts that the income's remaining-balance rules pay: the large card first.
    addPaycheck(1, march(1), 50000);
    card = addDebt(u"Card"_s, 10, 0, 300000, 2400);
    store = addDebt(u"Store"_s, 12, 0, 40000, 900);
    const auto addRule = [&](qint64 bill, qint64 sortOrder) {
        return await(settingsDao.addPaymentRule(
            PaymentRulesCompanion::insert(planId, bill, 0, 2, sortOrder)));
    };
    const qint64 cardRule = addRule(card, 0);
    const qint64 storeRule = addRule(store, 1);
    start();
    screen->openDebtPlan();
    DebtPlanDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);

    // Snowball: the smaller balance, the store, first.
    QTest::mouseClick(dialog->summary(engine::DebtOrder::snowball)->useButton(), Qt::LeftButton);
    const auto ruleOrder = [&] {
        QList<qint64> ids;
        for (const PaymentRule& rule : await(
                 db->run([this](SQLite::Database& c) { return selectPaymentRules(c, planId); }))) {
            ids.append(rule.id);
        }
        return ids;
    };
    EXPECT_TRUE(spinUntil([&] { return ruleOrder() == QList<qint64>{storeRule, cardRule}; }));
    // Avalanche: the higher rate, the card, first again.
    QTest::mouseClick(dialog->summary(engine::DebtOrder::avalanche)->useButton(), Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] { return ruleOrder() == QList<qint64>{cardRule, storeRule}; }));
}

// Another file put at the path while the plan is open: the plan, whose rates and order name the
// old file's rows, closes, and "Use this order" pressed as the file was swapped moves nothing in
// the new one. Opened again, the plan is the new file's.
TEST_F(DebtPlanTest, APlanOfAFileReplacedSinceClosesAndMovesNothingInTheNewFile) {
    addPaycheck(1, march(1), 50000);
    card = addDebt(u"Card"_s, 10, 0, 300000, 2400);
    store = addDebt(u"Store"_s, 12, 0, 40000, 900);
    const qint64 cardRule = addRemainingBalanceRule(card, 0);
    const qint64 storeRule = addRemainingBalanceRule(store, 1);
    start();
    screen->openDebtPlan();
    QPointer<DebtPlanDialog> dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);

    const QString incoming = dir.filePath(u"incoming.sqlite"_s);
    ASSERT_TRUE(QFile::copy(dbPath, incoming));
    FileInspector(incoming).exec(
        uR"(UPDATE "bill_definitions" SET "outstanding_balance_cents" = 20000 WHERE "id" = %1;)"_s
            .arg(card));
    ASSERT_EQ(
        ::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(dbPath).constData()),
        0);
    QTest::mouseClick(dialog->summary(engine::DebtOrder::snowball)->useButton(), Qt::LeftButton);

    EXPECT_TRUE(spinUntil([&] { return dialog.isNull() || !dialog->isVisible(); }));
    ASSERT_TRUE(spinUntil([&] {
        return screen->computed() && !screen->debtPlan().debts.isEmpty() &&
               screen->debtPlan().debts[0].balanceCents == 20000;
    }));
    EXPECT_EQ(ruleOrder(planId), (QList<qint64>{cardRule, storeRule}));

    screen->openDebtPlan();
    DebtPlanDialog* again = shownDialog();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->table()->item(0, 1)->text(), u"$200.00"_s);
}

// Another month shown while the plan is open: the plan becomes that month's, and "Use this
// order" moves that month's rules only.
TEST_F(DebtPlanTest, AnotherMonthShownBringsItsOwnPlanAndMovesItsOwnRules) {
    addPaycheck(1, march(1), 50000);
    card = addDebt(u"Card"_s, 10, 0, 300000, 2400);
    store = addDebt(u"Store"_s, 12, 0, 40000, 900);
    const QList<qint64> marchRules = {addRemainingBalanceRule(card, 0),
                                      addRemainingBalanceRule(store, 1)};
    const qint64 april = insertPlan(*db, 2026, 4);
    const qint64 aprilCard = addDebt(u"April card"_s, 10, 0, 250000, 2400, april);
    const qint64 aprilStore = addDebt(u"April store"_s, 12, 0, 30000, 900, april);
    const qint64 aprilCardRule = addRemainingBalanceRule(aprilCard, 0, april);
    const qint64 aprilStoreRule = addRemainingBalanceRule(aprilStore, 1, april);
    start();
    screen->openDebtPlan();
    DebtPlanDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Debt plan from March 2026"_s);

    screen->switchMonth(april);
    ASSERT_TRUE(spinUntil([&] {
        return dialog->table()->rowCount() == 2 &&
               dialog->table()->item(0, 0)->text() == u"April card"_s;
    }));
    EXPECT_EQ(dialog->windowTitle(), u"Debt plan from April 2026"_s);
    EXPECT_EQ(dialog->table()->item(1, 1)->text(), u"$300.00"_s);

    QTest::mouseClick(dialog->summary(engine::DebtOrder::snowball)->useButton(), Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] {
        return ruleOrder(april) == QList<qint64>{aprilStoreRule, aprilCardRule};
    }));
    EXPECT_EQ(ruleOrder(planId), marchRules);
}

// "Use this order" says what the month's rules give once used, and then they give it. A card
// owing $3,000.00 and a store owing $400.00, no rates, $500.00 of income shared by their
// remaining-balance rules, the card's first: each gets $250.00; the store is paid in April, and
// its rule, still in the sharing group, leaves the card $250.00 a month: gone in February 2027.
// With the store's rule first, the card takes the rest of the income: $250.00, $350.00, then
// $500.00 a month, and is gone in September 2026, as the snowball column says.
TEST_F(DebtPlanTest, UseThisOrderSaysWhatTheMonthsRulesGiveOnceUsed) {
    addPaycheck(1, march(1), 50000);
    card = addDebt(u"Card"_s, 10, 0, 300000, std::nullopt);
    store = addDebt(u"Store"_s, 12, 0, 40000, std::nullopt);
    addRemainingBalanceRule(card, 0);
    addRemainingBalanceRule(store, 1);
    start();
    screen->openDebtPlan();
    DebtPlanDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    OrderSummary* planned = dialog->summary(engine::DebtOrder::asPlanned);
    OrderSummary* snowball = dialog->summary(engine::DebtOrder::snowball);
    const auto textOf = [](OrderSummary* summary, const QString& name) {
        return summary->findChild<QLabel*>(name)->text();
    };
    EXPECT_EQ(textOf(planned, u"debtFreeMonth"_s), u"Debt-free in Feb 2027"_s);
    const QString promise =
        u"Using it, the month's rules give: debt-free in Sep 2026, $0.00 interest."_s;
    EXPECT_EQ(textOf(snowball, u"ifUsed"_s), promise);
    EXPECT_EQ(snowball->useButton()->accessibleDescription(), promise);
    EXPECT_TRUE(snowball->useButton()->isEnabled());

    QTest::mouseClick(snowball->useButton(), Qt::LeftButton);
    EXPECT_TRUE(spinUntil(
        [&] { return textOf(planned, u"debtFreeMonth"_s) == u"Debt-free in Sep 2026"_s; }));
    EXPECT_EQ(textOf(snowball, u"ifUsed"_s),
              u"The remaining-balance rules are in this order already."_s);
}

}  // namespace
