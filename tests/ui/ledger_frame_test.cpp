// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "ledger_test_support.h"
#include "ui/common/buttons/add_row_button.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/common/theme.h"
#include "ui/ledger/balance_figure.h"
#include "ui/ledger/bill_row.h"
#include "ui/ledger/entry_row.h"
#include "ui/ledger/ledger_parts.h"
#include "ui/ledger/noted_description.h"
#include "ui/ledger/paid_box.h"
#include "ui/ledger/pay_period_block.h"

using namespace Qt::StringLiterals;

namespace {

// Reads the palette's WindowText role, the one a QLabel draws its plain text with, so a test can
// compare the colour without looking at pixels.
QColor colourOf(QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

// Collects the captions of the dividers on show, in the order findChildren walks the object tree
// and not by position on screen. isVisible() is also false while a parent or the window is hidden,
// so this needs a ledger that has been started.
QStringList dividerCaptions(LedgerTable* table) {
    QStringList captions;
    for (SectionDivider* divider : table->body()->findChildren<SectionDivider*>()) {
        if (divider->isVisible()) {
            captions.append(divider->caption());
        }
    }
    return captions;
}

TEST_F(LedgerTest, AnEmptyMonthShowsItsSectionsAndHidesTheAddControls) {
    start();
    LedgerTable* table = ledger();
    // The whole list is compared, so this also proves that no BILLS divider shows while the month
    // has no bills.
    EXPECT_EQ(dividerCaptions(table),
              (QStringList{u"OPENING BALANCE"_s, u"IMPORTANT EVENTS"_s, u"NOTABLE EVENTS"_s}));
    EXPECT_TRUE(table->importantRows().isEmpty());
    EXPECT_TRUE(table->blocks().isEmpty());
    EXPECT_TRUE(table->notableRows().isEmpty());
    EXPECT_EQ(table->findChild<QLabel*>(u"openingDate"_s)->text(), u"Mar 1"_s);
    EXPECT_EQ(table->remainingCell()->text(), u"$0.00"_s);
    for (const QString& name : {u"addImportantEvent"_s, u"addPayPeriod"_s, u"addNotableEvent"_s}) {
        SCOPED_TRACE(name.toStdString());
        // Each control gets a start of its own, so the ledger is asked for again below instead of
        // going through the table pointer taken before the loop.
        start();
        AddRowButton* add = ledger()->findChild<AddRowButton*>(name);
        ASSERT_NE(add, nullptr);
        EXPECT_FALSE(add->isVisible());
        // Under the pointer the strip offers it.
        QWidget* strip = add->parentWidget();
        // A hidden widget gets no mouse events, so the pointer goes to the strip that holds the
        // button and not to the button. Moving on to the header then takes it off the strip, which
        // must hide the button again.
        QTest::mouseMove(strip, QPoint(20, 4));
        EXPECT_TRUE(spinUntil([&] { return add->isVisible(); }));
        QTest::mouseMove(ledger()->findChild<QWidget*>(u"ledgerHeader"_s), QPoint(5, 5));
        EXPECT_TRUE(spinUntil([&] { return !add->isVisible(); }));
    }
}

// The month has no rows, so what remains equals the opening balance and one typed value drives
// both figures. The cases share one ledger, each typing over the value the one before it left.
TEST_F(LedgerTest, OpeningBalanceIsRedOnlyBelowZeroAndRemainingIsAlwaysGreen) {
    struct Case {
        const char* typed;
        qint64 cents;
        QRgb opening;
        const char* remaining;
    };
    // Zero is the edge: it is still green, and only an amount below it turns red. The typed text
    // is in dollars and the stored value in cents, so "-25.50" becomes -2550 and shows as -$25.50.
    const Case cases[] = {
        {"-25.50", -2550, theme::alertRed, "-$25.50"},
        {"0", 0, theme::accentGreen, "$0.00"},
        {"1250", 125000, theme::accentGreen, "$1,250.00"},
    };
    start();
    LedgerTable* table = ledger();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(enter(table->openingBalanceCell(), QString::fromUtf8(c.typed)));
        // The stored cents are checked before the colours and texts that follow from them, and a
        // failure here ends the test, as the later cases would mean nothing.
        ASSERT_TRUE(
            shows([&](const MonthData& d) { return d.plan.openingBalanceCents == c.cents; }));
        EXPECT_EQ(table->openingBalanceCell()->config().color, QColor::fromRgba(c.opening));
        EXPECT_EQ(table->remainingCell()->text(), QString::fromUtf8(c.remaining));
        // Holds for the first case too, where the remaining figure reads -$25.50 and still is not
        // red.
        EXPECT_EQ(colourOf(table->remainingCell()), QColor::fromRgba(theme::accentGreen));
    }
}

// Each add control writes its row and opens that row's first cell with its text selected.
TEST_F(LedgerTest, AddingARowOpensItsFirstCellWithTheTextSelected) {
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    addPayout(0, u"Early event"_s, 1000, march(1));
    addPayout(0, u"Later event"_s, 1000, march(9), 1);
    // Both lookups are functions because the widgets cannot be named up front: the row a case
    // looks for does not exist until its add control has been clicked. firstCell gives null until
    // then, and the wait in the loop relies on that.
    struct Case {
        const char* name;
        std::function<AddRowButton*(LedgerTable*)> button;
        std::function<InlineEditCell*(LedgerTable*, const MonthData& before)> firstCell;
        QString selected;
    };
    // Finds the added row by comparing ids from before and after the click, so neither its place
    // nor its text matters. It gives -1 while nothing has been added, and the callers turn a row
    // that is not found into a null cell.
    const auto newest = [](const QList<qint64>& before, const QList<qint64>& now) {
        for (qint64 id : now) {
            if (!before.contains(id)) {
                return id;
            }
        }
        return qint64{-1};
    };
    const auto payoutIds = [](const MonthData& d) {
        QList<qint64> ids;
        for (const Payout& p : d.importantPayouts) {
            ids.append(p.id);
        }
        return ids;
    };
    const auto paycheckIds = [](const MonthData& d) {
        QList<qint64> ids;
        for (const PaycheckWithItems& p : d.paychecks) {
            ids.append(p.paycheck.id);
        }
        return ids;
    };
    // Reads the first pay period only. That stays the seeded one even after the "pay period" case
    // has added another on the same date, because the new one comes second, as the end of the test
    // checks.
    const auto itemIds = [](const MonthData& d) {
        QList<qint64> ids;
        for (const PayPeriodItem& item : d.paychecks.first().items) {
            ids.append(item.id);
        }
        return ids;
    };
    // The order matters little to the lookups, since each compares against its own snapshot, but
    // the rows stay: the checks after the loop count what all the cases have added.
    const Case cases[] = {
        {"important event",
         [](LedgerTable* t) { return t->findChild<AddRowButton*>(u"addImportantEvent"_s); },
         [&](LedgerTable* t, const MonthData& before) -> InlineEditCell* {
             EntryRow* row =
                 t->payoutRow(newest(payoutIds(before), payoutIds(screen->computed()->data)));
             return row ? row->description()->mainCell() : nullptr;
         },
         u"New payout"_s},
        {"pay period",
         [](LedgerTable* t) { return t->findChild<AddRowButton*>(u"addPayPeriod"_s); },
         [&](LedgerTable* t, const MonthData& before) -> InlineEditCell* {
             PayPeriodBlock* block =
                 t->block(newest(paycheckIds(before), paycheckIds(screen->computed()->data)));
             return block ? block->dateCell() : nullptr;
         },
         u"3/1"_s},
        {"item", [paycheck](LedgerTable* t) { return t->block(paycheck)->addItemButton(); },
         [&](LedgerTable* t, const MonthData& before) -> InlineEditCell* {
             EntryRow* row = t->block(paycheck)->itemRow(
                 newest(itemIds(before), itemIds(screen->computed()->data)));
             return row ? row->description()->mainCell() : nullptr;
         },
         u"New item"_s},
    };
    start();
    LedgerTable* table = ledger();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This is a copy, taken before the click. A reference would follow the reload, and then no
        // id would look new.
        const MonthData before = screen->computed()->data;
        AddRowButton* add = c.button(table);
        // The control shows under the pointer; then a click adds.
        QTest::mouseMove(add->parentWidget(), QPoint(30, 4));
        ASSERT_TRUE(spinUntil([&] { return add->isVisible(); }));
        QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(30, add->height() / 2));
        InlineEditCell* cell = nullptr;
        // The row appears only after the write and the reload, so the lookup is repeated on each
        // pass. Existence is tested first, since the editor can be asked for only on a cell that
        // is there and being edited.
        ASSERT_TRUE(spinUntil([&] {
            cell = c.firstCell(table, before);
            return cell != nullptr && cell->isEditing() && cell->editor()->hasFocus();
        }));
        EXPECT_EQ(cell->editor()->text(), c.selected);
        // The selection equals the whole text, so the user's first keystroke replaces the default
        // instead of adding to it.
        EXPECT_EQ(cell->editor()->selectedText(), c.selected);
        // The pending id is spent, yet the editor stays open.
        QTest::qWait(50);
        EXPECT_TRUE(cell->isEditing());
        // Ends the edit, so that the next case does not begin with an editor still open and
        // holding the focus.
        QTest::keyClick(cell->editor(), Qt::Key_Escape);
    }
    // The new important event is dated the first: after the event already dated the first,
    // before the one dated the ninth.
    const QList<EntryRow*> rows = table->importantRows();
    // Two seeded events and one added. The size is asserted because the lines below index into the
    // list.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->description()->mainCell()->displayText(), u"Early event"_s);
    EXPECT_EQ(rows[1]->description()->mainCell()->displayText(), u"New payout"_s);
    EXPECT_EQ(rows[2]->description()->mainCell()->displayText(), u"Later event"_s);
    const MonthData after = stored();
    ASSERT_EQ(after.paychecks.size(), 2);
    // The new pay period takes the next sequence number and the first day of the month. Both pay
    // periods are then dated Mar 1, so the sequence is what tells them apart.
    EXPECT_EQ(after.paychecks[1].paycheck.sequence, 2);
    EXPECT_EQ(after.paychecks[1].paycheck.date, march(1));
}

