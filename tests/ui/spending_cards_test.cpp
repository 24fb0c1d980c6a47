// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QLabel>

#include "right_column_fixture.h"
#include "ui/common/buttons/add_row_button.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/common/buttons/tag_button.h"
#include "ui/common/theme.h"
#include "ui/right_column/spending/enabled_box.h"
#include "ui/right_column/spending/misc_row.h"
#include "ui/right_column/spending/misc_spend_card.h"
#include "ui/right_column/spending/progress_track.h"

using namespace Qt::StringLiterals;

namespace {

// Drives the luxury figures and the misc item list through their widgets. A test adds its plan and
// items first and then calls start(); after that it clicks or types, waits with shows() until the
// month data meets a condition, and then checks labels, colours and the stored rows. The wait has
// to come before the checks, since an edit reaches the figures by way of reloaded data. Widgets
// are found by object name, so renaming one breaks the lookups here.
class SpendingCardsTest : public RightColumnTest {
protected:
    MiscSpendCard* miscCard() { return find<MiscSpendCard>(u"miscSpendCard"_s); }

    MiscRow* miscRow(qint64 id) {
        MiscRow* found = nullptr;
        // The lambda keeps its last lookup in found, so the row is handed back as soon as the card
        // has it, and the result is null if it never appears.
        spinUntil([&] { return (found = miscCard()->row(id)) != nullptr; });
        return found;
    }

    QString label(const QString& name) { return find<QLabel>(name)->text(); }
    QColor labelColour(const QString& name) {
        return find<QLabel>(name)->palette().color(QPalette::WindowText);
    }
    ProgressTrack* bar() { return find<ProgressTrack>(u"luxuryBar"_s); }
};

// The allowance here is the opening balance of 100000 cents. Spending is eating out plus misc,
// 50000 + 30000 = 80000, which leaves 20000 and puts the bar at 0.8.
TEST_F(SpendingCardsTest, LuxuryFiguresAtTheLimitAboveItAndBeyondTheBudget) {
    MonthPlansCompanion plan;
    plan.openingBalanceCents = 100000;
    plan.eatingOutBudgetCents = 50000;
    updatePlan(plan);
    const qint64 misc = addMiscItem(u"Gifts"_s, 30000);
    start();

    // Exactly 0.8 of the allowance is still green.
    EXPECT_EQ(label(u"luxurySpent"_s), u"Spent: $800.00"_s);
    EXPECT_EQ(label(u"luxuryBudget"_s), u"Budget: $1,000.00"_s);
    EXPECT_EQ(label(u"luxuryLeft"_s), u"$200.00 left"_s);
    // The figure left and the bar are coloured by separate rules: at this point the text is
    // already amber while the bar is still green.
    EXPECT_EQ(labelColour(u"luxuryLeft"_s), QColor::fromRgba(theme::warnAmber));
    EXPECT_EQ(label(u"luxuryMiscSpend"_s), u"$300.00"_s);
    EXPECT_DOUBLE_EQ(bar()->progress(), 0.8);
    EXPECT_EQ(bar()->colour(), QColor::fromRgba(theme::accentGreen));

    // A cent more of misc spend turns the bar red.
    ASSERT_TRUE(enter(in<InlineEditCell>(miscRow(misc), u"miscAmount"_s), u"300.01"_s));
    ASSERT_TRUE(shows([](const MonthData& d) { return d.miscItems[0].amountCents == 30001; }));
    // Spending is now 80001 of 100000, just over 0.8, so the limit itself belongs to the green
    // side.
    EXPECT_EQ(bar()->colour(), QColor::fromRgba(theme::alertRed));
    EXPECT_EQ(label(u"luxuryLeft"_s), u"$199.99 left"_s);
    EXPECT_EQ(label(u"luxuryMiscSpend"_s), u"$300.01"_s);

    // Raising eating out past the allowance: a full red bar and a negative, red figure left;
    // the net balance follows.
    auto* eatingOut = find<InlineEditCell>(u"eatingOut"_s);
    EXPECT_EQ(eatingOut->displayText(), u"$500.00"_s);
    ASSERT_TRUE(enter(eatingOut, u"750"_s));
    ASSERT_TRUE(shows([](const MonthData& d) { return d.plan.eatingOutBudgetCents == 75000; }));
    EXPECT_EQ(stored().plan.eatingOutBudgetCents, 75000);
    // 75000 + 30001 = 105001 cents spent, which is 5001 more than the allowance.
    EXPECT_EQ(label(u"luxurySpent"_s), u"Spent: $1,050.01"_s);
    EXPECT_EQ(label(u"luxuryLeft"_s), u"-$50.01 left"_s);
    EXPECT_EQ(labelColour(u"luxuryLeft"_s), QColor::fromRgba(theme::alertRed));
    // The ratio would be 1.05, but progress stops at 1.0, so the overspend shows in the text and
    // the colour and not in the bar's length.
    EXPECT_DOUBLE_EQ(bar()->progress(), 1.0);
    EXPECT_EQ(bar()->colour(), QColor::fromRgba(theme::alertRed));
    EXPECT_EQ(label(u"netBalance"_s), u"-$50.01"_s);

    // Amount text only.
    ASSERT_TRUE(enter(eatingOut, u"12,50"_s));
    // The comma is refused and the cell keeps its editor open with an error. Escape then drops the
    // text, so the stored budget is still the 75000 from the edit before.
    EXPECT_TRUE(eatingOut->hasError());
    QTest::keyClick(eatingOut->editor(), Qt::Key_Escape);
    EXPECT_EQ(stored().plan.eatingOutBudgetCents, 75000);
}

TEST_F(SpendingCardsTest, ADisabledMiscItemStaysListedDimmedAndCountsForNothing) {
    MonthPlansCompanion plan;
    plan.openingBalanceCents = 100000;
    updatePlan(plan);
    const qint64 coffee = addMiscItem(u"Coffee"_s, 1000);
    const qint64 books = addMiscItem(u"Books"_s, 500);
    const qint64 old = addMiscItem(u"Old"_s, 700, /*enabled=*/false);
    start();
    // Coffee 1000 + Books 500 = 1500 cents. The 700 of the disabled item is left out here and in
    // the net balance, 100000 - 1500 = 98500.
    EXPECT_EQ(label(u"miscTotal"_s), u"$15.00"_s);
    EXPECT_EQ(screen->netBalanceCents(), 98500);
    EXPECT_TRUE(miscRow(old)->isDimmed());
    EXPECT_FALSE(miscRow(coffee)->isDimmed());
    // This pointer is used again after each reload below, so the row must be updated in place;
    // rebuilding it on a change would leave the test with a dead widget.
    auto* box = in<EnabledBox>(miscRow(coffee), u"miscEnabled"_s);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->size(), QSize(18, 18));

    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(shows([](const MonthData& d) { return !d.miscItems[0].isEnabled; }));
    EXPECT_FALSE(storedMiscItem(coffee).isEnabled);
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(miscRow(coffee)->isDimmed());
    EXPECT_EQ(in<InlineEditCell>(miscRow(coffee), u"miscDescription"_s)->config().color,
              QColor::fromRgba(theme::textDim));
    EXPECT_EQ(label(u"miscTotal"_s), u"$5.00"_s);
    EXPECT_EQ(label(u"luxuryMiscSpend"_s), u"$5.00"_s);
    // No eating out budget was set in this test, so the luxury spending equals the misc total.
    EXPECT_EQ(label(u"luxurySpent"_s), u"Spent: $5.00"_s);
    EXPECT_EQ(screen->netBalanceCents(), 99500);
    EXPECT_EQ(label(u"netBalance"_s), u"$995.00"_s);
    // Disabling takes an item out of the sums but not out of the list: all three rows are still
    // there.
    EXPECT_EQ(miscCard()->rows().size(), 3);

