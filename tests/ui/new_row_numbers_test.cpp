// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLabel>
#include <QSet>
#include <set>

#include "ledger_test_support.h"
#include "ui/common/buttons/add_row_button.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/ledger/balance_figure.h"
#include "ui/ledger/entry_row.h"
#include "ui/ledger/pay_period_block.h"
#include "ui/right_column/bills/bills_panel.h"
#include "ui/right_column/spending/misc_spend_card.h"

using namespace Qt::StringLiterals;

namespace {

using NewRowNumbersTest = LedgerTest;

// Points at the control's strip or card until it shows, then clicks it.
void clickAdd(AddRowButton* add) {
    // The pointer rests on the strip or card until it offers the control. The rows the last add
    // made may still be arriving and move the strip, so it is brought back into view each time,
    // and the pointer moves by a pixel each time: a move to where it already is reaches nobody.
    int step = 0;
    ASSERT_TRUE(spinUntil([&] {
        scrollIntoView(add->parentWidget());
        QTest::mouseMove(add->parentWidget(), QPoint(30 + step++ % 2, 4));
        return add->isVisible() && add->height() > 0;
    }));
    // Opened to its full height, the strip may reach below the view.
    scrollIntoView(add);
    QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(30, add->height() / 2));
}

// Each list had three rows numbered 0, 1 and 2 and lost its first: the count of rows left (2)
// is a number still in use, so a new row takes one above the largest.
TEST_F(NewRowNumbersTest, ARowAddedAfterADeletionTakesASortOrderNoOtherRowHas) {
    const qint64 paycheck = addPaycheck(1, march(1), 100000);
    QList<qint64> items, important, notable, bills, misc;
    for (qint64 i = 0; i < 3; ++i) {
        items << addItem(paycheck, u"Item %1"_s.arg(i), 100, march(2), i);
        important << addPayout(0, u"Important %1"_s.arg(i), 100, march(3), i);
        notable << addPayout(1, u"Notable %1"_s.arg(i), 100, march(4), i);
        bills << addBill(BillDefinitionsCompanion::insert(planId, u"Bill %1"_s.arg(i), 5, 100, i));
        misc << await(months.addMiscItem(planId, i));
    }
    await(months.deletePayPeriodItem(items[0]));
    await(months.deletePayout(important[0]));
    await(months.deletePayout(notable[0]));
    await(months.deleteBill(bills[0]));
    await(months.deleteMiscItem(misc[0]));
    start();

    struct Case {
        const char* name;
        std::function<AddRowButton*()> add;
        QString table;
        QString rowsOfList;
    };
    const Case cases[] = {
        {"pay-period items", [&] { return ledger()->block(paycheck)->addItemButton(); },
         u"pay_period_items"_s, u"paycheck_id = %1"_s.arg(paycheck)},
        {"important events",
         [&] { return ledger()->findChild<AddRowButton*>(u"addImportantEvent"_s); }, u"payouts"_s,
         u"position = 0"_s},
        {"notable events", [&] { return ledger()->findChild<AddRowButton*>(u"addNotableEvent"_s); },
         u"payouts"_s, u"position = 1"_s},
        {"bills",
         [&] {
             return screen->findChild<BillsPanel*>()->findChild<AddRowButton*>(u"addRowButton"_s);
         },
         u"bill_definitions"_s, u"month_plan_id = %1"_s.arg(planId)},
        {"misc items",
         [&] {
             return screen->findChild<MiscSpendCard*>()->findChild<AddRowButton*>(
                 u"addRowButton"_s);
         },
         u"misc_items"_s, u"month_plan_id = %1"_s.arg(planId)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql =
            u"SELECT sort_order FROM %1 WHERE %2 ORDER BY sort_order;"_s.arg(c.table, c.rowsOfList);
        const auto sortOrders = [&] {
            return await(db->run([sql](SQLite::Database& c) { return queryRows(c, sql); }));
        };
        ASSERT_EQ(sortOrders(), (QStringList{u"1"_s, u"2"_s}));
        clickAdd(c.add());
        ASSERT_TRUE(spinUntil([&] { return sortOrders().size() == 3; }));
        EXPECT_EQ(sortOrders(), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        // The new row has opened its first cell; leave it as it is.
        if (QWidget* focus = QApplication::focusWidget()) {
            QTest::keyClick(focus, Qt::Key_Escape);
        }
    }
}

TEST_F(NewRowNumbersTest, APayPeriodAddedAfterRemovingTheFirstTakesTheNextNumber) {
    const qint64 first = addPaycheck(1, march(1), 200000);
    const qint64 second = addPaycheck(2, march(15), 100000);
    const qint64 rent = addItem(second, u"Rent"_s, 50000, march(16));
    start();

    PayPeriodBlock* firstBlock = ledger()->block(first);
    QTest::mouseMove(firstBlock, QPoint(40, 10));
    ASSERT_TRUE(spinUntil([&] { return firstBlock->removeButton()->isVisible(); }));
    QTest::mouseClick(firstBlock->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(shows([](const MonthData& d) { return d.paychecks.size() == 1; }));

    clickAdd(ledger()->findChild<AddRowButton*>(u"addPayPeriod"_s));
    ASSERT_TRUE(shows([](const MonthData& d) { return d.paychecks.size() == 2; }));
    if (QWidget* focus = QApplication::focusWidget()) {
        QTest::keyClick(focus, Qt::Key_Escape);
    }

    const MonthData data = stored();
    std::set<qint64> sequences;
    qint64 added = 0;
    for (const PaycheckWithItems& period : data.paychecks) {
        sequences.insert(period.paycheck.sequence);
        if (period.paycheck.id != second) {
            added = period.paycheck.id;
        }
    }
    EXPECT_EQ(sequences, (std::set<qint64>{2, 3}));
    PayPeriodBlock* addedBlock = ledger()->block(added);
    ASSERT_NE(addedBlock, nullptr);
    EXPECT_EQ(addedBlock->title()->text(), u"PAY PERIOD #3 \u2014 MAR 1"_s);
    EXPECT_EQ(ledger()->block(second)->title()->text(), u"PAY PERIOD #2 \u2014 MAR 15"_s);
    // The new $0 paycheck of the 1st, then the $1,000 one of the 15th and its rent.
    EXPECT_EQ(addedBlock->amountCell()->displayText(), u"$0.00"_s);
    EXPECT_EQ(addedBlock->balanceCell()->text(), u"$0.00"_s);
    EXPECT_EQ(ledger()->block(second)->amountCell()->displayText(), u"+$1,000.00"_s);
    EXPECT_EQ(ledger()->block(second)->balanceCell()->text(), u"$1,000.00"_s);
    EXPECT_EQ(ledger()->block(second)->itemRow(rent)->balanceCell()->text(), u"$500.00"_s);
    EXPECT_EQ(ledger()->remainingCell()->text(), u"$500.00"_s);
}

// Two presses of an add before the month reloads (while another program holds the file, so the
// first add waits) give two rows with two numbers, not two rows numbered alike.
TEST_F(NewRowNumbersTest, TwoAddsFromOneLoadedMonthTakeTwoNumbers) {
    const qint64 paycheck = addPaycheck(1, march(1), 100000);
    start();

    struct Case {
        const char* name;
        std::function<AddRowButton*()> add;
        QString table;
        QString column;
        QString rowsOfList;
    };
    const Case cases[] = {
        {"pay periods", [&] { return ledger()->findChild<AddRowButton*>(u"addPayPeriod"_s); },
         u"paycheck_definitions"_s, u"sequence"_s, u"month_plan_id = %1"_s.arg(planId)},
        {"pay-period items", [&] { return ledger()->block(paycheck)->addItemButton(); },
         u"pay_period_items"_s, u"sort_order"_s, u"paycheck_id = %1"_s.arg(paycheck)},
        {"important events",
         [&] { return ledger()->findChild<AddRowButton*>(u"addImportantEvent"_s); }, u"payouts"_s,
         u"sort_order"_s, u"position = 0"_s},
        {"bills",
         [&] {
             return screen->findChild<BillsPanel*>()->findChild<AddRowButton*>(u"addRowButton"_s);
         },
         u"bill_definitions"_s, u"sort_order"_s, u"month_plan_id = %1"_s.arg(planId)},
        {"misc items",
         [&] {
             return screen->findChild<MiscSpendCard*>()->findChild<AddRowButton*>(
                 u"addRowButton"_s);
         },
         u"misc_items"_s, u"sort_order"_s, u"month_plan_id = %1"_s.arg(planId)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql =
            u"SELECT %1 FROM %2 WHERE %3 ORDER BY %1;"_s.arg(c.column, c.table, c.rowsOfList);
        const auto numbers = [&] {
            return await(db->run([sql](SQLite::Database& conn) { return queryRows(conn, sql); }));
        };
        const qsizetype before = numbers().size();
        auto other = std::make_unique<FileInspector>(dbPath);
        other->exec(u"BEGIN IMMEDIATE;"_s);
        clickAdd(c.add());
        clickAdd(c.add());
        other->exec(u"COMMIT;"_s);
        other.reset();
        ASSERT_TRUE(spinUntil([&] { return numbers().size() == before + 2; }));
        const QStringList shown = numbers();
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size())
            << shown.join(u", "_s).toStdString();
        if (QWidget* focus = QApplication::focusWidget()) {
            QTest::keyClick(focus, Qt::Key_Escape);
        }
    }
}

}  // namespace
