// SPDX-License-Identifier: GPL-3.0-or-later
#include <QWheelEvent>

#include "settings_fixture.h"
#include "ui/common/buttons/add_row_button.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/common/buttons/tap_button.h"
#include "ui/settings/payment_results.h"

using namespace Qt::StringLiterals;

namespace {

using RulesEditorTest = SettingsDialogTest;

TEST_F(RulesEditorTest, AddRuleTakesTheFirstBillThatIsNotOutside) {
    // Bills come by due day: the outside bill first, then Visa, then Rent.
    addBill(u"Gym"_s, 1, std::nullopt, 0, true);
    // Added before Visa but due later, so a choice by order of insertion would wrongly give Rent.
    addBill(u"Rent"_s, 9);
    const qint64 visa = addBill(u"Visa"_s, 5, 5000);
    open();
    editor()->addButton()->tap();
    // The columns are bill, source, type, minimum, multiplier and addition. A first rule is a
    // minimum on net minus buffer with an amount of 0, not NULL.
    ASSERT_TRUE(rulesBecome({u"%1|3|0|0|NULL|NULL"_s.arg(visa)}))
        << lastStoredRules.join(u' ').toStdString();
    EXPECT_EQ(ruleRow(0)->billDropdown()->currentText(), u"Visa"_s);
    EXPECT_EQ(stored(u"SELECT sort_order FROM payment_rules;"_s), QStringList{u"0"_s});
}

TEST_F(RulesEditorTest, WithoutAnEligibleBillTheNewRuleNamesNoBill) {
    const struct {
        const char* month;
        bool outsideBill;
    } cases[] = {{"no bills", false}, {"only an outside bill", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        // Each case gets a month of its own, January or February 2027, so the rule added in the
        // first pass does not become the last rule of the second.
        planId = insertPlan(*db, 2027, c.outsideBill ? 2 : 1);
        if (c.outsideBill) {
            addBill(u"Gym"_s, 1, std::nullopt, 0, true);
        }
        open();
        editor()->addButton()->tap();
        // Bill id 0 stands for no bill chosen. The rule is stored all the same, and the list shows
        // its placeholder.
        ASSERT_TRUE(rulesBecome({u"0|3|0|0|NULL|NULL"_s}));
        RuleDropdown* bill = ruleRow(0)->billDropdown();
        EXPECT_FALSE(bill->selectedValue().has_value());
        EXPECT_EQ(bill->placeholderText(), u"select bill"_s);
        // Closes this overlay before the next open() puts another one over the same window, which
        // stays in use.
        overlay->dismiss();
    }
}

TEST_F(RulesEditorTest, AfterAMinimumRuleEachAddIsAMathRuleForTheSameBill) {
    const qint64 visa = addBill(u"Visa"_s, 5, 5000);
    // Due before Visa and thus the first eligible bill. It must not be taken, because the bill of
    // the last rule goes first.
    addBill(u"Rent"_s, 1);
    addRule(visa, 0, 2, 2500);
    open();
    editor()->addButton()->tap();
    const QString minimum = u"%1|2|0|2500|NULL|NULL"_s.arg(visa);
    // The new rule takes its source from the default 3, not from the previous rule's 2, and its
    // amounts stay NULL.
    const QString math = u"%1|3|1|NULL|NULL|NULL"_s.arg(visa);
    ASSERT_TRUE(rulesBecome({minimum, math}));
    // Now the last rule is a math rule, but the bill still has its minimum further up, so another
    // math rule follows. Math is the type a bill may have more than once.
    editor()->addButton()->tap();
    ASSERT_TRUE(rulesBecome({minimum, math, math}));
    EXPECT_EQ(stored(u"SELECT sort_order FROM payment_rules ORDER BY sort_order;"_s),
              (QStringList{u"0"_s, u"1"_s, u"2"_s}));
}

TEST_F(RulesEditorTest, ALastRuleOfADeletedBillKeepsThatBillAndShowsTheHint) {
    addBill(u"Visa"_s, 5, 5000);  // eligible, but not the last rule's bill
    addRule(999, 1, 1);
    open();
    editor()->addButton()->tap();
    // Bill 999 has only a math rule, so the added one is a minimum, unlike in the test above. The
    // id is kept although no such bill exists.
    ASSERT_TRUE(rulesBecome({u"999|1|1|NULL|NULL|NULL"_s, u"999|3|0|0|NULL|NULL"_s}));
    for (RuleRow* row : editor()->rows()) {
        EXPECT_FALSE(row->billDropdown()->selectedValue().has_value());
    }
}

TEST_F(RulesEditorTest, ArrowsSwapNeighboursAndTheEndsLackTheirArrow) {
    const qint64 visa = addBill(u"Visa"_s, 5, 5000);
    const qint64 first = addRule(visa, 0, 0, 100);
    const qint64 second = addRule(visa, 1, 1);
    const qint64 third = addRule(visa, 2, 2);
    open();

    // Gives one word per row from top to bottom, with a dash in place of a hidden arrow: "-down"
    // is a first row, "up-" a last one.
    const auto arrows = [&] {
        QStringList shown;
        for (RuleRow* row : editor()->rows()) {
            shown.append(u"%1%2"_s.arg(row->upArrow()->isVisibleTo(row) ? u"up"_s : u"-"_s,
                                       row->downArrow()->isVisibleTo(row) ? u"down"_s : u"-"_s));
        }
        return shown;
    };
    EXPECT_EQ(arrows(), (QStringList{u"-down"_s, u"updown"_s, u"up-"_s}));
    // The blank keeps the place of a missing arrow.
    EXPECT_EQ(ruleRow(0)->upArrow()->sizePolicy().retainSizeWhenHidden(), true);

    const auto order = [&] {
        return stored(u"SELECT id FROM payment_rules ORDER BY sort_order;"_s);
    };
    QTest::mouseClick(ruleRow(0)->downArrow(), Qt::LeftButton);
    // Waits for the stored order and for the redrawn rows. The next click finds its row by
    // position and would hit the wrong rule if the rows still had the old order.
    ASSERT_TRUE(spinUntil([&] {
        return order() == QStringList{QString::number(second), QString::number(first),
                                      QString::number(third)} &&
               editor()->rows().first() == editor()->row(second);
    }));
    EXPECT_EQ(arrows(), (QStringList{u"-down"_s, u"updown"_s, u"up-"_s}));

    // The order is now second, first, third, so the last row is the third rule; moving it up puts
    // the first rule at the end.
    QTest::mouseClick(ruleRow(2)->upArrow(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] {
        return order() == QStringList{QString::number(second), QString::number(third),
                                      QString::number(first)} &&
               editor()->rows().last() == editor()->row(first);
    }));
}

TEST_F(RulesEditorTest, ASingleRuleHasNoArrows) {
    addRule(addBill(u"Visa"_s, 5), 0, 0, 100);
    open();
    // The only row is the first and the last at once, so both arrows are missing.
    EXPECT_FALSE(ruleRow(0)->upArrow()->isVisibleTo(ruleRow(0)));
    EXPECT_FALSE(ruleRow(0)->downArrow()->isVisibleTo(ruleRow(0)));
}

TEST_F(RulesEditorTest, TypesThatAnotherRuleOfTheBillHasAreDisabled) {
    const qint64 visa = addBill(u"Visa"_s, 5, 5000);
    const qint64 rent = addBill(u"Rent"_s, 1);
    addRule(visa, 0, 0, 100);
    addRule(visa, 2, 2);
    addRule(visa, 1, 1, std::nullopt, 0.5);
    addRule(rent, 1, 1);
    open();

    // A type is closed to a rule when another rule of the same bill has it; the rule's own type
    // does not count. Row 0 is Visa's minimum itself, so Minimum stays open to it, while the
    // remaining-balance rule in row 1 closes that type. Math is open to all four.
    const struct {
        qsizetype row;
        bool minimum, math, remaining;
    } cases[] = {
        {0, true, true, false},   // the other rules hold a remaining-balance rule
        {1, false, true, true},   // ... and a minimum
        {2, false, true, false},  // both
        {3, true, true, true},    // another bill
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        RuleDropdown* type = ruleRow(c.row)->typeDropdown();
        // The item positions 0, 1 and 2 are the same numbers as the stored type codes for minimum,
        // math and remaining balance.
        EXPECT_EQ(type->isItemEnabled(0), c.minimum);
        EXPECT_EQ(type->isItemEnabled(1), c.math);
        EXPECT_EQ(type->isItemEnabled(2), c.remaining);
    }

    // A disabled type cannot be chosen; math can.
    const QStringList before = storedRules();
    choose(ruleRow(2)->typeDropdown(), u"Minimum"_s);
    // There is no event to wait for when nothing should happen, so an unwanted write is given a
    // short time to show itself.
    QTest::qWait(50);
    EXPECT_EQ(storedRules(), before);
    choose(ruleRow(0)->typeDropdown(), u"Math"_s);
    // Section 2 of a stored rule is its type, counted from 0 after bill and source.
    EXPECT_TRUE(spinUntil([&] { return storedRules().first().section(u'|', 2, 2) == u"1"_s; }));
}

TEST_F(RulesEditorTest, MovingARuleToAnotherBill) {
    const qint64 visa = addBill(u"Visa"_s, 5, 5000);
    const qint64 rent = addBill(u"Rent"_s, 9, std::nullopt, 0, false, u"flat"_s);
    // A bill may have one minimum and one remaining-balance rule. Where Rent already has the type
    // of the arriving rule, that rule becomes math; a math rule can stay as it is.
    const struct {
        const char* what;
        qint64 type;
        qint64 storedType;
    } cases[] = {
        {"a minimum rule meets a minimum rule and turns into math", 0, 1},
        {"a remaining-balance rule meets one and turns into math", 2, 1},
        {"a math rule stays math", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The bills are kept through all cases, so only the rules are cleared; a leftover rule of
        // Rent would change what the next one meets.
        await(db->run([](SQLite::Database& sql) { sql.exec("DELETE FROM payment_rules;"); }));
        addRule(rent, c.type, 1, 700);
        const qint64 moving = addRule(visa, c.type, 1, 300);
        open();
        // Installed after the rules are set up and removed before the last checks, so that it
        // records the statements of this one move.
        StatementLog log;
        log.install(*db);
        choose(editor()->row(moving)->billDropdown(), u"Rent"_s);
        ASSERT_TRUE(spinUntil([&] {
            // The minimum of 300 has to survive the change to math, where it is not used.
            return stored(
                       u"SELECT bill_definition_id, rule_type, minimum_amount_cents FROM "
                       u"payment_rules WHERE id = %1;"_s.arg(moving)) ==
                   QStringList{u"%1|%2|300"_s.arg(rent).arg(c.storedType)};
        }));
        log.remove(*db);
        // Bill and type must change in a single statement; with two, there would be a moment in
        // which Rent had two rules of the same type.
        EXPECT_EQ(log.entries().count(u"UPDATE payment_rules"_s), 1);
        ASSERT_TRUE(spinUntil(
            [&] { return editor()->row(moving)->billDropdown()->selectedValue() == rent; }));
        // The bill's note follows its name in the list.
        EXPECT_EQ(editor()->row(moving)->billDropdown()->items().value(1).note, u"flat"_s)
            << stored(u"SELECT name, subtitle FROM bill_definitions"_s).join(u' ').toStdString();
        overlay->dismiss();
    }
}

TEST_F(RulesEditorTest, ThePercentCellStoresAFractionAndShowsOneDecimal) {
    const qint64 rule = addRule(addBill(u"Visa"_s, 5), 1, 3);
    open();
    InlineEditCell* percent = ruleRow(0)->percentCell();
    // The multiplier is still NULL in the database and is shown as zero percent.
    EXPECT_EQ(percent->displayText(), u"0.0%"_s);
    typeInto(percent, u"12.5"_s);
    ASSERT_TRUE(spinUntil([&] {
        return stored(u"SELECT multiplier FROM payment_rules WHERE id = %1;"_s.arg(rule)) ==
               QStringList{u"0.125"_s};
    }));
    EXPECT_TRUE(spinUntil([&] { return percent->displayText() == u"12.5%"_s; }));
    // The text for editing leaves out the percent sign, so it can be typed back unchanged.
    EXPECT_EQ(percent->config().editText, u"12.5"_s);

    typeInto(percent, u"12,5"_s);
    EXPECT_TRUE(percent->hasError());
    // Leaves the refused text behind before the next cell is opened.
    QTest::keyClick(percent->editor(), Qt::Key_Escape);

    // An amount is typed in dollars and stored in cents, so 10 becomes 1000. The multiplier beside
    // it must not be touched by the write.
    typeInto(ruleRow(0)->additionCell(), u"10"_s);
    EXPECT_TRUE(spinUntil([&] {
        return stored(u"SELECT multiplier, addition_cents FROM payment_rules;"_s) ==
               QStringList{u"0.125|1000"_s};
    }));
}

TEST_F(RulesEditorTest, APercentSurvivesBeingLookedAt) {
    const qint64 rule = addRule(addBill(u"Visa"_s, 5), 1, 3);
    open();
    // At least one decimal is shown, but more are not cut off: 100 reads 100.0%, while 33.333
    // keeps its three.
    const struct {
        QString typed;
        QString stored;
        QString shown;
        QString editText;
    } cases[] = {
        {u"12.55"_s, u"0.1255"_s, u"12.55%"_s, u"12.55"_s},
        {u"0.5"_s, u"0.005"_s, u"0.5%"_s, u"0.5"_s},
        {u"33.333"_s, u"0.33333"_s, u"33.333%"_s, u"33.333"_s},
        {u"100"_s, u"1.0"_s, u"100.0%"_s, u"100.0"_s},
    };
    const auto storedMultiplier = [&] {
        return stored(u"SELECT multiplier FROM payment_rules WHERE id = %1;"_s.arg(rule));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Looked up again in each pass instead of being kept, so the test does not depend on the
        // row surviving a redraw.
        InlineEditCell* percent = ruleRow(0)->percentCell();
        typeInto(percent, c.typed);
        ASSERT_TRUE(spinUntil([&] { return storedMultiplier() == QStringList{c.stored}; }));
        ASSERT_TRUE(spinUntil([&] { return percent->displayText() == c.shown; }));
        EXPECT_EQ(percent->config().editText, c.editText);

        // Opened and left, by Enter and by going to another cell: nothing is written.
        StatementLog log;
        log.install(*db);
        ASSERT_TRUE(openCell(percent));
        // If the editor offered a rounded text, merely opening the cell and pressing Enter could
        // replace 0.1255 by a different fraction.
        EXPECT_EQ(percent->editor()->text(), c.editText);
        QTest::keyClick(percent->editor(), Qt::Key_Return);
        ASSERT_TRUE(openCell(percent));
        // Opening the neighbouring cell takes the focus away, which is the second way to leave the
        // percent cell without typing.
        ASSERT_TRUE(openCell(ruleRow(0)->additionCell()));
        QTest::keyClick(ruleRow(0)->additionCell()->editor(), Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return !percent->isEditing(); }));
        // Leaves time for a late write before the log is removed and its updates are counted.
        QTest::qWait(50);
        log.remove(*db);
        EXPECT_EQ(log.entries().count(u"UPDATE payment_rules"_s), 0)
            << log.entries().join(u' ').toStdString();
        EXPECT_EQ(storedMultiplier(), QStringList{c.stored});
        EXPECT_EQ(percent->displayText(), c.shown);
    }
}

