// SPDX-License-Identifier: GPL-3.0-or-later
// Every edit lands where it was typed: in the month the cell was opened in, in the display forms
// the program itself shows, refused visibly when it cannot be read, and with the keyboard focus
// left on the cell.

#include <QLineEdit>

#include "right_column_fixture.h"
#include "ui/common/theme.h"
#include "ui/ledger/ledger_table.h"
#include "ui/right_column/bills/bill_config_row.h"
#include "ui/right_column/bills/bills_panel.h"
#include "ui/right_column/spending/misc_row.h"
#include "ui/right_column/spending/misc_spend_card.h"

using namespace Qt::StringLiterals;

namespace {

// Types into cells of the running screen and then reads the database back, so each test covers the
// path from key press to stored cents or text. The fixture adds a second month, April, beside the
// one in planId, and finds cells by object name, within a row where the name repeats. Bills and
// misc items are added before start() puts the screen up. Saves land some time after the key
// press, so the tests poll for a value that should arrive and wait a fixed time before checking
// that nothing changed.
class EditsLandTest : public RightColumnTest {
protected:
    // Initialised after the base class is constructed and before SetUp runs, so db has to be
    // usable as soon as the base constructor is done.
    qint64 aprilId = insertPlan(*db, 2026, 4);

    InlineEditCell* cell(const QString& name) { return find<InlineEditCell>(name); }
    InlineEditCell* billCell(qint64 billId, const QString& name) {
        return in<InlineEditCell>(find<BillsPanel>(u"billsPanel"_s)->row(billId), name);
    }
    // Looks the row up by id on each call, so a test need not hold on to a row across a refresh or
    // a month switch.
    InlineEditCell* miscCell(qint64 itemId, const QString& name) {
        return in<InlineEditCell>(find<MiscSpendCard>(u"miscSpendCard"_s)->row(itemId), name);
    }

    // Reads the given month from the database, whichever month is on screen; that is how a save
    // into the wrong month shows up.
    MonthPlan storedPlan(qint64 id) { return await(months.loadMonthData(id)).plan; }

    bool showsMonth(qint64 id) {
        return shows([id](const MonthData& d) { return d.plan.id == id; });
    }
};

TEST_F(EditsLandTest, ACellOpenInOneMonthSavesIntoItAfterASwitch) {
    const qint64 rent = addBill(u"Rent"_s, 1, 150000);
    const qint64 coffee = addMiscItem(u"Coffee"_s, 400);
    start();

    // Cells that stay on screen across the switch: the text is saved with Enter in April.
    const struct {
        const char* name;
        const char* typed;
        std::function<qint64(const MonthPlan&)> value;
        // In cents: "250" is stored as 25000 and "1234.56" as 123456.
        qint64 expected;
    } staying[] = {
        {"eatingOut", "250", [](const MonthPlan& p) { return p.eatingOutBudgetCents; }, 25000},
        {"openingBalance", "1234.56", [](const MonthPlan& p) { return p.openingBalanceCents; },
         123456},
    };
    for (const auto& c : staying) {
        SCOPED_TRACE(c.name);
        // The pass before this one ended in April, so each pass goes back to the first month
        // before it types.
        screen->switchMonth(planId);
        ASSERT_TRUE(showsMonth(planId));
        InlineEditCell* typedInto = cell(QString::fromUtf8(c.name));
        ASSERT_TRUE(type(typedInto, QString::fromUtf8(c.typed)));
        // A clone or delete finishing late moves the screen on while the cell is open.
        screen->switchMonth(aprilId);
        ASSERT_TRUE(showsMonth(aprilId));
        // The same cell object must still be open after the switch; otherwise Enter would not test
        // a save from an edit that outlived its month.
        ASSERT_TRUE(typedInto->isEditing());
        QTest::keyClick(typedInto->editor(), Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return c.value(storedPlan(planId)) == c.expected; }));
        // April's figure was never set, so anything but 0 means the text went to the month on
        // screen instead of the month it was typed in.
        EXPECT_EQ(c.value(storedPlan(aprilId)), 0);
    }

    // Rows of the month that go with the switch save their text on their way out.
    const struct {
        const char* name;
        // A function rather than a pointer, because the cell has to be found after the switch back
        // to the month that has the row.
        std::function<InlineEditCell*()> cell;
        std::function<QString(const MonthData&)> value;
    } leaving[] = {
        {"misc description", [&] { return miscCell(coffee, u"miscDescription"_s); },
         [](const MonthData& d) { return d.miscItems[0].description; }},
        {"bill name", [&] { return billCell(rent, u"billName"_s); },
         [](const MonthData& d) { return d.bills[0].name; }},
    };
    for (const auto& c : leaving) {
        SCOPED_TRACE(c.name);
        screen->switchMonth(planId);
        ASSERT_TRUE(showsMonth(planId));
        ASSERT_TRUE(type(c.cell(), u"Tea"_s));
        // No Enter is sent: the switch alone has to save "Tea".
        screen->switchMonth(aprilId);
        ASSERT_TRUE(showsMonth(aprilId));
        EXPECT_TRUE(spinUntil([&] { return c.value(stored()) == u"Tea"_s; }));
    }
    EXPECT_TRUE(await(months.loadMonthData(aprilId)).miscItems.isEmpty());
}

