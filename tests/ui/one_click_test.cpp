// SPDX-License-Identifier: GPL-3.0-or-later
// A control that adds or removes a row acts once per deliberate click: the second half of a
// double click does nothing, neither on the control itself nor on the one that slid under the
// pointer once a row went. Clicks go through the window system's path, where Qt itself makes a
// double click of a second press soon after the first.

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include "database/database_test_support.h"
#include "ledger_test_support.h"
#include "ui/common/buttons/add_row_button.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/ledger/entry_row.h"
#include "ui/ledger/pay_period_block.h"
#include "ui/right_column/bills/bill_config_row.h"
#include "ui/right_column/bills/bills_panel.h"
#include "ui/right_column/spending/misc_row.h"
#include "ui/right_column/spending/misc_spend_card.h"

using namespace Qt::StringLiterals;

namespace {

class OneClickTest : public LedgerTest {
protected:
    // The event clock of this test's clicks, ahead of every event QTest has sent.
    int clock = QTest::lastMouseTimestamp + 10000;

    void TearDown() override {
        // Later QTest events must not go back in time.
        QTest::lastMouseTimestamp = clock + 10000;
        LedgerTest::TearDown();
    }

    // The pointer onto `target` (showing what shows under it), `after` milliseconds on.
    void moveTo(QWidget* target, int after = 10) {
        clock += after;
        send(target, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    }

    // A press and a release on `target`'s centre, `after` milliseconds after the last event.
    void clickOn(QWidget* target, int after) {
        clock += after;
        send(target, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        send(target, QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton);
    }

    void send(QWidget* target, QEvent::Type type, Qt::MouseButtons state, Qt::MouseButton button) {
        QWindow* window = screen->windowHandle();
        const QPoint global = target->mapToGlobal(target->rect().center());
        qt_handleMouseEvent(window, window->mapFromGlobal(global), global, state, button, type, {},
                            clock);
        QCoreApplication::processEvents();
    }

    // A press and a release on `target`'s centre handed straight to the widget under that place,
    // as a tap arrives: no move and no enter before them, so nothing there knows of the pointer.
    void tapWithNothingBefore(QWidget* target) {
        clock += 1000;
        QWidget* window = screen.get();
        const QPointF global = target->mapToGlobal(QRectF(target->rect()).center());
        QWidget* under = window->childAt(window->mapFromGlobal(global).toPoint());
        ASSERT_NE(under, nullptr);
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, under->mapFromGlobal(global), window->mapFromGlobal(global),
                              global, Qt::LeftButton, held, Qt::NoModifier);
            event.setTimestamp(clock);
            QCoreApplication::sendEvent(under, &event);
            QCoreApplication::processEvents();
        }
    }

