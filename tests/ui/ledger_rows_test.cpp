// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>

#include "database/settings_dao.h"
#include "ledger_test_support.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/common/theme.h"
#include "ui/ledger/balance_figure.h"
#include "ui/ledger/bill_row.h"
#include "ui/ledger/entry_row.h"
#include "ui/ledger/grid_row.h"
#include "ui/ledger/ledger_dates.h"
#include "ui/ledger/noted_description.h"
#include "ui/ledger/paid_box.h"
#include "ui/ledger/pay_period_block.h"

using namespace Qt::StringLiterals;

namespace {

// True when the action started no write: the statements it queued run before the log closes.
bool writesNothing(AppDatabase& db, const std::function<void()>& action) {
    StatementLog log;
    log.install(db);
    action();
    log.remove(db);
    for (const QString& entry : log.entries()) {
        if (entry.startsWith(u"UPDATE"_s) || entry.startsWith(u"INSERT"_s) ||
            entry.startsWith(u"DELETE"_s)) {
            return false;
        }
    }
    return true;
}

// Typed into the date of an item dated 2 March of the given year, in the March 2026 plan;
// none: refused, nothing is written.
struct DateCase {
    const char* typed;
    int year;
    std::optional<QDate> expected;
};

TEST_F(LedgerTest, TypedDatesAreReadAgainstTheRowsOwnDate) {
    // A zone with daylight saving, which starts between 2 and 15 March 2026.
    TimeZoneGuard zone("America/New_York");
    const DateCase cases[] = {
        {"15", 2026, QDate(2026, 3, 15)},
        {"4/1", 2026, QDate(2026, 4, 1)},
        {"0x0A", 2026, QDate(2026, 3, 10)},
        {" 3 / 31 ", 2026, QDate(2026, 3, 31)},
        // The year is the one nearest the plan's month, not the row's.
        {"2/28", 2028, QDate(2026, 2, 28)},
        {"  Jan   9 ", 2027, QDate(2026, 1, 9)},
        {"Oct 1", 2026, QDate(2025, 10, 1)},
        // The form the ledger shows, with the month's name or its three letters, either order.
        {"Mar 15", 2026, QDate(2026, 3, 15)},
        {"15 Mar", 2026, QDate(2026, 3, 15)},
        {"april 4", 2026, QDate(2026, 4, 4)},
        {"4 APRIL", 2026, QDate(2026, 4, 4)},
        // Dates the calendar does not have.
        {"2/30", 2026, std::nullopt},
        {"13/1", 2026, std::nullopt},
        {"0", 2026, std::nullopt},
        {"-1", 2026, std::nullopt},
        {"Feb 30", 2026, std::nullopt},
        {"Jan 45", 2026, std::nullopt},
        {"Mar", 2026, std::nullopt},
        {"Marc 3", 2026, std::nullopt},
        {"Mar 3 4", 2026, std::nullopt},
        {"Mar Apr", 2026, std::nullopt},
        {"Mar 3rd", 2026, std::nullopt},
        {"3/15/2026", 2026, std::nullopt},
        {"abc", 2026, std::nullopt},
        {"4/", 2026, std::nullopt},
        {"1.5", 2026, std::nullopt},
        {"99999999999", 2026, std::nullopt},
        {"1/99999999999999999999", 2026, std::nullopt},
    };
    const qint64 paycheck = addPaycheck(1, march(1), 100000);
    const qint64 item = addItem(paycheck, u"Groceries"_s, 4200, march(2));
    start();
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const QDateTime before = QDate(c.year, 3, 2).startOfDay();
        await(months.updatePayPeriodItem(item, {.date = before}));
        screen->refresh();
        ASSERT_TRUE(
            shows([&](const MonthData& d) { return d.paychecks[0].items[0].date == before; }));
        InlineEditCell* cell = ledger()->block(paycheck)->itemRow(item)->dateCell();
        ASSERT_EQ(cell->displayText(), u"Mar 2"_s);
        if (c.expected) {
            ASSERT_TRUE(enter(cell, QString::fromUtf8(c.typed)));
            const QDateTime expected = c.expected->startOfDay();
            ASSERT_TRUE(shows(
                [&](const MonthData& d) { return d.paychecks[0].items[0].date == expected; }));
            EXPECT_EQ(cell->displayText(), ledger::formatDayMonth(*c.expected));
        } else {
            EXPECT_TRUE(
                writesNothing(*db, [&] { ASSERT_TRUE(enter(cell, QString::fromUtf8(c.typed))); }));
            // Refused visibly: the editor stays with its red outline until Escape.
            EXPECT_TRUE(cell->isEditing());
            EXPECT_TRUE(cell->hasError());
            EXPECT_EQ(cell->outlineColor(), QColor::fromRgba(theme::alertRed));
            QTest::keyClick(cell->editor(), Qt::Key_Escape);
            EXPECT_FALSE(cell->isEditing());
            EXPECT_EQ(stored().paychecks[0].items[0].date, before);
            EXPECT_EQ(cell->displayText(), u"Mar 2"_s);
        }
    }