TEST_F(RulesEditorTest, SevenTenthsOfAPercentOfFiveDollarsIsFourCents) {
    setMonth(0, 500, 0, 0);  // a total income of $5.00
    const qint64 visa = addBill(u"Visa"_s, 5);
    const qint64 rule = addRule(visa, 1, 0);
    open();
    typeInto(ruleRow(0)->percentCell(), u"0.7"_s);
    // The exact fraction matters: 500 x 0.007 is 3.5 cents and rounds to 4, while a multiplier a
    // hair below it would give less than 3.5 and round to 3.
    ASSERT_TRUE(spinUntil([&] {
        return stored(u"SELECT multiplier FROM payment_rules WHERE id = %1;"_s.arg(rule)) ==
               QStringList{u"0.007"_s};
    }));
    // 3.5 cents, rounded half away from zero like a typed amount.
    ASSERT_TRUE(spinUntil([&] {
        // The row is looked up on each try and may be null until the dialog shows a result for the
        // bill.
        const BillResultRow* row = dialog()->paymentResults()->row(visa);
        return row != nullptr && row->chargeLabel()->text() == u"$0.04"_s;
    }));
}

TEST_F(RulesEditorTest, SwitchingTheTypeAndBackKeepsTheParameters) {
    addRule(addBill(u"Visa"_s, 5), 0, 3, 500);
    open();
    RuleRow* row = ruleRow(0);
    EXPECT_TRUE(row->minimumCell()->isVisibleTo(row));
    EXPECT_EQ(row->minimumCell()->displayText(), u"$5.00"_s);

    choose(row->typeDropdown(), u"Math"_s);
    // Waits for the row to show the cells of the new type before the next choice is made from the
    // same list.
    ASSERT_TRUE(spinUntil([&] { return row->percentCell()->isVisibleTo(row); }));
    EXPECT_FALSE(row->minimumCell()->isVisibleTo(row));
    // Type and minimum together: the rule is math now, but its 500 cents stay stored, which is
    // what lets the amount return at the end.
    EXPECT_EQ(storedRules().first().section(u'|', 2, 3), u"1|500"_s);

    choose(row->typeDropdown(), u"Remaining Bal"_s);
    ASSERT_TRUE(spinUntil([&] { return row->remainingText()->isVisibleTo(row); }));
    EXPECT_EQ(row->remainingText()->text(), u"pays outstanding"_s);

    choose(row->typeDropdown(), u"Minimum"_s);
    ASSERT_TRUE(spinUntil([&] { return row->minimumCell()->isVisibleTo(row); }));
    EXPECT_EQ(row->minimumCell()->displayText(), u"$5.00"_s);
}