    // And back on.
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(shows([](const MonthData& d) { return d.miscItems[0].isEnabled; }));
    EXPECT_EQ(label(u"miscTotal"_s), u"$15.00"_s);
    EXPECT_FALSE(miscRow(coffee)->isDimmed());
    // Toggling one item must not touch its neighbour's flag.
    EXPECT_EQ(storedMiscItem(books).isEnabled, true);
}

TEST_F(SpendingCardsTest, KindTagAndNoteShowAtRestOnlyWhenSet) {
    const qint64 coffee = addMiscItem(u"Coffee"_s, 1000);
    MiscItemsCompanion note;
    note.comment = std::optional<QString>(u"beans"_s);
    // The note is saved before start(), so the row has it from its first load.
    await(months.updateMiscItem(coffee, note));
    start();
    MiscRow* row = miscRow(coffee);
    auto* kind = in<TagButton>(row, u"miscKind"_s);
    auto* comment = in<InlineEditCell>(row, u"miscNote"_s);
    // A one-time item hides its kind at rest, while a note with text stays in view.
    EXPECT_FALSE(kind->isVisible());
    EXPECT_TRUE(comment->isVisible());
    EXPECT_EQ(comment->displayText(), u"beans"_s);

    pointAt(row);
    ASSERT_TRUE(kind->isVisible());
    EXPECT_EQ(kind->text(), u"one-time"_s);
    EXPECT_EQ(kind->colour(), QColor::fromRgba(theme::textDim));
    QTest::mouseClick(kind, Qt::LeftButton);
    ASSERT_TRUE(shows([](const MonthData& d) { return d.miscItems[0].isRecurring; }));
    pointAway();
    // With the pointer gone the tag remains, because recurring is the setting worth showing at
    // rest; one-time is seen just while the row is pointed at.
    EXPECT_TRUE(kind->isVisible());
    EXPECT_EQ(kind->text(), u"recurring"_s);
    EXPECT_EQ(kind->colour(), QColor::fromRgba(theme::accentGreen));
    QTest::mouseClick(kind, Qt::LeftButton);
    ASSERT_TRUE(shows([](const MonthData& d) { return !d.miscItems[0].isRecurring; }));

    ASSERT_TRUE(enter(comment, QString()));
    ASSERT_TRUE(shows([](const MonthData& d) { return !d.miscItems[0].comment; }));
    // Entering empty text clears the note to null instead of storing an empty string.
    EXPECT_EQ(storedMiscItem(coffee).comment, std::nullopt);
    // The row has to be at rest before the next checks, or its hidden controls would still be
    // showing.
    moveOn();
    EXPECT_FALSE(comment->isVisible());
    EXPECT_FALSE(kind->isVisible());
    pointAt(row);
    EXPECT_TRUE(comment->isVisible());
    // The prompt stands in for the missing note and is display text alone; the stored comment is
    // still null.
    EXPECT_EQ(comment->displayText(), u"note..."_s);
}