// Three names occur twice, once in each half of the month, so a lookup by name would mix up their
// lines. The rows are therefore found by id, and each must show its own charge and the balance
// reached on its own date.
TEST_F(LedgerTest, RowsThatShareANameEachShowTheirOwnLine) {
    const qint64 first = addPaycheck(1, march(1), 200000);
    const qint64 second = addPaycheck(2, march(15), 200000);
    const qint64 groceries3 = addItem(first, u"Groceries"_s, 12000, march(3));
    const qint64 fuel = addItem(first, u"Fuel"_s, 1000, march(10), 1);
    const qint64 groceries17 = addItem(second, u"Groceries"_s, 8000, march(17));
    const qint64 card5 = addBill(u"Card"_s, 5, 7000);
    const qint64 card20 = addBill(u"Card"_s, 20, 9000);
    const qint64 gift7 = addPayout(0, u"Gift"_s, 3000, march(7));
    const qint64 gift25 = addPayout(1, u"Gift"_s, 500, march(25));
    start();
    LedgerTable* table = ledger();
    // Exactly one of entry and bill is set in each row. The other is an empty std::function, which
    // tests as false, and the loop uses that to choose between the two row types.
    struct Row {
        const char* name;
        std::function<EntryRow*()> entry;
        std::function<BillRow*()> bill;
        QString charge;
        QString balance;
    };
    // The inner function captures by value because it outlives this call: references to paycheck
    // and id would dangle by the time the loop runs it.
    const auto item = [table](qint64 paycheck, qint64 id) {
        return [=] { return table->block(paycheck)->itemRow(id); };
    };
    const auto payout = [table](qint64 id) { return [=] { return table->payoutRow(id); }; };
    const auto bill = [table](qint64 id) { return [=] { return table->billRow(id); }; };
    // In date order from an opening balance of 0: Mar 1 +2000, 3 -120, 5 -70, 7 -30, 10 -10,
    // 15 +2000, 17 -80, 20 -90, 25 -5.
    const Row rows[] = {
        {"Groceries of Mar 3", item(first, groceries3), {}, u"-$120.00"_s, u"$1,880.00"_s},
        {"Card due the 5th", {}, bill(card5), u"-$70.00"_s, u"$1,810.00"_s},
        {"Gift of Mar 7", payout(gift7), {}, u"-$30.00"_s, u"$1,780.00"_s},
        {"Fuel, between the two", item(first, fuel), {}, u"-$10.00"_s, u"$1,770.00"_s},
        {"Groceries of Mar 17", item(second, groceries17), {}, u"-$80.00"_s, u"$3,690.00"_s},
        {"Card due the 20th", {}, bill(card20), u"-$90.00"_s, u"$3,600.00"_s},
        {"Gift of Mar 25", payout(gift25), {}, u"-$5.00"_s, u"$3,595.00"_s},
    };
    // The two row types share no interface here, so the branches only fetch the charge and balance
    // cells, and the checks below them are common to both.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InlineEditCell* charge = nullptr;
        BalanceFigure* balance = nullptr;
        if (row.entry) {
            EntryRow* entry = row.entry();
            ASSERT_NE(entry, nullptr);
            charge = entry->chargeCell();
            balance = entry->balanceCell();
        } else {
            BillRow* billRow = row.bill();
            ASSERT_NE(billRow, nullptr);
            charge = billRow->chargeCell();
            balance = billRow->balanceCell();
        }
        EXPECT_EQ(charge->displayText(), row.charge);
        EXPECT_EQ(balance->text(), row.balance);
        // The editor opens on the row's own amount.
        EXPECT_EQ(u"-$"_s + charge->config().editText, row.charge);
    }
    // The paycheck of Mar 15 adds $2,000.00 to the $1,770.00 left after Fuel. The remaining figure
    // equals the balance of the last dated line, the gift of Mar 25.
    EXPECT_EQ(table->block(second)->balanceCell()->text(), u"$3,770.00"_s);
    EXPECT_EQ(table->remainingCell()->text(), u"$3,595.00"_s);

    // Editing the first "Groceries" changes that row and the balances after it, not the other.
    ASSERT_TRUE(enter(table->block(first)->itemRow(groceries3)->chargeCell(), u"100"_s));
    // The row is looked up again on each pass, so the wait does not depend on the reload keeping
    // the same row object.
    ASSERT_TRUE(spinUntil([&] {
        return table->block(first)->itemRow(groceries3)->chargeCell()->displayText() ==
               u"-$100.00"_s;
    }));
    // The charge fell from $120 to $100, so each later balance rises by $20: Fuel from $1,770.00
    // to $1,790.00, and the second Groceries from $3,690.00 to $3,710.00 with its own charge
    // unchanged.
    EXPECT_EQ(table->block(first)->itemRow(fuel)->balanceCell()->text(), u"$1,790.00"_s);
    EXPECT_EQ(table->block(second)->itemRow(groceries17)->chargeCell()->displayText(),
              u"-$80.00"_s);
    EXPECT_EQ(table->block(second)->itemRow(groceries17)->balanceCell()->text(), u"$3,710.00"_s);
}