    // Removes the first of three rows with a click on its cross, and clicks the cross of the
    // row that has slid under the pointer `after` milliseconds later.
    template <typename Rows, typename CrossOf>
    void removeFirstThenClickAgain(Rows rows, CrossOf crossOf, int after, qsizetype expectedLeft) {
        ASSERT_TRUE(spinUntil([&] { return rows().size() == 3; }));
        QWidget* first = rows().at(0);
        QWidget* second = rows().at(1);
        // Past the double-click interval of any earlier click.
        moveTo(first, 1000);
        RemoveButton* cross = crossOf(first);
        ASSERT_TRUE(spinUntil([&] { return cross->isVisible(); }));
        moveTo(cross);
        const QPoint spot = cross->mapToGlobal(cross->rect().center());
        clickOn(cross, 10);
        ASSERT_TRUE(spinUntil([&] { return rows().size() == 2 && rows().at(0) == second; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next row has slid up into the first one's place. Its cross may sit a scroll bar's
        // width aside, when the ledger's scroll bar came or went as the ledger changed height.
        RemoveButton* nextCross = crossOf(second);
        moveTo(second, 0);
        moveTo(nextCross, 0);
        ASSERT_TRUE(spinUntil([&] { return nextCross->isVisible(); }));
        ASSERT_EQ(nextCross->mapToGlobal(nextCross->rect().center()).y(), spot.y());
        clickOn(nextCross, after);
        QTest::qWait(200);
        EXPECT_EQ(rows().size(), expectedLeft);
    }

    qsizetype storedRuleCount() {
        return await(db->run([](SQLite::Database& c) {
                   return queryRows(c, QStringLiteral("SELECT id FROM payment_rules;"));
               }))
            .size();
    }
};

TEST_F(OneClickTest, TheSecondHalfOfADoubleClickRemovesNoRowThatSlidUnderThePointer) {
    addBill(u"Rent"_s, 1, 150000);
    const qint64 phone = addBill(u"Phone"_s, 2, 4000);
    const qint64 power = addBill(u"Power"_s, 3, 9000);
    // The phone's payment rule must survive the second click.
    await(settingsDao.addPaymentRule(PaymentRulesCompanion::insert(planId, phone, 0, 0, 0)));
    addMiscItem(u"Tea"_s, 500);
    addMiscItem(u"Books"_s, 2000);
    addMiscItem(u"Games"_s, 3000);
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    addItem(paycheck, u"Groceries"_s, 12000, march(2));
    addItem(paycheck, u"Fuel"_s, 5000, march(3), 1);
    addItem(paycheck, u"Gym"_s, 3000, march(4), 2);
    start();
    const MonthData before = stored();

    auto* bills = find<BillsPanel>(u"billsPanel"_s);
    {
        SCOPED_TRACE("bills panel");
        removeFirstThenClickAgain(
            [&] { return QList<QWidget*>(bills->rows().cbegin(), bills->rows().cend()); },
            [](QWidget* row) { return row->findChild<RemoveButton*>(u"billRemove"_s); }, 100, 2);
    }
    auto* misc = find<MiscSpendCard>(u"miscSpendCard"_s);
    {
        SCOPED_TRACE("misc spend");
        removeFirstThenClickAgain(
            [&] { return QList<QWidget*>(misc->rows().cbegin(), misc->rows().cend()); },
            [](QWidget* row) { return row->findChild<RemoveButton*>(u"miscRemove"_s); }, 100, 2);
    }
    PayPeriodBlock* block = ledger()->block(paycheck);
    {
        SCOPED_TRACE("ledger items");
        removeFirstThenClickAgain(
            [&] { return QList<QWidget*>(block->itemRows().cbegin(), block->itemRows().cend()); },
            [](QWidget* row) { return static_cast<EntryRow*>(row)->removeButton(); }, 100, 2);
    }

    // The file holds what one click on each first row leaves, the rules of the others included.
    MonthData expected = before;
    expected.bills.removeFirst();
    expected.miscItems.removeFirst();
    expected.paychecks[0].items.removeFirst();
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(storedRuleCount(), 1);

    // A click after the double-click interval is a click of its own.
    QWidget* cross = bills->row(phone)->findChild<RemoveButton*>(u"billRemove"_s);
    moveTo(cross);
    clickOn(cross, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    EXPECT_TRUE(
        shows([&](const MonthData& d) { return d.bills.size() == 1 && d.bills[0].id == power; }));
}

TEST_F(OneClickTest, ADoubleClickOnAnAddControlAddsOneRow) {
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    start();
    struct Control {
        const char* name;
        std::function<QWidget*()> area;  // what the pointer rests on to show the control
        std::function<AddRowButton*()> button;
        std::function<qsizetype(const MonthData&)> count;
    };
    const Control controls[] = {
        {"Add item", [&] { return static_cast<QWidget*>(ledger()->block(paycheck)); },
         [&] { return ledger()->block(paycheck)->findChild<AddRowButton*>(u"addItem"_s); },
         [](const MonthData& d) { return d.paychecks.value(0).items.size(); }},
        {"Add important event",
         [&] { return find<AddRowButton>(u"addImportantEvent"_s)->parentWidget(); },
         [&] { return find<AddRowButton>(u"addImportantEvent"_s); },
         [](const MonthData& d) { return d.importantPayouts.size(); }},
        {"Add pay period", [&] { return find<AddRowButton>(u"addPayPeriod"_s)->parentWidget(); },
         [&] { return find<AddRowButton>(u"addPayPeriod"_s); },
         [](const MonthData& d) { return d.paychecks.size(); }},
        {"Add notable event",
         [&] { return find<AddRowButton>(u"addNotableEvent"_s)->parentWidget(); },
         [&] { return find<AddRowButton>(u"addNotableEvent"_s); },
         [](const MonthData& d) { return d.notablePayouts.size(); }},
        {"Add bill", [&] { return find<QWidget>(u"billsPanel"_s); },
         [&] { return find<BillsPanel>(u"billsPanel"_s)->findChild<AddRowButton*>(); },
         [](const MonthData& d) { return d.bills.size(); }},
        {"Add misc item", [&] { return find<QWidget>(u"miscSpendCard"_s); },
         [&] { return find<MiscSpendCard>(u"miscSpendCard"_s)->findChild<AddRowButton*>(); },
         [](const MonthData& d) { return d.miscItems.size(); }},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        const MonthData before = stored();
        // The rows the last control added have taken their place.
        QTest::qWait(100);
        scrollIntoView(control.area());
        moveTo(control.area());
        AddRowButton* add = control.button();
        ASSERT_TRUE(spinUntil([&] { return add->isVisible(); }));
        // Opened to its full height, the strip may reach below the view.
        scrollIntoView(add);
        moveTo(add);
        clickOn(add, 10);
        clickOn(add, 80);
        ASSERT_TRUE(shows(
            [&](const MonthData& d) { return control.count(d) == control.count(before) + 1; }));
        QTest::qWait(200);
        EXPECT_EQ(control.count(stored()), control.count(before) + 1);
        // Off the control, past the double-click interval, for the next one.
        moveTo(find<QWidget>(u"topBar"_s), 1000);
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();  // the new row's open description saves and closes
        }
    }
}

// A press that comes with the pointer's arrival (a tap, an on-screen pointer tool, a quick
// mouse) opens a cell at once: no hover before it, the pointer resting elsewhere until the press.
TEST_F(OneClickTest, AFirstPressWithoutAHoverBeforeItOpensTheCell) {
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    const qint64 groceries = addItem(paycheck, u"Groceries"_s, 12000, march(2));
    addItem(paycheck, u"Fuel"_s, 5000, march(3), 1);
    start();
    EntryRow* row = ledger()->block(paycheck)->itemRow(groceries);
    ASSERT_NE(row, nullptr);
    const struct {
        const char* name;
        InlineEditCell* cell;
    } cells[] = {
        {"charge", row->chargeCell()},
        {"date", row->dateCell()},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.name);
        moveTo(find<QWidget>(u"topBar"_s), 1000);
        ASSERT_FALSE(c.cell->underMouse());
        clickOn(c.cell, 1000);
        EXPECT_TRUE(c.cell->isEditing());
        QTest::keyClick(c.cell->editor(), Qt::Key_Escape);
        ASSERT_FALSE(c.cell->isEditing());
    }
}

// A tap on a control that shows only while its row or area is active reaches that control at
// once: the press that makes the area active is the one that acts. Cells act on it too.
TEST_F(OneClickTest, APressWithNothingBeforeItDoesWhatItsClickDoes) {
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    const qint64 groceries = addItem(paycheck, u"Groceries"_s, 12000, march(2));
    const qint64 fuel = addItem(paycheck, u"Fuel"_s, 5000, march(3), 1);
    start();
    PayPeriodBlock* block = ledger()->block(paycheck);
    ASSERT_NE(block, nullptr);
    auto* addImportant = find<AddRowButton>(u"addImportantEvent"_s);
    auto* addPayPeriod = find<AddRowButton>(u"addPayPeriod"_s);
    struct Case {
        const char* name;
        QWidget* control;
        QWidget* spot;  // where the press lands: a hidden add strip's resting place
        std::function<bool()> done;
    };
    EntryRow* groceriesRow = block->itemRow(groceries);
    const Case cases[] = {
        {"remove cross of an item", block->itemRow(fuel)->removeButton(),
         block->itemRow(fuel)->removeButton(),
         [&] {
             return shows([&](const MonthData& d) {
                 return d.paychecks[0].items.size() == 1 && d.paychecks[0].items[0].id == groceries;
             });
         }},
        {"charge cell", groceriesRow->chargeCell(), groceriesRow->chargeCell(),
         [&] { return groceriesRow->chargeCell()->isEditing(); }},
        {"date cell", groceriesRow->dateCell(), groceriesRow->dateCell(),
         [&] { return groceriesRow->dateCell()->isEditing(); }},
        // The block keeps the strip's place while it is hidden, so the tap finds it there.
        {"add item", block->addItemButton(), block->addItemButton(),
         [&] {
             return shows([](const MonthData& d) { return d.paychecks[0].items.size() == 2; });
         }},
        {"add important event", addImportant, addImportant->parentWidget(),
         [&] { return shows([](const MonthData& d) { return d.importantPayouts.size() == 1; }); }},
        {"add pay period", addPayPeriod, addPayPeriod->parentWidget(),
         [&] { return shows([](const MonthData& d) { return d.paychecks.size() == 2; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();  // an open editor or a new row's description closes
        }
        QTest::qWait(100);
        scrollIntoView(c.spot);
        moveTo(find<QWidget>(u"topBar"_s), 1000);
        ASSERT_FALSE(c.spot->underMouse());
        const bool isCell = qobject_cast<InlineEditCell*>(c.control) != nullptr;
        // The controls show nothing before the press; the cells show their text.
        ASSERT_EQ(c.control->isVisible(), isCell);
        tapWithNothingBefore(c.spot);
        EXPECT_TRUE(c.done());
        if (isCell) {
            QTest::keyClick(static_cast<InlineEditCell*>(c.control)->editor(), Qt::Key_Escape);
        }
    }
}

}  // namespace
