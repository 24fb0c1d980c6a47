// SPDX-License-Identifier: GPL-3.0-or-later
// The words screen readers are given without the focus moving: what a change did, what an edit
// moved, and how the spoken notice joins what is said at one moment.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "dashboard_base_fixture.h"
#include "database/tables.h"
#include "support/test_support.h"
#include "ui/common/buttons/tap_button.h"
#include "ui/common/text/month_path_text.h"
#include "ui/common/text/spoken_notice.h"
#include "ui/window/change_name.h"

using namespace Qt::StringLiterals;

namespace {

// Checks the spoken texts from the inside out. Plain table tests feed made-up row changes to
// nameOfChange and made-up month paths to monthAnswersText; a bare window then shows how
// sayInWindow gathers words into one SpokenNotice. The last tests edit a seeded month on the real
// screen and read the notice that results. Words are spoken after a delay, so these tests wait for
// the notice, or wait past the delay to show that it stayed silent.
RowChange row(QStringView table, RowChange::Kind kind, qint64 id, QHash<QString, SqlValue> before,
              QHash<QString, SqlValue> after = {}) {
    return {table.toString(), kind, id, std::move(before), std::move(after)};
}

// What the screen calls the rows it shows.
QString shownName(QStringView table, qint64 id) {
    if (table == tables::paycheckDefinitions && id == 7) {
        return u"pay period 1"_s;
    }
    if (table == tables::payPeriodItems && id == 3) {
        return u"Groceries"_s;
    }
    // An empty name means the screen does not show the row. Item 6 in pay period 8 takes this path
    // and is told as plain "remove item".
    return {};
}

// The expected outcome of one change. Whether it counts as a removal is not listed apart: it
// follows from removalText being filled.
struct NameCase {
    const char* what;
    RowChange change;
    QString label;
    QString removalText;  // empty: no removal
};

// A deleted row is named from its own old values, and its pay period through the screen's name for
// paycheckId 7. The charge edit carries amounts alone, so "Groceries" comes from shownName for id
// 3. The deleted pay period is called #2 after its sequence, although shownName knows the same id
// as "pay period 1".
TEST(SpokenChangeNames, SayTheRowItsAmountAndWhereItWas) {
    using Kind = RowChange::Kind;
    const NameCase cases[] = {
        {"an item removed from its pay period",
         row(tables::payPeriodItems, Kind::deleted, 4,
             {{u"description"_s, u"Gas"_s},
              {u"amountCents"_s, qint64(6000)},
              {u"paycheckId"_s, qint64(7)}}),
         u"Gas $60.00 removed from pay period 1"_s, u"Removed Gas $60.00 from pay period 1"_s},
        {"a charge changed, its name from the screen",
         row(tables::payPeriodItems, Kind::updated, 3, {{u"amountCents"_s, qint64(5000)}},
             {{u"amountCents"_s, qint64(17500)}}),
         u"Groceries $50.00 to $175.00"_s,
         {}},
        {"a misc item removed, with no pay period",
         row(tables::miscItems, Kind::deleted, 9,
             {{u"description"_s, u"Books"_s}, {u"amountCents"_s, qint64(3000)}}),
         u"Books $30.00 removed"_s, u"Removed Books $30.00"_s},
        {"a renamed item keeps the edit's words",
         row(tables::payPeriodItems, Kind::updated, 5, {{u"description"_s, u"Rent"_s}},
             {{u"description"_s, u"Lease"_s}}),
         u"edit item Rent"_s,
         {}},
        {"an untitled item the screen does not show",
         row(tables::payPeriodItems, Kind::deleted, 6,
             {{u"description"_s, u""_s},
              {u"amountCents"_s, qint64(0)},
              {u"paycheckId"_s, qint64(8)}}),
         u"remove item"_s, u"Removed item"_s},
        {"a pay period",
         row(tables::paycheckDefinitions, Kind::deleted, 7, {{u"sequence"_s, qint64(2)}}),
         u"remove pay period #2"_s, u"Removed pay period #2"_s},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The changes go in as a list, here with a single row each; the function pointer lets
        // nameOfChange ask for on-screen names without a screen.
        const ChangeName name = nameOfChange({c.change}, &shownName);
        EXPECT_EQ(name.label, c.label);
        EXPECT_EQ(name.isRemoval, !c.removalText.isEmpty());
        EXPECT_EQ(name.removalText, c.removalText);
    }
}

// The margin is net less buffer: 192750 - 10000 gives "OK +$1,827.50" and 7250 - 10000 gives "LOW
// -$27.50". Equal amounts count as OK with +$0.00. A buffer of 0 drops both the margin and the
// count of days under it, even though that case lists day 10.
TEST(SpokenMonthAnswers, SayTheNetBalanceTheBufferMarginAndTheLowestPoint) {
    struct Case {
        const char* what;
        qint64 netCents;
        qint64 bufferCents;
        qint64 lowestCents;
        // Day 0 stands for a month without days and leaves out the whole lowest-point clause.
        int lowestDay;
        // The text uses how many days are listed, not which: {10, 11, 12} becomes "3 days" and {3}
        // becomes "1 day".
        QList<int> daysUnderBuffer;
        QString text;
    };
    const Case cases[] = {
        {"above the buffer",
         192750,
         10000,
         180000,
         10,
         {},
         u"Net balance $1,927.50, buffer OK +$1,827.50; lowest $1,800.00 on Dec 10"_s},
        {"under the buffer for days",
         192750,
         10000,
         5000,
         10,
         {10, 11, 12},
         u"Net balance $1,927.50, buffer OK +$1,827.50; lowest $50.00 on Dec 10, "
         u"3 days under the buffer"_s},
        {"under the buffer for a day",
         192750,
         10000,
         9999,
         3,
         {3},
         u"Net balance $1,927.50, buffer OK +$1,827.50; lowest $99.99 on Dec 3, "
         u"1 day under the buffer"_s},
        {"at the buffer",
         192750,
         10000,
         10000,
         3,
         {},
         u"Net balance $1,927.50, buffer OK +$1,827.50; lowest $100.00 on Dec 3"_s},
        {"net balance at the buffer",
         10000,
         10000,
         10000,
         31,
         {},
         u"Net balance $100.00, buffer OK +$0.00; lowest $100.00 on Dec 31"_s},
        {"net balance under the buffer",
         7250,
         10000,
         7250,
         31,
         {30, 31},
         u"Net balance $72.50, buffer LOW -$27.50; lowest $72.50 on Dec 31, "
         u"2 days under the buffer"_s},
        {"under zero",
         192750,
         10000,
         -1250,
         10,
         {9, 10},
         u"Net balance $1,927.50, buffer OK +$1,827.50; lowest -$12.50 on Dec 10, under zero, "
         u"2 days under the buffer"_s},
        {"no buffer, under zero",
         192750,
         0,
         -1250,
         10,
         {10},
         u"Net balance $1,927.50; lowest -$12.50 on Dec 10, under zero"_s},
        {"a month without days",
         192750,
         10000,
         0,
         0,
         {},
         u"Net balance $1,927.50, buffer OK +$1,827.50"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::MonthPath path;
        path.lowestCents = c.lowestCents;
        path.lowestDay = c.lowestDay;
        path.daysUnderBuffer = c.daysUnderBuffer;
        // The 12 is the month number, told as "Dec" before the day.
        EXPECT_EQ(monthAnswersText(c.netCents, path, 12, c.bufferCents), c.text);
    }
}

TEST(SpokenNotice, SaysWhatWasSaidAtOneMomentOnceAndAsOne) {
    QWidget window;
    // A child widget counts as visible in Qt just while its window is shown, so the visibility
    // checks below depend on this.
    window.show();
    sayInWindow(&window, u"Undid: Gas $60.00 removed from pay period 1"_s);
    // The notice is made by the first sayInWindow call as a child of the window, so it can be
    // looked up only after that call.
    auto* notice = window.findChild<SpokenNotice*>();
    ASSERT_NE(notice, nullptr);
    // The first words are still waiting out the delay, so a spy attached now does not miss their
    // signal.
    QSignalSpy spoken(notice, &SpokenNotice::spoken);
    sayInWindow(&window, u"Net balance $1,927.50"_s);
    sayInWindow(&window, u"Net balance $1,927.50"_s);
    EXPECT_FALSE(notice->isVisible());  // not yet: the reload's burst passes first
    ASSERT_TRUE(spinUntil([&] { return spoken.count() > 0; }));
    // Three calls give two sentences: the repeated one is dropped and the rest are joined by ". "
    // in the order they were said.
    EXPECT_EQ(notice->words(),
              u"Undid: Gas $60.00 removed from pay period 1. Net balance $1,927.50"_s);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->focusPolicy(), Qt::NoFocus);
    // Waits two full delays so that a second, late announcement would have had time to raise the
    // count.
    QTest::qWait(int(SpokenNotice::delay.count()) * 2);
    EXPECT_EQ(spoken.count(), 1);
    // One notice per window: the words said later come from the same one.
    sayInWindow(&window, u"December 2026: Net balance $1,927.50"_s);
    EXPECT_EQ(window.findChildren<SpokenNotice*>().size(), 1);
    // The spy's count runs on from the first announcement, so 2 means one more.
    ASSERT_TRUE(spinUntil([&] { return spoken.count() == 2; }));
    // The later words replace the earlier ones; sentences are joined within one burst, not across
    // bursts.
    EXPECT_EQ(notice->words(), u"December 2026: Net balance $1,927.50"_s);
}

class SpokenMonthTest : public SeededMonthFixture {
protected:
    // Finds a cell by what readers hear, such as "Charge, Groceries". Hidden cells are passed
    // over, and the result is null when no visible cell has the name.
    InlineEditCell* cellNamed(const QString& name) {
        for (auto* cell : screen->findChildren<InlineEditCell*>()) {
            if (cell->accessibleName() == name && cell->isVisible()) {
                return cell;
            }
        }
        return nullptr;
    }
};

// An edit that moves the month's answers is told once; one that moves nothing is not told.
TEST_F(SpokenMonthTest, AnEditIsToldWhenItMovesTheMonthsAnswersOnly) {
    // The month holds 300000 coming in and 5000 going out on March 10, so the balance after the
    // item is 295000 cents, the $2,950.00 heard below.
    const qint64 paycheck = addPaycheck(1, march(1), 300000);
    addItem(paycheck, u"Groceries"_s, 5000, march(10));
    start();
    ASSERT_TRUE(shows([](const MonthData& data) { return data.paychecks.size() == 1; }));
    InlineEditCell* charge = cellNamed(u"Charge, Groceries"_s);
    ASSERT_NE(charge, nullptr);
    // The row's balance is heard with each of its cells, the note shown only while the row is
    // active included, and with its paid box.
    for (const QString& name : {u"Date, Groceries"_s, u"Description, Groceries"_s,
                                u"Note, Groceries"_s, u"Charge, Groceries"_s}) {
        // Searches all cells instead of using cellNamed, which would miss the note while it is
        // hidden.
        const QList<InlineEditCell*> cells = screen->findChildren<InlineEditCell*>();
        const auto cell = std::ranges::find(cells, name, &InlineEditCell::accessibleName);
        ASSERT_NE(cell, cells.end()) << name.toStdString();
        EXPECT_EQ((*cell)->heardAfter(), u"balance $2,950.00"_s) << name.toStdString();
    }
    const QList<QCheckBox*> boxes = screen->findChildren<QCheckBox*>();
    const auto paid = std::ranges::find(boxes, u"Paid, Groceries"_s, &QCheckBox::accessibleName);
    ASSERT_NE(paid, boxes.end());
    EXPECT_EQ(heardDescription(*paid), u"balance $2,950.00"_s);

    ASSERT_TRUE(enter(charge, u"175"_s));
    SpokenNotice* notice = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        // Looked up anew on each pass, because the notice may not exist until the first words are
        // said.
        notice = screen->findChild<SpokenNotice*>();
        return notice != nullptr && notice->isVisible();
    }));
    // 300000 - 17500 = 282500 cents, which is also the lowest point, on the item's own day. The
    // margin of 252500 puts the seeded month's buffer at 30000.
    EXPECT_EQ(notice->words(),
              u"Net balance $2,825.00, buffer OK +$2,525.00; lowest $2,825.00 on Mar 10"_s);
    EXPECT_EQ(charge->heardAfter(), u"balance $2,825.00"_s);

    // The spy starts after the first announcement, so its count covers the rename alone.
    QSignalSpy spoken(notice, &SpokenNotice::spoken);
    InlineEditCell* description = cellNamed(u"Description, Groceries"_s);
    ASSERT_NE(description, nullptr);
    ASSERT_TRUE(enter(description, u"Food"_s));
    ASSERT_TRUE(shows([](const MonthData& data) {
        // value(0) gives a default object for an empty list, so the condition is merely false
        // while data is missing, where indexing would be out of range.
        return data.paychecks.value(0).items.value(0).description == u"Food"_s;
    }));
    // Silence can be shown only by outwaiting the delay, hence three of them after the new name
    // has arrived.
    QTest::qWait(int(SpokenNotice::delay.count()) * 3);
    EXPECT_EQ(spoken.count(), 0);
}

