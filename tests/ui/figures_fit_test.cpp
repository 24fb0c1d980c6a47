// SPDX-License-Identifier: GPL-3.0-or-later
// What a user sees of the ledger and the right-hand column: whole add controls in a ledger that
// scrolls, captions over their columns, and every amount up to $99,999.99 shown whole at the
// smallest window.

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "ledger_test_support.h"
#include "money/amount_text.h"
#include "money/money_format.h"
#include "ui/common/buttons/add_row_button.h"
#include "ui/ledger/balance_figure.h"
#include "ui/ledger/bill_row.h"
#include "ui/ledger/entry_row.h"
#include "ui/ledger/pay_period_block.h"
#include "ui/right_column/bills/bill_config_row.h"
#include "ui/right_column/bills/bills_panel.h"
#include "ui/right_column/spending/misc_row.h"
#include "ui/right_column/spending/misc_spend_card.h"

using namespace Qt::StringLiterals;

namespace {

// The right edge of a widget in window coordinates.
int rightEdge(const QWidget* widget) {
    // Mapping to the window makes widgets with different parents comparable. The point at x =
    // width() lies just past the last pixel, which does no harm as both sides of a comparison are
    // measured alike.
    return widget->mapTo(widget->window(), QPoint(widget->width(), 0)).x();
}

// Matches the whole text of a label in the ledger's header and gives null when there is none.
// rightEdge() does not check for null, so the text passed must be one the header has.
QLabel* caption(LedgerTable* table, const QString& text) {
    for (QLabel* label : table->findChild<QWidget*>(u"ledgerHeader"_s)->findChildren<QLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

// A figure shows its text whole when the text fits its width.
bool showsWhole(const QWidget* figure, const QString& text) {
    // Measured against contentsRect(), which leaves out margins and frame; a text exactly as wide
    // as that still counts as whole.
    return figure->fontMetrics().horizontalAdvance(text) <= figure->contentsRect().width();
}

TEST_F(LedgerTest, AddStripsOpenWholeAndCaptionsStandOverTheirColumnsWhetherOrNotTheBodyScrolls) {
    const qint64 paycheck = addPaycheck(1, march(1), 300000);
    const qint64 groceries = addItem(paycheck, u"Groceries"_s, 12000, march(3));
    const qint64 rent = addBill(u"Rent"_s, 4, 150000);
    start();
    // The order matters: the items added in the scrolling pass stay, so the pass without a scroll
    // bar has to come first.
    for (const bool scrolls : {false, true}) {
        SCOPED_TRACE(scrolls ? "scrolling" : "not scrolling");
        if (scrolls) {
            // With the groceries this makes 25 items. The dates run from 5 to 24 March and then
            // start over, so i = 20 falls on the 5th again.
            for (int i = 0; i < 24; ++i) {
                addItem(paycheck, u"Item %1"_s.arg(i), 1000 + i, march(5 + i % 20), i + 1);
            }
            screen->refresh();
            ASSERT_TRUE(shows([](const MonthData& d) { return d.paychecks[0].items.size() > 20; }));
        }
        auto* body = static_cast<QScrollArea*>(ledger()->body());
        // Confirms that the layout really is in the state this pass is about before anything is
        // measured.
        ASSERT_TRUE(spinUntil([&] { return body->verticalScrollBar()->isVisible() == scrolls; }));
        QTest::qWait(50);

        // A row outside the pay periods' frames stands on the ledger's own grid.
        BillRow* row = ledger()->billRow(rent);
        body->ensureWidgetVisible(row);
        // The header's captions and the body's cells have different parents, so a scroll bar that
        // narrows only the body would push these edges apart.
        EXPECT_EQ(rightEdge(caption(ledger(), u"CHARGE"_s)), rightEdge(row->chargeCell()));
        EXPECT_EQ(rightEdge(caption(ledger(), u"BALANCE"_s)), rightEdge(row->balanceCell()));
        EXPECT_EQ(rightEdge(ledger()->remainingCell()), rightEdge(row->balanceCell()));

        for (const QString& name :
             {u"addImportantEvent"_s, u"addPayPeriod"_s, u"addNotableEvent"_s}) {
            SCOPED_TRACE(name.toStdString());
            AddRowButton* add = ledger()->findChild<AddRowButton*>(name);
            QWidget* strip = add->parentWidget();
            // The margin of 40 leaves room below for the strip to grow from 8 to 28 pixels without
            // running out of view.
            body->ensureWidgetVisible(strip, 0, 40);
            // The folded strip is 8 pixels high, so y = 4 is its middle.
            QTest::mouseMove(strip, QPoint(20, 4));
            ASSERT_TRUE(spinUntil([&] { return add->isVisible(); }));
            // Polled because the strip may reach the button's height some time after the button
            // shows; a lower strip would cut the button off.
            EXPECT_TRUE(spinUntil([&] { return strip->height() == add->height(); }))
                << strip->height() << " for a button of " << add->height();
            EXPECT_EQ(add->height(), 28);
            // Moves the pointer to the header, outside the strip, which is what hides the button
            // again.
            QTest::mouseMove(ledger()->findChild<QWidget*>(u"ledgerHeader"_s), QPoint(5, 5));
            ASSERT_TRUE(spinUntil([&] { return !add->isVisible(); }));
            // The strip folds back before the next one is pointed at: the rows below move up.
            ASSERT_TRUE(spinUntil([&] { return strip->height() == 8; }));
            QTest::qWait(30);
        }
    }

    // A bill's charge editor is as wide as an item's.
    LedgerTable* table = ledger();
    auto* body = static_cast<QScrollArea*>(table->body());
    EntryRow* item = table->block(paycheck)->itemRow(groceries);
    body->ensureWidgetVisible(item);
    ASSERT_TRUE(openCell(item->chargeCell()));
    // Read while the editor is open, since Escape on the next line ends the edit.
    const int itemEditor = item->chargeCell()->editor()->width();
    QTest::keyClick(item->chargeCell()->editor(), Qt::Key_Escape);
    BillRow* bill = nullptr;
    // Keeps the last bill row found; the check after the loop stops the test if there was none.
    for (BillRow* candidate : table->findChildren<BillRow*>()) {
        bill = candidate;
    }
    ASSERT_NE(bill, nullptr);
    body->ensureWidgetVisible(bill);
    ASSERT_TRUE(openCell(bill->chargeCell()));
    EXPECT_EQ(bill->chargeCell()->editor()->width(), itemEditor);
    QTest::keyClick(bill->chargeCell()->editor(), Qt::Key_Escape);
}

TEST_F(LedgerTest, EveryAmountUpToTheLargestShowsWholeAtTheSmallestWindow) {
    // The amounts start at 0 here and are set in the loop, so the same rows are measured at each
    // size.
    const qint64 paycheck = addPaycheck(1, march(1), 0);
    const qint64 item = addItem(paycheck, u"Groceries"_s, 0, march(3));
    const qint64 payout = addPayout(0, u"Insurance"_s, 0, march(2));
    const qint64 bill =
        addBill(u"Mortgage"_s, 4, 0, {.outstandingBalanceCents = std::optional<qint64>(0)});
    const qint64 misc = addMiscItem(u"Laptop"_s, 0);
    start();
    screen->resize(900, 600);
    QTest::qWait(50);
    // In cents: $9,999.99, $12,345.67 and $99,999.99, the last being the largest that has to fit.
    for (const qint64 cents : {999999LL, 1234567LL, 9999999LL}) {
        SCOPED_TRACE(cents);
        await(months.updatePaycheck(paycheck, {.amountCents = cents}));
        await(months.updatePayPeriodItem(item, {.amountCents = cents}));
        await(months.updatePayout(payout, {.amountCents = cents}));
        await(months.updateBill(bill, {.defaultAmountCents = cents,
                                       .outstandingBalanceCents = std::optional<qint64>(cents)}));
        MiscItemsCompanion miscChange;
        miscChange.amountCents = cents;
        await(months.updateMiscItem(misc, miscChange));
        await(months.updateMonthPlan(planId, {.eatingOutBudgetCents = cents}));
        screen->refresh();
        // The misc amount stands for the whole set: every update was awaited before the refresh,
        // so once it shows, the data on screen was loaded after them all.
        ASSERT_TRUE(shows([&](const MonthData& d) { return d.miscItems[0].amountCents == cents; }));
        QTest::qWait(50);

        LedgerTable* table = ledger();
        // Collected anew in each pass, after the refresh, so no pointer is carried over from the
        // pass before.
        QList<InlineEditCell*> cells{
            table->block(paycheck)->itemRow(item)->chargeCell(),
            table->block(paycheck)->findChild<InlineEditCell*>(u"chargeCell"_s),
            table->payoutRow(payout)->chargeCell(), find<InlineEditCell>(u"eatingOut"_s)};
        for (BillRow* row : table->findChildren<BillRow*>()) {
            cells.append(row->chargeCell());
        }
        BillConfigRow* billRow = find<BillsPanel>(u"billsPanel"_s)->row(bill);
        cells.append(billRow->findChild<InlineEditCell*>(u"billAmount"_s));
        cells.append(billRow->findChild<InlineEditCell*>(u"billBalance"_s));
        cells.append(find<MiscSpendCard>(u"miscSpendCard"_s)
                         ->row(misc)
                         ->findChild<InlineEditCell*>(u"miscAmount"_s));
        for (InlineEditCell* cell : cells) {
            SCOPED_TRACE(cell->accessibleName().toStdString());
            ASSERT_TRUE(cell->isVisible());
            // Compares the text the cell has on show with its full display text; a shortened
            // amount would make them differ.
            EXPECT_EQ(cell->shownText(), cell->displayText());
        }
        // These are not InlineEditCells, so their text is measured with the widget's own font
        // instead.
        QList<std::pair<const QWidget*, QString>> figures;
        for (const QLabel* label : {table->remainingCell(), find<QLabel>(u"miscTotal"_s),
                                    find<QLabel>(u"luxuryLeft"_s)}) {
            figures.append({label, label->text()});
        }
        for (const BalanceFigure* balance : table->findChildren<BalanceFigure*>()) {
            // Hidden balances are left out, as their width says nothing about what the user sees.
            if (balance->isVisible()) {
                figures.append({balance, balance->text()});
            }
        }
        // Three labels are always in the list, so more than three means at least one visible
        // running balance was found.
        ASSERT_GT(figures.size(), 3);
        for (const auto& [figure, text] : std::as_const(figures)) {
            SCOPED_TRACE((figure->objectName() + u" "_s + text).toStdString());
            // Running figures add up beyond the largest amount; those within it show whole.
            const auto shown = money::parseAmountCents(text.section(u' ', 0, 0));
            // Only the part before the first space is parsed, so words after the amount do not get
            // in the way; a figure that does not start with an amount fails here.
            ASSERT_TRUE(shown.has_value());
            // Uses the magnitude, so negative figures down to -$99,999.99 have to fit too.
            if (money::magnitude(*shown) <= 9999999) {
                // The width test takes the full text, including any words after the amount.
                EXPECT_TRUE(showsWhole(figure, text));
            }
        }
    }
}

}  // namespace