TEST_F(EditsLandTest, TheOutstandingBalanceTakesAmountTextOrNothingAndRefusesTheRestVisibly) {
    const qint64 visa =
        addBill(u"Visa"_s, 5, 4000, {.outstandingBalanceCents = std::optional<qint64>(0)});
    start();
    const struct {
        const char* typed;
        // Empty text clears the balance, which is stored as no value and is not the same as 0.
        std::optional<qint64> stored;
    } accepted[] = {{"1,500", 150000}, {"$1500", 150000}, {"-$20.50", -2050}, {"", std::nullopt}};
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.typed);
        // Starting each pass from 0 makes every save prove itself: "1,500" and "$1500" both give
        // 150000, so without the reset the second would pass on the first one's value.
        await(months.updateBill(visa, {.outstandingBalanceCents = std::optional<qint64>(0)}));
        screen->refresh();
        ASSERT_TRUE(showsStored());
        InlineEditCell* balance = billCell(visa, u"billBalance"_s);
        ASSERT_TRUE(enter(balance, QString::fromUtf8(c.typed)));
        EXPECT_FALSE(balance->hasError());
        EXPECT_TRUE(
            spinUntil([&] { return storedBill(visa).outstandingBalanceCents == c.stored; }));
    }

    await(months.updateBill(visa, {.outstandingBalanceCents = std::optional<qint64>(7700)}));
    screen->refresh();
    ASSERT_TRUE(showsStored());
    // The commas here do not set off groups of three digits, and "$" has no digits at all; unlike
    // empty text, it does not clear the balance.
    for (const char* typed : {"1,5", "12,50", "lots", "$"}) {
        SCOPED_TRACE(typed);
        InlineEditCell* balance = billCell(visa, u"billBalance"_s);
        ASSERT_TRUE(enter(balance, QString::fromUtf8(typed)));
        // A refused text keeps the editor open with what was typed, so the user can correct it.
        EXPECT_TRUE(balance->isEditing());
        EXPECT_TRUE(balance->hasError());
        EXPECT_EQ(balance->outlineColor(), QColor::fromRgba(theme::alertRed));
        EXPECT_EQ(balance->editor()->text(), QString::fromUtf8(typed));
        QTest::keyClick(balance->editor(), Qt::Key_Escape);
        // A save that must not happen cannot be polled for, so a wrong one gets 50 ms to land
        // before the stored 7700 is checked.
        QTest::qWait(50);
        EXPECT_EQ(storedBill(visa).outstandingBalanceCents, 7700);
    }
}

