// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "dashboard_base_fixture.h"
#include "ui/top_bar/confirm_dialog.h"
#include "ui/top_bar/month_square.h"

using namespace Qt::StringLiterals;

namespace {

// March 2026 (31 days) starts April (30 days). Remaining in March: $1,000 + $3,000 - $1,200
// - $50 - $1,140 - $500 - $40 = $1,070.00. Visa owes $2,800 and pays $1,140; the loan owes $200
// and pays $500, which would take it under 0; the phone owes nothing.
class CloneOptionsTest : public SeededMonthFixture {
protected:
    // The ids stay 0 until SetUp adds the bills. They name the bills of March, so a cloned bill
    // has to be looked up some other way.
    qint64 visaId = 0;
    qint64 loanId = 0;
    qint64 phoneId = 0;

    // Only fills the store. Each test calls start() itself afterwards, so the screen opens on a
    // month that already holds these figures.
    void SetUp() override {
        MonthPlansCompanion plan;
        plan.openingBalanceCents = 100000;
        await(months.updateMonthPlan(planId, plan));
        const qint64 paycheck = addPaycheck(1, march(1), 300000);
        addItem(paycheck, u"Rent"_s, 120000, march(31));
        addItem(paycheck, u"Food"_s, 5000, march(5), 1);
        BillDefinitionsCompanion visa;
        visa.outstandingBalanceCents = std::optional<qint64>(280000);
        visaId = addBill(u"Visa"_s, 15, 114000, visa);
        BillDefinitionsCompanion loan;
        loan.outstandingBalanceCents = std::optional<qint64>(20000);
        loanId = addBill(u"Loan"_s, 20, 50000, loan);
        // Added without an outstanding balance, so it can show that lowering debts leaves such a
        // bill without one instead of giving it 0.
        phoneId = addBill(u"Phone"_s, 3, 4000);
    }

    // findChild also returns hidden children, which lets a test ask a box whether it is visible.
    // It gives null when no box has that name.
    QCheckBox* box(ConfirmDialog* dialog, const QString& name) {
        return dialog->findChild<QCheckBox*>(name);
    }

    // Opens the confirmation from the add square.
    ConfirmDialog* openCloneDialog() {
        auto* add = find<MonthSquare>(u"addMonthSquare"_s);
        EXPECT_TRUE(spinUntil([&] { return add->isVisible(); }));
        QTest::mouseClick(add, Qt::LeftButton);
        ConfirmDialog* dialog = nullptr;
        // The dialog may not be up when the click returns, so this polls for it. If none appears
        // in time the result stays null, which is why callers assert on it before use.
        spinUntil([&] {
            dialog = qobject_cast<ConfirmDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr;
        });
        return dialog;
    }