TEST_F(SpendingCardsTest, ANewMiscItemOpensItsDescriptionAndRemoveDeletesIt) {
    start();
    auto* empty = in<QLabel>(miscCard(), u"emptyLine"_s);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), u"No misc items this month."_s);
    EXPECT_EQ(label(u"miscTotal"_s), u"$0.00"_s);

    auto* add = in<AddRowButton>(miscCard(), u"addRowButton"_s);
    EXPECT_FALSE(add->isVisible());
    pointAt(miscCard());
    ASSERT_TRUE(add->isVisible());
    EXPECT_EQ(add->label(), u"Add misc item"_s);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(shows([](const MonthData& d) { return d.miscItems.size() == 1; }));

    const MiscItem added = stored().miscItems.first();
    EXPECT_EQ(added.description, u"New item"_s);
    EXPECT_EQ(added.amountCents, 0);
    EXPECT_TRUE(added.isEnabled);
    EXPECT_FALSE(added.isRecurring);
    EXPECT_EQ(added.sortOrder, 0);
    MiscRow* row = miscRow(added.id);
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(in<InlineEditCell>(row, u"miscAmount"_s)->displayText(), u"$0.00"_s);
    EXPECT_TRUE(in<EnabledBox>(row, u"miscEnabled"_s)->isChecked());
    auto* description = in<InlineEditCell>(row, u"miscDescription"_s);
    // The editor opens by itself once the new row is there, and focus may come later than the
    // editor, so both are waited for before any key is sent.
    ASSERT_TRUE(
        spinUntil([&] { return description->isEditing() && description->editor()->hasFocus(); }));
    // The default name is selected whole, so typing replaces it: the result is "Stamps" and not
    // "New itemStamps".
    EXPECT_EQ(description->editor()->selectedText(), u"New item"_s);
    QTest::keyClicks(description->editor(), u"Stamps"_s);
    QTest::keyClick(description->editor(), Qt::Key_Return);
    ASSERT_TRUE(
        shows([](const MonthData& d) { return d.miscItems[0].description == u"Stamps"_s; }));

    pointAt(row);
    auto* remove = in<RemoveButton>(row, u"miscRemove"_s);
    ASSERT_TRUE(remove->isVisible());
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(shows([](const MonthData& d) { return d.miscItems.isEmpty(); }));
    // The data is empty before the widgets need be, so the row's removal and the return of the
    // empty line are waited for together.
    EXPECT_TRUE(spinUntil([&] { return miscCard()->rows().isEmpty() && empty->isVisible(); }));
}

TEST_F(SpendingCardsTest, MiscControlsNameTheirFieldAndTheirItem) {
    const qint64 coffee = addMiscItem(u"Coffee"_s, 1000);
    start();
    MiscRow* row = miscRow(coffee);
    // The kind and the empty note are hidden at rest, so the row is pointed at before its controls
    // are queried.
    pointAt(row);
    const struct {
        const char16_t* object;
        const char16_t* name;
    } cases[] = {{u"miscEnabled", u"Enabled, Coffee"}, {u"miscDescription", u"Description, Coffee"},
                 {u"miscAmount", u"Amount, Coffee"},   {u"miscNote", u"Note, Coffee"},
                 {u"miscKind", u"Kind, Coffee"},       {u"miscRemove", u"Remove Coffee"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.object).toStdString());
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(in<QWidget>(row, QString::fromUtf16(c.object)));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf16(c.name));
    }
    QAccessibleInterface* box =
        QAccessible::queryAccessibleInterface(in<QWidget>(row, u"miscEnabled"_s));
    // The box is a custom widget, so its role and checked state are tested as well as its name;
    // without them a reader could not tell that it is a toggle or which way it stands.
    EXPECT_EQ(box->role(), QAccessible::CheckBox);
    EXPECT_TRUE(box->state().checked);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(find<QWidget>(u"eatingOut"_s))
                  ->text(QAccessible::Name),
              u"Eating out budget"_s);
}

}  // namespace
