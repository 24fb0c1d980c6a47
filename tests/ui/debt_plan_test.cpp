// SPDX-License-Identifier: GPL-3.0-or-later
// The debt plan as the user meets it: the outstanding block saying when the debts are gone,
// the plan opened by its shortcut and from the outstanding balances, the rate cell there, and
// "Use this order" writing the rules' new order.

#include <QPushButton>
#include <QTableWidget>

#include "dashboard_base_fixture.h"
#include "database/month_data_reader.h"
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
                   std::optional<qint64> rate) {
        auto bill = BillDefinitionsCompanion::insert(planId, name, dueDay, paymentCents, dueDay);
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
    EXPECT_EQ(loanRow, (QStringList{u"Loan"_s, u"$200.00"_s, u"12%"_s, u"$200.00"_s, u"Apr 2026"_s,
                                    u"$2.02"_s}));
    EXPECT_EQ(table->item(2, 4)->text(), u"May 2026"_s);
    EXPECT_EQ(table->item(0, 2)->text(), u"no rate"_s);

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
    EXPECT_TRUE(spinUntil([&] { return table->item(2, 2)->text() == u"24%"_s; }));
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

TEST_F(DebtPlanTest, TheRateCellRefusesWhatIsNoRateAndWritesWhatIs) {
    seedThreeDebts();
    start();
    OutstandingOverlay* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    InlineEditCell* rate = nullptr;
    for (auto* cell : overlay->findChildren<InlineEditCell*>(u"outstandingRate"_s)) {
        if (cell->accessibleName() == u"Rate, Card"_s) {
            rate = cell;
        }
    }
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->displayText(), u"add rate"_s);

    const auto storedRate = [&] {
        for (const BillDefinition& bill : stored().bills) {
            if (bill.id == card) {
                return bill.interestRateBasisPoints;
            }
        }
        return std::optional<qint64>(-1);
    };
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

    ASSERT_TRUE(enter(rate, u"19.99%"_s));
    EXPECT_TRUE(spinUntil([&] { return storedRate() == std::optional<qint64>(1999); }));
    EXPECT_EQ(rate->displayText(), u"19.99%"_s);
    ASSERT_TRUE(enter(rate, u""_s));
    EXPECT_TRUE(spinUntil([&] { return storedRate() == std::nullopt; }));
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

}  // namespace