TEST_F(LedgerTest, BillsAreListedByThisMonthsDueDayAndOutsideBillsNeverShow) {
    // The override must win over the bill's own day: sorted by 5 this bill would come before Early
    // on the 10th, but sorted by 20 it comes after. The outside bill is due on the 1st, so it
    // would head the list if it were shown.
    const qint64 late = addBill(u"Late"_s, 5, 1000, {.dueDayOverride = 20});
    const qint64 early = addBill(u"Early"_s, 10, 1000);
    const qint64 outside = addBill(u"Elsewhere"_s, 1, 1000, {.isOutside = true});
    start();
    LedgerTable* table = ledger();
    ASSERT_EQ(table->billRows().size(), 2);
    EXPECT_EQ(table->billRows()[0], table->billRow(early));
    EXPECT_EQ(table->billRows()[1], table->billRow(late));
    EXPECT_EQ(table->billRow(outside), nullptr);
    EXPECT_TRUE(dividerCaptions(table).contains(u"BILLS"_s));

    // With every bill outside, the section goes, divider and all.
    await(months.updateBill(late, {.isOutside = true}));
    await(months.updateBill(early, {.isOutside = true}));
    // The two updates went straight to the data and not through a cell of the ledger, so the
    // screen is told to read the month again.
    screen->refresh();
    ASSERT_TRUE(spinUntil([&] { return table->billRows().isEmpty(); }));
    EXPECT_FALSE(dividerCaptions(table).contains(u"BILLS"_s));
    // The divider object is still there to be asked: an empty section hides it and does not delete
    // it.
    EXPECT_FALSE(table->billsDivider()->isVisible());
}