TEST_F(EditsLandTest, AmountsTypedInTheFormsTheProgramShowsAreReadAndOthersRefused) {
    const qint64 visa = addBill(u"Visa"_s, 5, 4000);
    const qint64 coffee = addMiscItem(u"Coffee"_s, 400);
    start();
    const struct {
        const char* cell;
        std::function<InlineEditCell*()> find;
        std::function<qint64(const MonthData&)> value;
    } cells[] = {
        {"misc amount", [&] { return miscCell(coffee, u"miscAmount"_s); },
         [](const MonthData& d) { return d.miscItems[0].amountCents; }},
        {"bill amount", [&] { return billCell(visa, u"billAmount"_s); },
         [](const MonthData& d) { return d.bills[0].defaultAmountCents; }},
        {"eating out", [&] { return cell(u"eatingOut"_s); },
         [](const MonthData& d) { return d.plan.eatingOutBudgetCents; }},
        {"opening balance", [&] { return cell(u"openingBalance"_s); },
         [](const MonthData& d) { return d.plan.openingBalanceCents; }},
    };
    const struct {
        const char* typed;
        // The sign may stand before or after the dollar sign: "-$5.00" and "$-5.00" are both -500.
        qint64 cents;
    } forms[] = {{"$60", 6000},    {"1,250.00", 125000}, {"$1,234.56", 123456},  {"-$5.00", -500},
                 {"$-5.00", -500}, {"+$12.50", 1250},    {"$12,345.67", 1234567}};
    for (const auto& c : cells) {
        for (const auto& form : forms) {
            SCOPED_TRACE(std::string(c.cell) + " <- " + form.typed);
            ASSERT_TRUE(enter(c.find(), QString::fromUtf8(form.typed)));
            EXPECT_FALSE(c.find()->hasError());
            EXPECT_TRUE(spinUntil([&] { return c.value(stored()) == form.cents; }));
            // Waits for the screen to catch up with the save before the next form is typed into
            // the cell.
            EXPECT_TRUE(showsStored());
        }
        for (const char* typed : {"1,25", "12,50", "$$5", "5 dollars"}) {
            SCOPED_TRACE(std::string(c.cell) + " <- " + typed);
            // Taken after the accepted forms have run, so this is the last of them, 1234567, and
            // not the amount the test began with.
            const qint64 before = c.value(stored());
            ASSERT_TRUE(enter(c.find(), QString::fromUtf8(typed)));
            EXPECT_TRUE(c.find()->isEditing());
            EXPECT_EQ(c.find()->outlineColor(), QColor::fromRgba(theme::alertRed));
            // Closes the refused edit, so that the next text starts from a closed cell.
            QTest::keyClick(c.find()->editor(), Qt::Key_Escape);
            QTest::qWait(30);
            EXPECT_EQ(c.value(stored()), before);
        }
    }
}

TEST_F(EditsLandTest, AfterAClickOpenedEditEndsTheFocusStaysOnTheCell) {
    const qint64 coffee = addMiscItem(u"Coffee"_s, 400);
    start();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Escape");
        InlineEditCell* amount = miscCell(coffee, u"miscAmount"_s);
        ASSERT_TRUE(type(amount, u"5"_s));
        QTest::keyClick(amount->editor(), key);
        EXPECT_FALSE(amount->isEditing());
        // The editor had the focus while it was open; if the cell did not take it back, the next
        // Tab would start from somewhere else.
        EXPECT_EQ(QApplication::focusWidget(), amount);
        // Focus given back after a click draws no keyboard ring.
        EXPECT_FALSE(amount->showsFocusRing());
        ASSERT_TRUE(showsStored());
    }
    // Shift+Tab goes on from the cell, to the control before it in its row.
    InlineEditCell* amount = miscCell(coffee, u"miscAmount"_s);
    // Qt reports Shift+Tab as Key_Backtab, so that key is sent with the Shift modifier.
    QTest::keyClick(amount, Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget* now = QApplication::focusWidget();
    // focusWidget() is null when no widget of the program has the focus, and the next check and
    // its message both use the pointer.
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(find<MiscSpendCard>(u"miscSpendCard"_s)->row(coffee)->isAncestorOf(now))
        << now->objectName().toStdString();
}

}  // namespace