    // Confirming does not hand back the new month, so this polls the store until April exists. On
    // a timeout it records a failure and returns empty data, and the caller's check on the
    // paycheck count then ends the test.
    MonthData april() {
        std::optional<MonthPlan> plan;
        EXPECT_TRUE(
            spinUntil([&] { return (plan = await(months.getMonth(2026, 4))).has_value(); }));
        return plan ? await(months.loadMonthData(plan->id)) : MonthData{};
    }
};

// Each flag says both whether its box gets clicked and which result is expected in April.
struct OptionsCase {
    const char* name;
    bool remaining;
    bool items;
    bool debts;
};

// Test names and failures say which case it is.
void PrintTo(const OptionsCase& c, std::ostream* out) {
    *out << c.name;
}

class CloneOptionsCaseTest : public CloneOptionsTest,
                             public testing::WithParamInterface<OptionsCase> {};

// Each box is checked alone and once not at all, so an option that changes another option's
// figures fails a case.
const OptionsCase optionCases[] = {
    {"none", false, false, false},
    {"remaining balance", true, false, false},
    {"item amounts and days", false, true, false},
    {"debts", false, false, true},
};

TEST_P(CloneOptionsCaseTest, WritesWhatIsCheckedAndNothingElse) {
    const OptionsCase& c = GetParam();
    start();
    ConfirmDialog* dialog = openCloneDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Ready to start planning April?"_s);
    QCheckBox* remaining = box(dialog, u"cloneStartWithRemaining"_s);
    QCheckBox* items = box(dialog, u"cloneKeepItems"_s);
    QCheckBox* debts = box(dialog, u"cloneLowerDebts"_s);
    EXPECT_EQ(remaining->text(), u"Start with this month's net balance ($1,070.00)"_s);
    EXPECT_EQ(items->text(), u"Keep this month's item amounts and days"_s);
    // Visa counts its full $1,140, but the loan only the $200 it still owes of a $500 payment:
    // 1,140 + 200 = 1,340. Phone owes nothing and adds nothing.
    EXPECT_EQ(debts->text(), u"Lower debts by this month's payments ($1,340.00 in all)"_s);
    for (QCheckBox* shown : {remaining, items, debts}) {
        // Unchecked the first time.
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(shown->isChecked());
    }
    const std::pair<QCheckBox*, bool> wanted[] = {
        {remaining, c.remaining}, {items, c.items}, {debts, c.debts}};
    for (const auto& [checkBox, on] : wanted) {
        if (on) {
            // A check box reacts only over its indicator and label. The click goes near the left
            // edge because the centre of a wide box could lie past the end of its text.
            QTest::mouseClick(checkBox, Qt::LeftButton, {}, QPoint(6, checkBox->height() / 2));
            EXPECT_TRUE(checkBox->isChecked());
        }
    }
    QTest::mouseClick(dialog->findChild<QWidget*>(u"confirmYes"_s), Qt::LeftButton);

    const MonthData cloned = april();
    // Without the option April opens at 0; March's own opening balance of 100000 is not carried
    // over either.
    EXPECT_EQ(cloned.plan.openingBalanceCents, c.remaining ? 107000 : 0);

    // The paycheck and its items are copied in every case; the option decides only their amounts
    // and days. Stopping here also keeps first() and the indexes below valid.
    ASSERT_EQ(cloned.paychecks.size(), 1);
    const QList<PayPeriodItem>& copied = cloned.paychecks.first().items;
    ASSERT_EQ(copied.size(), 2);
    // Items that don't keep their day land on the day of the cloned paycheck.
    const QDate paycheckDay(2026, 4, 1);
    // Day 31 has no place in April: it becomes the 30th.
    EXPECT_EQ(copied[0].amountCents, c.items ? 120000 : 0);
    EXPECT_EQ(copied[0].date.date(), c.items ? QDate(2026, 4, 30) : paycheckDay);
    EXPECT_EQ(copied[1].amountCents, c.items ? 5000 : 0);
    EXPECT_EQ(copied[1].date.date(), c.items ? QDate(2026, 4, 5) : paycheckDay);

    QHash<QString, std::optional<qint64>> owed;
    for (const BillDefinition& bill : cloned.bills) {
        owed.insert(bill.name, bill.outstandingBalanceCents);
    }
    // 280000 - 114000 = 166000.
    EXPECT_EQ(owed.value(u"Visa"_s), std::optional<qint64>(c.debts ? 166000 : 280000));
    // 20000 - 50000 would be -30000, so the debt stops at 0.
    EXPECT_EQ(owed.value(u"Loan"_s), std::optional<qint64>(c.debts ? 0 : 20000));
    EXPECT_EQ(owed.value(u"Phone"_s), std::nullopt);

    // The source month is as it was.
    const MonthData source = stored();
    EXPECT_EQ(source.plan.openingBalanceCents, 100000);
    for (const BillDefinition& bill : source.bills) {
        // Visa is the bill to look at, since the debts case lowers its clone and must leave this
        // one alone.
        if (bill.id == visaId) {
            EXPECT_EQ(bill.outstandingBalanceCents, std::optional<qint64>(280000));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, CloneOptionsCaseTest, testing::ValuesIn(optionCases));

TEST_F(CloneOptionsTest, BoxesAreRememberedAndThoseWithoutAFigureAreHidden) {
    start();
    ConfirmDialog* dialog = openCloneDialog();
    ASSERT_NE(dialog, nullptr);
    QCheckBox* debts = box(dialog, u"cloneLowerDebts"_s);
    QTest::mouseClick(debts, Qt::LeftButton, {}, QPoint(6, debts->height() / 2));
    // The choice is stored as soon as the box is clicked, so answering no below doesn't lose it.
    EXPECT_TRUE(prefs.value(u"cloneLowerDebts"_s).toBool());
    QTest::mouseClick(dialog->findChild<QWidget*>(u"confirmNo"_s), Qt::LeftButton);
    // Without this wait the next openCloneDialog() could pick up the dialog that is still closing.
    ASSERT_TRUE(spinUntil([] { return QApplication::activeModalWidget() == nullptr; }));

    dialog = openCloneDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(box(dialog, u"cloneLowerDebts"_s)->isChecked());
    EXPECT_FALSE(box(dialog, u"cloneStartWithRemaining"_s)->isChecked());
    QTest::mouseClick(dialog->findChild<QWidget*>(u"confirmNo"_s), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([] { return QApplication::activeModalWidget() == nullptr; }));

    // Nothing left to carry: no debts, no items, a remaining balance of $0.00.
    for (const qint64 bill : {visaId, loanId, phoneId}) {
        await(months.deleteBill(bill));
    }
    await(months.deletePaycheck(stored().paychecks.first().paycheck.id));
    MonthPlansCompanion plan;
    // With the bills and the paycheck gone, the opening balance is all that remains, so it has to
    // be 0 as well.
    plan.openingBalanceCents = 0;
    await(months.updateMonthPlan(planId, plan));
    // The changes above went straight to the store, so the screen is reloaded and the test waits
    // until it shows no bills before opening the dialog.
    screen->refresh();
    ASSERT_TRUE(shows([](const MonthData& data) { return data.bills.isEmpty(); }));
    dialog = openCloneDialog();
    ASSERT_NE(dialog, nullptr);
    for (const QString& name :
         {u"cloneStartWithRemaining"_s, u"cloneKeepItems"_s, u"cloneLowerDebts"_s}) {
        // The debts box is hidden even though its remembered state is checked.
        EXPECT_FALSE(box(dialog, name)->isVisible()) << name.toStdString();
    }
    QTest::mouseClick(dialog->findChild<QWidget*>(u"confirmNo"_s), Qt::LeftButton);
}

}  // namespace