    // Santiago's clocks jump from 00:00 to 01:00 on 6 September 2026: a date typed onto that
    // day is stored as its start.
    TimeZoneGuard santiago("America/Santiago");
    const QDateTime september2 = QDate(2026, 9, 2).startOfDay();
    await(months.updatePayPeriodItem(item, {.date = september2}));
    screen->refresh();
    ASSERT_TRUE(
        shows([&](const MonthData& d) { return d.paychecks[0].items[0].date == september2; }));
    InlineEditCell* cell = ledger()->block(paycheck)->itemRow(item)->dateCell();
    ASSERT_TRUE(enter(cell, u"6"_s));
    const QDateTime september6 = QDate(2026, 9, 6).startOfDay();
    ASSERT_EQ(september6.time(), QTime(1, 0));
    ASSERT_TRUE(
        shows([&](const MonthData& d) { return d.paychecks[0].items[0].date == september6; }));
    EXPECT_EQ(cell->displayText(), u"Sep 6"_s);
}

// The charge of an item or payout: signed by the line, coloured by it, highlighted for money in.
TEST_F(LedgerTest, ChargesAreSignedColouredAndHighlightedByTheirLine) {
    struct Case {
        const char* typed;
        qint64 cents;
        const char* shown;
        QRgb colour;
        bool highlighted;
    };
    const Case cases[] = {
        {"12.00", 1200, "-$12.00", theme::warnAmber, false},
        {"-12.00", -1200, "+$12.00", theme::accentGreen, true},
        {"0", 0, "$0.00", theme::textDim, false},
    };
    const qint64 paycheck = addPaycheck(1, march(1), 100000);
    const qint64 item = addItem(paycheck, u"Groceries"_s, 500, march(2));
    const qint64 payout = addPayout(0, u"Flights"_s, 500, march(3));
    start();
    struct Row {
        const char* kind;
        std::function<EntryRow*()> row;
        std::function<qint64(const MonthData&)> stored;
    };
    const Row rows[] = {
        {"item", [&] { return ledger()->block(paycheck)->itemRow(item); },
         [](const MonthData& d) { return d.paychecks[0].items[0].amountCents; }},
        {"payout", [&] { return ledger()->payoutRow(payout); },
         [](const MonthData& d) { return d.importantPayouts[0].amountCents; }},
    };
    for (const Row& r : rows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(r.kind) + " " + c.typed);
            EntryRow* row = r.row();
            ASSERT_TRUE(enter(row->chargeCell(), QString::fromUtf8(c.typed)));
            ASSERT_TRUE(shows([&](const MonthData& d) { return r.stored(d) == c.cents; }));
            ASSERT_TRUE(spinUntil(
                [&] { return row->chargeCell()->displayText() == QString::fromUtf8(c.shown); }));
            EXPECT_EQ(row->chargeCell()->config().color, QColor::fromRgba(c.colour));
            EXPECT_EQ(row->fill().isValid(), c.highlighted);
            // The edit form is the stored amount, whatever the sign shown.
            EXPECT_EQ(row->chargeCell()->config().editText,
                      c.cents == 1200 ? u"12.00"_s : (c.cents == 0 ? u"0.00"_s : u"-12.00"_s));
        }
    }
}