TEST_F(LedgerTest, ControlsAreNamedByFieldAndRowForScreenReaders) {
    // The only pay period of the month is number 2, so the expected "Remove pay period 2" shows
    // that the name uses its number and not its place in the list.
    const qint64 paycheck = addPaycheck(2, march(15), 100000);
    const qint64 groceries = addItem(paycheck, u"Groceries"_s, 4200, march(16));
    const qint64 rent = addBill(u"Rent"_s, 1, 90000);
    start();
    LedgerTable* table = ledger();
    EntryRow* item = table->block(paycheck)->itemRow(groceries);
    BillRow* bill = table->billRow(rent);
    struct Case {
        QWidget* control;
        QString name;
    };
    const Case cases[] = {
        {item->chargeCell(), u"Charge, Groceries"_s},
        {item->paidBox(), u"Paid, Groceries"_s},
        {item->removeButton(), u"Remove Groceries"_s},
        {item->dateCell(), u"Date, Groceries"_s},
        {item->description()->mainCell(), u"Description, Groceries"_s},
        {item->description()->noteCell(), u"Note, Groceries"_s},
        {bill->dateCell(), u"Due day, Rent"_s},
        {bill->chargeCell(), u"Charge, Rent"_s},
        {bill->description()->mainCell(), u"Name, Rent"_s},
        {table->block(paycheck)->removeButton(), u"Remove pay period 2"_s},
        {table->openingBalanceCell(), u"Opening balance"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(accessibleName(c.control), c.name);
    }
    // Besides its name, the paid box must report what it is and its state, or a screen reader
    // could not tell that it can be ticked. The item was added unpaid, hence unchecked.
    QAccessibleInterface* paid = QAccessible::queryAccessibleInterface(item->paidBox());
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(paid->role(), QAccessible::CheckBox);
    EXPECT_FALSE(paid->state().checked);
}

// While a cell is being edited, a reload brought by another row's write leaves the typed text
// and the focus alone.
TEST_F(LedgerTest, AnEditInProgressSurvivesAReloadCausedByAnotherWrite) {
    const qint64 paycheck = addPaycheck(1, march(1), 100000);
    const qint64 groceries = addItem(paycheck, u"Groceries"_s, 4200, march(2));
    const qint64 gas = addItem(paycheck, u"Gas"_s, 3000, march(3));
    start();
    LedgerTable* table = ledger();
    // A month's cells build their editors only when opened.
    EXPECT_EQ(table->findChildren<QLineEdit*>(), QList<QLineEdit*>{});
    EntryRow* editing = table->block(paycheck)->itemRow(groceries);
    InlineEditCell* cell = editing->description()->mainCell();
    // Types without committing, so the cell stays open with text that is not yet stored.
    ASSERT_TRUE(type(cell, u"Groceries and"_s));
    EXPECT_EQ(table->findChildren<QLineEdit*>(), QList<QLineEdit*>{cell->editor()});

    // The paid box of the other row writes, and the dashboard reloads.
    EntryRow* other = table->block(paycheck)->itemRow(gas);
    other->paidBox()->click();
    // items[1] is Gas. The stored value is awaited first and then the box on screen, so the checks
    // below run after the write has gone through.
    ASSERT_TRUE(shows([&](const MonthData& d) { return d.paychecks[0].items[1].isPaid; }));
    ASSERT_TRUE(spinUntil([&] { return other->paidBox()->isChecked(); }));

    // The same object must still stand for the row. A reload that built the rows anew would
    // destroy the open editor along with its text and focus.
    EXPECT_EQ(table->block(paycheck)->itemRow(groceries), editing);
    EXPECT_TRUE(cell->isEditing());
    EXPECT_EQ(cell->editor()->text(), u"Groceries and"_s);
    EXPECT_EQ(QApplication::focusWidget(), cell->editor());
    // The typing goes on and saves as usual.
    QTest::keyClicks(cell->editor(), u" milk"_s);
    QTest::keyClick(cell->editor(), Qt::Key_Return);
    EXPECT_TRUE(shows([&](const MonthData& d) {
        return d.paychecks[0].items[0].description == u"Groceries and milk"_s;
    }));
}

TEST_F(LedgerTest, ATallLedgerKeepsHeaderAndRemainingInViewWhileTheBodyScrolls) {
    const qint64 paycheck = addPaycheck(1, march(1), 500000);
    // Forty items are enough to overflow the body. At 100 cents each they take $40.00 from the
    // $5,000.00 paycheck, which gives the $4,960.00 expected at the end.
    for (int i = 0; i < 40; ++i) {
        addItem(paycheck, u"Item %1"_s.arg(i), 100, march(2), i);
    }
    start();
    LedgerTable* table = ledger();
    auto* body = qobject_cast<QScrollArea*>(table->body());
    ASSERT_NE(body, nullptr);
    // The scroll range is known only once the layout has settled. A maximum above zero proves that
    // the rows do not fit, without which the scrolling below would show nothing.
    ASSERT_TRUE(spinUntil([&] { return body->verticalScrollBar()->maximum() > 0; }));
    // The ledger stays inside the window.
    EXPECT_LE(table->mapTo(screen.get(), QPoint(0, table->height())).y(), screen->height());
    QWidget* header = table->findChild<QWidget*>(u"ledgerHeader"_s);
    QWidget* remaining = table->findChild<QWidget*>(u"remainingRow"_s);
    // Both positions are taken relative to the table, so they would change if the header or the
    // remaining row scrolled along with the body.
    const QPoint headerAt = header->mapTo(table, QPoint());
    const QPoint remainingAt = remaining->mapTo(table, QPoint());
    EXPECT_EQ(remainingAt.y() + remaining->height(), table->height());

    body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
    EXPECT_EQ(header->mapTo(table, QPoint()), headerAt);
    EXPECT_EQ(remaining->mapTo(table, QPoint()), remainingAt);
    EXPECT_EQ(table->remainingCell()->text(), u"$4,960.00"_s);
}

// A balance that moves while its row is scrolled out of the body is drawn anew when the row comes
// into view, however it comes: the pixels on screen are those of a fresh drawing of the window.
TEST_F(LedgerTest, ABalanceMovedOutOfViewIsDrawnRightOnceItComesIntoView) {
    const qint64 paycheck = addPaycheck(1, march(1), 500000);
    for (int i = 0; i < 40; ++i) {
        addItem(paycheck, u"Item %1"_s.arg(i), 100, march(2), i);
    }
    // A new paycheck amount moves every balance below it.
    const struct {
        const char* how;
        QString paycheckAmount;
        QString lastBalanceBefore;
        QString lastBalanceAfter;
        std::function<void(QScrollArea*, EntryRow*)> bringIntoView;
    } ways[] = {
        {"scroll bar to the end", u"5010"_s, u"$4,960.00"_s, u"$4,970.00"_s,
         [](QScrollArea* body, EntryRow*) {
             body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
         }},
        {"focus on the row's charge", u"5020"_s, u"$4,970.00"_s, u"$4,980.00"_s,
         [](QScrollArea*, EntryRow* row) { row->chargeCell()->setFocus(Qt::TabFocusReason); }},
    };
    // What the window shows where the figure is, against the figure drawn anew.
    const auto shownAsDrawnAnew = [&](const QWidget* figure) {
        const QRect onWindow(figure->mapTo(screen.get(), QPoint()), figure->size());
        const QImage shown = screen->screen()->grabWindow(screen->winId()).toImage().copy(onWindow);
        const QImage drawnAnew = screen->grab(onWindow).toImage();
        return shown.convertToFormat(QImage::Format_RGB32) ==
               drawnAnew.convertToFormat(QImage::Format_RGB32);
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        start();
        auto* body = qobject_cast<QScrollArea*>(ledger()->body());
        ASSERT_NE(body, nullptr);
        PayPeriodBlock* block = ledger()->block(paycheck);
        EntryRow* last = block->itemRows().last();
        BalanceFigure* figure = last->balanceCell();
        // The figure is measured in the coordinates of the viewport, which stay put while the
        // content moves. Even a partial overlap counts as in view.
        const auto inView = [&] {
            const QRect at(figure->mapTo(body->viewport(), QPoint()), figure->size());
            return at.intersects(body->viewport()->rect());
        };
        ASSERT_FALSE(inView());
        EXPECT_EQ(figure->text(), way.lastBalanceBefore);

        ASSERT_TRUE(enter(block->amountCell(), way.paycheckAmount));
        // The text changes while the row is still out of sight, so what remains to be proved is
        // the drawing and not the value.
        ASSERT_TRUE(spinUntil([&] { return figure->text() == way.lastBalanceAfter; }))
            << figure->text().toStdString();
        // Leaves time for pending paints, then makes sure that the edit itself did not scroll the
        // last row into view, which would spoil the case.
        QTest::qWait(50);
        ASSERT_FALSE(inView());
        // The paycheck's own balance, in view all along, is drawn at once.
        EXPECT_TRUE(shownAsDrawnAnew(block->balanceCell()));

        way.bringIntoView(body, last);
        ASSERT_TRUE(spinUntil(inView));
        // Being in view is a matter of position only, so the paint that follows the scroll gets
        // time to reach the screen before the pixels are read.
        QTest::qWait(50);
        EXPECT_TRUE(shownAsDrawnAnew(figure));
        EXPECT_EQ(heardText(figure), way.lastBalanceAfter);
    }
}

}  // namespace