TEST_F(RulesEditorTest, TheSourceDropdownWritesTheSourceCode) {
    addRule(addBill(u"Visa"_s, 5), 0, 3, 500);
    open();
    EXPECT_EQ(ruleRow(0)->sourceDropdown()->currentText(), u"Net \u2212 Buffer"_s);
    choose(ruleRow(0)->sourceDropdown(), u"Ledger Remaining"_s);
    // Section 1 is the source: net minus buffer is stored as 3, ledger remaining as 1.
    EXPECT_TRUE(spinUntil([&] { return storedRules().first().section(u'|', 1, 1) == u"1"_s; }));
}

TEST_F(RulesEditorTest, TheWheelOverAListIsLeftToTheScrollingDialog) {
    addRule(addBill(u"Visa"_s, 5), 1, 0);
    open();
    const QStringList before = storedRules();
    RuleDropdown* source = ruleRow(0)->sourceDropdown();
    const QPoint centre = source->rect().center();
    // An angle of -120 is one notch of an ordinary wheel, turned towards the user. That is enough
    // to change the item of a list that reacts to the wheel.
    QWheelEvent wheel(centre, source->mapToGlobal(centre), {}, QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(source, &wheel);
    // Ignored, so a real wheel event travels on to the dialog's scroll area.
    EXPECT_FALSE(wheel.isAccepted());
    QTest::qWait(50);
    EXPECT_EQ(source->currentText(), u"Total Income"_s);
    EXPECT_EQ(storedRules(), before);
}

TEST_F(RulesEditorTest, TheRemoveButtonShowsWhileTheRowIsActiveAndDeletesTheRule) {
    const qint64 visa = addBill(u"Visa"_s, 5);
    addRule(visa, 0, 3, 500);
    const qint64 second = addRule(visa, 1, 3);
    open();
    // Looked up by the rule's id, not by its position as ruleRow() does.
    RuleRow* row = editor()->row(second);
    EXPECT_FALSE(row->removeButton()->isVisibleTo(row));
    // Opening one of its cells makes the row active, and only then does the remove button appear.
    QTest::mouseClick(row->additionCell(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return row->isActive(); }));
    EXPECT_TRUE(row->removeButton()->isVisibleTo(row));
    // Ends the edit without storing anything, so that the removal is the only change that follows.
    QTest::keyClick(row->additionCell()->editor(), Qt::Key_Escape);

    row->removeButton()->tap();
    EXPECT_TRUE(rulesBecome({u"%1|3|0|500|NULL|NULL"_s.arg(visa)}));
}