// Edits of a bill in the ledger go to this month's overrides: set by a new value, cleared by
// the empty text or the bill's own value.
TEST_F(LedgerTest, BillOverridesAreSetAndClearedThroughTheLedger) {
    const qint64 rent = addBill(u"Rent"_s, 10, 90000, {.subtitle = u"Flat"_s});
    start();
    BillRow* row = ledger()->billRow(rent);
    ASSERT_NE(row, nullptr);
    using Getter = std::function<InlineEditCell*()>;
    const Getter day = [&] { return row->dateCell(); };
    const Getter name = [&] { return row->description()->mainCell(); };
    const Getter note = [&] { return row->description()->noteCell(); };
    const Getter amount = [&] { return row->chargeCell(); };
    struct Case {
        const char* what;
        Getter cell;
        QString typed;
        std::function<bool(const BillDefinition&)> stored;
        QString shown;
        QColor colour;
    };
    const QColor pale = QColor::fromRgba(theme::paleBlue);
    const Case cases[] = {
        {"day override", day, u"31"_s, [](auto& b) { return b.dueDayOverride == 31; }, u"Mar 31"_s,
         pale},
        {"own day clears", day, u"10"_s, [](auto& b) { return !b.dueDayOverride; }, u"Mar 10"_s,
         QColor::fromRgba(theme::textLabel)},
        {"day again", day, u"3"_s, [](auto& b) { return b.dueDayOverride == 3; }, u"Mar 3"_s, pale},
        {"empty day clears", day, u""_s, [](auto& b) { return !b.dueDayOverride; }, u"Mar 10"_s,
         QColor::fromRgba(theme::textLabel)},
        {"day in the shown form", day, u"Mar 7"_s, [](auto& b) { return b.dueDayOverride == 7; },
         u"Mar 7"_s, pale},
        {"day named after", day, u"12 march"_s, [](auto& b) { return b.dueDayOverride == 12; },
         u"Mar 12"_s, pale},
        {"name override", name, u"Home"_s, [](auto& b) { return b.nameOverride == u"Home"_s; },
         u"Home"_s, pale},
        {"own name clears", name, u"Rent"_s, [](auto& b) { return !b.nameOverride; }, u"Rent"_s,
         QColor::fromRgba(theme::textPrimary)},
        {"name again", name, u"Flat rent"_s,
         [](auto& b) { return b.nameOverride == u"Flat rent"_s; }, u"Flat rent"_s, pale},
        {"empty name clears", name, u""_s, [](auto& b) { return !b.nameOverride; }, u"Rent"_s,
         QColor::fromRgba(theme::textPrimary)},
        {"note override", note, u"Unit 2"_s,
         [](auto& b) { return b.subtitleOverride == u"Unit 2"_s; }, u"Unit 2"_s,
         theme::withOpacity(theme::paleBlue, 0.7)},
        {"empty note brings the own note back", note, u""_s,
         [](auto& b) { return !b.subtitleOverride; }, u"Flat"_s, QColor::fromRgba(theme::textDim)},
        {"amount override", amount, u"875.5"_s,
         [](auto& b) { return b.amountOverrideCents == 87550; }, u"-$875.50"_s, pale},
        {"amount in the shown form", amount, u"$1,250.00"_s,
         [](auto& b) { return b.amountOverrideCents == 125000; }, u"-$1,250.00"_s, pale},
        {"empty amount clears", amount, u""_s, [](auto& b) { return !b.amountOverrideCents; },
         u"-$900.00"_s, QColor::fromRgba(theme::warnAmber)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(enter(c.cell(), c.typed));
        ASSERT_TRUE(shows([&](const MonthData& d) { return c.stored(d.bills[0]); }));
        ASSERT_TRUE(spinUntil([&] { return c.cell()->displayText() == c.shown; }));
        EXPECT_EQ(c.cell()->config().color, c.colour);
        // The row still finds its line through the bill's own name and note.
        EXPECT_TRUE(row->isVisible());
        EXPECT_EQ(ledger()->billRow(rent), row);
        EXPECT_NE(row->balanceCell()->text(), QString());
    }
    EXPECT_EQ(row->chargeCell()->config().editText, u"900.00"_s);

    // Days outside 1 to 31 and amounts that are not amounts are refused in the cell.
    struct Refused {
        Getter cell;
        QString typed;
    };
    const Refused refused[] = {{day, u"0"_s},       {day, u"32"_s},      {day, u"x"_s},
                               {day, u"Apr 7"_s},   {day, u"Mar 32"_s},  {amount, u"5$"_s},
                               {amount, u"1,25"_s}, {amount, u"12,50"_s}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.typed.toStdString());
        EXPECT_TRUE(writesNothing(*db, [&] { ASSERT_TRUE(enter(r.cell(), r.typed)); }));
        EXPECT_TRUE(r.cell()->isEditing());
        EXPECT_TRUE(r.cell()->hasError());
        QTest::keyClick(r.cell()->editor(), Qt::Key_Escape);
    }
}