// A control that cycles through words says its new word when the user turns it: readers hear a
// toggle's change from no other event.
TEST_F(SpokenMonthTest, ACycledStatusOrPriorityTellsItsNewWord) {
    addBill(u"Rent"_s, 3, 140000);
    start();
    ASSERT_TRUE(shows([](const MonthData& data) { return data.bills.size() == 1; }));
    for (const QString& objectName : {u"billStatus"_s, u"billPriority"_s}) {
        SCOPED_TRACE(objectName.toStdString());
        auto* control = screen->findChild<TapButton*>(objectName);
        ASSERT_NE(control, nullptr);
        const QString before = control->shownWords().value_or(QString());
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Space);
        // Words that are absent count as unchanged here, so the wait ends on a real new word and
        // the dereference below has a value.
        ASSERT_TRUE(spinUntil([&] { return control->shownWords().value_or(before) != before; }));
        SpokenNotice* notice = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            notice = screen->findChild<SpokenNotice*>();
            // In the second round the notice already exists and may still hold the status words.
            // Matching the start against this control's name keeps the wait from ending on the old
            // text.
            return notice != nullptr && notice->words().startsWith(control->accessibleName());
        }));
        // The first sentence; what the change moved in the month follows it.
        EXPECT_EQ(notice->words().section(u". "_s, 0, 0),
                  control->accessibleName() + u": "_s + *control->shownWords());
    }
}

}  // namespace