TEST_F(RulesEditorTest, ControlsAreNamedByFieldAndRow) {
    const qint64 visa = addBill(u"Visa"_s, 5);
    addRule(visa, 0, 3, 500);
    addRule(visa, 1, 3);
    open();
    RuleRow* first = ruleRow(0);
    RuleRow* second = ruleRow(1);
    // Names are made of the field, the row's position counted from 1, and the bill. Both rules
    // belong to Visa, so the number is what tells their controls apart for a screen reader.
    EXPECT_EQ(accessibleName(first->billDropdown()), u"Bill, rule 1 (Visa)"_s);
    EXPECT_EQ(accessibleName(first->minimumCell()), u"Minimum amount, rule 1 (Visa)"_s);
    EXPECT_EQ(accessibleName(second->typeDropdown()), u"Type, rule 2 (Visa)"_s);
    EXPECT_EQ(accessibleName(second->percentCell()), u"Percent, rule 2 (Visa)"_s);
    EXPECT_EQ(accessibleName(second->upArrow()), u"Move rule 2 (Visa) up"_s);
    EXPECT_EQ(accessibleName(second->removeButton()), u"Remove rule 2 (Visa)"_s);
    EXPECT_EQ(accessibleName(editor()->addButton()), u"Add Rule"_s);
}

}  // namespace