// The wrench marks an amount the payment rules computed until this month's amount is typed;
// auto-pay bills show their tag; a due day is shown as stored.
TEST_F(LedgerTest, BillRowsShowRuleAmountsAutoPayAndTheStoredDay) {
    const qint64 card = addBill(u"Visa"_s, 25, 5000, {.outstandingBalanceCents = 240000});
    const qint64 autoPay = addBill(u"Internet"_s, 8, 6999, {.isAutoPay = true});
    const qint64 paycheck = addPaycheck(1, march(1), 300000);
    Q_UNUSED(paycheck);
    PaymentRulesCompanion rule = PaymentRulesCompanion::insert(planId, card, 0, 0, 0);
    rule.minimumAmountCents = 7500;
    await(settingsDao.addPaymentRule(rule));
    start();
    ASSERT_TRUE(spinUntil([&] { return !screen->computed()->solverResult.payments.empty(); }));
    BillRow* row = ledger()->billRow(card);
    ASSERT_TRUE(spinUntil([&] { return row->chargeCell()->displayText() == u"-$75.00"_s; }));
    EXPECT_TRUE(row->wrench()->isVisible());
    EXPECT_EQ(row->chargeCell()->config().color, QColor::fromRgba(theme::warnAmber));

    // The same figure typed again still becomes this month's amount.
    ASSERT_TRUE(enter(row->chargeCell(), u"75.00"_s));
    ASSERT_TRUE(shows([&](const MonthData& d) { return d.bills[1].amountOverrideCents == 7500; }));
    ASSERT_TRUE(spinUntil([&] { return !row->wrench()->isVisible(); }));
    EXPECT_EQ(row->chargeCell()->config().color, QColor::fromRgba(theme::paleBlue));

    ASSERT_TRUE(enter(row->chargeCell(), u""_s));
    ASSERT_TRUE(spinUntil([&] { return row->wrench()->isVisible(); }));
    EXPECT_EQ(row->chargeCell()->displayText(), u"-$75.00"_s);

    // A day past the end of the plan's month is shown as stored.
    await(months.updateBill(autoPay, {.dueDay = 31}));
    await(months.updateMonthPlan(planId, {.month = 2}));
    screen->refresh();
    BillRow* internet = ledger()->billRow(autoPay);
    ASSERT_TRUE(spinUntil([&] { return internet->dateCell()->displayText() == u"Feb 31"_s; }));

    // An auto-pay bill shows the tag in place of the paid box.
    EXPECT_TRUE(internet->autoTag()->isVisible());
    EXPECT_FALSE(internet->paidBox()->isVisible());
    EXPECT_FALSE(row->autoTag()->isVisible());
    EXPECT_TRUE(row->paidBox()->isVisible());
}

TEST_F(LedgerTest, RowsFollowTheirDatesWithinTheirSection) {
    const qint64 paycheck = addPaycheck(1, march(1), 100000);
    const qint64 late = addItem(paycheck, u"Late"_s, 100, march(9), 0);
    const qint64 early = addItem(paycheck, u"Early"_s, 100, march(3), 1);
    const qint64 alsoEarly = addItem(paycheck, u"Also early"_s, 100, march(3), 2);
    const qint64 moved = addPayout(0, u"Moved"_s, 100, march(5), 0);
    const qint64 staying = addPayout(0, u"Staying"_s, 100, march(10), 1);
    start();
    PayPeriodBlock* block = ledger()->block(paycheck);
    EXPECT_EQ(block->itemRows(), (QList<EntryRow*>{block->itemRow(early), block->itemRow(alsoEarly),
                                                   block->itemRow(late)}));

    EntryRow* movedRow = ledger()->payoutRow(moved);
    ASSERT_TRUE(enter(movedRow->dateCell(), u"20"_s));
    ASSERT_TRUE(spinUntil(
        [&] { return ledger()->importantRows().first() == ledger()->payoutRow(staying); }));
    EXPECT_EQ(ledger()->importantRows().last(), movedRow);
    EXPECT_EQ(movedRow->dateCell()->displayText(), u"Mar 20"_s);
}

// Moscow's clocks went back for good on 26 October 2014 at 02:00 (+04 to +03), with no
// daylight saving on either side. The rows keep the order of their stored seconds: 01:45 of the
// first pass, then 01:30 of the second, and the balances follow that order.
TEST_F(LedgerTest, AnHourThatRepeatsWithoutDaylightSavingKeepsTheOrderOfItsSeconds) {
    TimeZoneGuard zone("Europe/Moscow");
    const qint64 paycheck = addPaycheck(1, march(1), 100000);
    const qint64 second = addItem(paycheck, u"Second pass"_s, 2000,
                                  QDateTime::fromSecsSinceEpoch(1414276200, Qt::UTC), 0);
    const qint64 first = addItem(paycheck, u"First pass"_s, 1000,
                                 QDateTime::fromSecsSinceEpoch(1414273500, Qt::UTC), 1);
    start();
    PayPeriodBlock* block = ledger()->block(paycheck);
    EXPECT_EQ(block->itemRows(), (QList<EntryRow*>{block->itemRow(first), block->itemRow(second)}));
    EXPECT_EQ(block->itemRow(first)->balanceCell()->text(), u"-$10.00"_s);
    EXPECT_EQ(block->itemRow(second)->balanceCell()->text(), u"-$30.00"_s);
    EXPECT_EQ(block->balanceCell()->text(), u"$970.00"_s);
}

TEST_F(LedgerTest, APayPeriodBlockNamesItsPeriodAndGoesWithItsItems) {
    const qint64 first = addPaycheck(1, march(1), 100000);
    const qint64 second = addPaycheck(2, march(15), 215000);
    const qint64 third = addPaycheck(3, march(29), 50000);
    addItem(second, u"Rent share"_s, 40000, march(16));
    start();
    PayPeriodBlock* block = ledger()->block(second);
    EXPECT_EQ(block->title()->text(), u"PAY PERIOD #2 — MAR 15"_s);
    EXPECT_EQ(block->amountCell()->displayText(), u"+$2,150.00"_s);
    EXPECT_EQ(block->amountCell()->config().editText, u"2150.00"_s);
    // A paycheck row without items below it has no line beneath.
    EXPECT_TRUE(block->paycheckRow()->line().isValid());
    EXPECT_FALSE(ledger()->block(first)->paycheckRow()->line().isValid());

    // The remove control shows while the pointer is over the block.
    EXPECT_FALSE(block->removeButton()->isVisible());
    QTest::mouseMove(block, QPoint(40, 10));
    ASSERT_TRUE(spinUntil([&] { return block->removeButton()->isVisible(); }));
    QTest::mouseClick(block->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(shows([](const MonthData& d) { return d.paychecks.size() == 2; }));
    EXPECT_EQ(rowCount(*db, u"pay_period_items"_s), 0);
    ASSERT_TRUE(spinUntil([&] { return ledger()->blocks().size() == 2; }));
    EXPECT_EQ(ledger()->block(third)->title()->text(), u"PAY PERIOD #3 — MAR 29"_s);
}

TEST_F(LedgerTest, EmptyDescriptionsAreKeptAndEmptyCommentsRemoved) {
    const qint64 paycheck = addPaycheck(1, march(1), 100000);
    const qint64 item = addItem(paycheck, u"Groceries"_s, 4200, march(2));
    await(months.updatePayPeriodItem(item, {.comment = u"weekly"_s}));
    start();
    EntryRow* row = ledger()->block(paycheck)->itemRow(item);
    NotedDescription* description = row->description();
    EXPECT_TRUE(description->noteCell()->isVisible());
    EXPECT_EQ(description->noteCell()->displayText(), u"weekly"_s);

    ASSERT_TRUE(enter(description->noteCell(), u""_s));
    ASSERT_TRUE(shows([](const MonthData& d) { return !d.paychecks[0].items[0].comment; }));
    // Without a comment the note cell shows only while the row is worked on: once the focus the
    // ended edit left on it has gone and the pointer is elsewhere, it hides.
    description->noteCell()->clearFocus();
    QTest::mouseMove(ledger()->findChild<QWidget*>(u"ledgerHeader"_s), QPoint(5, 5));
    ASSERT_TRUE(spinUntil([&] { return !description->noteCell()->isVisible(); }));
    QTest::mouseMove(description, QPoint(5, 5));
    ASSERT_TRUE(spinUntil([&] { return description->noteCell()->isVisible(); }));
    EXPECT_EQ(description->noteCell()->displayText(), u"add note..."_s);

    ASSERT_TRUE(enter(description->mainCell(), u""_s));
    ASSERT_TRUE(
        shows([](const MonthData& d) { return d.paychecks[0].items[0].description.isEmpty(); }));
    // The line of an empty description has an empty label, and the row still finds it.
    EXPECT_TRUE(spinUntil([&] {
        return row->isVisible() && row->description()->mainCell()->displayText().isEmpty();
    }));
    EXPECT_EQ(accessibleName(row->removeButton()), u"Remove untitled row"_s);
}

}  // namespace
