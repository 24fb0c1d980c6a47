// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_fixture.h"
#include "ui/common/buttons/tap_button.h"
#include "ui/common/theme.h"
#include "ui/settings/buffer_section.h"
#include "ui/settings/payment_results.h"
#include "ui/settings/rule_texts.h"

using namespace Qt::StringLiterals;

namespace {

using PaymentResultsTest = SettingsDialogTest;

// Lives in the unnamed namespace, so it does not clash with the helper of the same name in
// settings_dialog_test.cpp when the two are compiled separately.
QColor colourOf(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

// Asks for visibility relative to the parent, so a label counts when it would show once the parent
// does, even if the parent itself is hidden at the moment. Hidden labels are left out, not
// returned as empty texts.
QStringList labelTexts(QWidget* parent, const QString& name) {
    QStringList texts;
    for (const QLabel* label : parent->findChildren<QLabel*>(name)) {
        if (label->isVisibleTo(parent)) {
            texts.append(label->text());
        }
    }
    return texts;
}

// Every visible line of text under the step lines of a bill, in order.
QStringList stepLines(BillResultRow* row) {
    QStringList lines;
    // A closed bill gives an empty list even if its step widgets still exist, which is how the
    // tests recognise that the steps are folded away.
    if (!row->steps()->isVisibleTo(row)) {
        return lines;
    }
    // Each step becomes one string of its labels: what the source still held, the rule, what it
    // took, and the bill's total so far.
    for (QWidget* step : row->steps()->findChildren<QWidget*>(u"stepLine"_s)) {
        QStringList parts;
        for (const QLabel* label : step->findChildren<QLabel*>()) {
            parts.append(label->text());
        }
        lines.append(parts.join(u" | "_s));
    }
    return lines;
}

TEST_F(PaymentResultsTest, TheWorkedExampleLineByLine) {
    // Net balance starts at 10.00. The minimums of Visa and Car loan take 0.50 and 0.25, leaving
    // 9.25. Visa's remaining-balance rule takes 4.63, half of that rounded up, and Car loan's
    // takes 1.75, which completes its 2.00. Visa ends at 0.50 + 4.63 = 5.13. Store card pays only
    // its minimum of 0.30, out of total income.
    const Example bills = setUpWorkedExample();
    SettingsDialog* settings = open();
    PaymentResults* results = settings->paymentResults();
    ASSERT_TRUE(results->isVisible());

    const struct {
        qint64 bill;
        QString name, note, due, charge;
        QRgb colour;
        QString tag;
    } expected[] = {
        {bills.a, u"Visa"_s, u"rewards"_s, u"22nd"_s, u"$5.13"_s, theme::accentGreen, u"full"_s},
        {bills.b, u"Car loan"_s, {}, u"12th"_s, u"$2.00"_s, theme::accentGreen, u"full"_s},
        {bills.c, u"Store card"_s, {}, u"3rd"_s, u"$0.30"_s, theme::infoBlue, u"min"_s},
    };
    QList<BillResultRow*> order;
    for (QWidget* row : results->findChildren<BillResultRow*>()) {
        order.append(static_cast<BillResultRow*>(row));
    }
    for (const auto& line : expected) {
        SCOPED_TRACE(line.name.toStdString());
        BillResultRow* row = results->row(line.bill);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(labelTexts(row->line(), u"resultName"_s), QStringList{line.name});
        // A bill without a subtitle still needs a visible note label with empty text: the expected
        // list then holds one empty string and is not itself empty.
        EXPECT_EQ(labelTexts(row->line(), u"resultNote"_s), QStringList{line.note});
        EXPECT_EQ(row->dueLabel()->text(), line.due);
        EXPECT_EQ(row->chargeLabel()->text(), line.charge);
        EXPECT_EQ(colourOf(row->chargeLabel()), QColor::fromRgba(line.colour));
        EXPECT_TRUE(row->modeTag()->isVisibleTo(row));
        EXPECT_EQ(heardText(row->modeTag()), line.tag);
        // Each bill starts closed; the steps appear only after a click on its line.
        EXPECT_EQ(row->steps()->isVisibleTo(row), false);
    }

    // A tap opens the steps of Visa: its minimum, then its remaining balance.
    QTest::mouseClick(results->row(bills.a)->line(), Qt::LeftButton);
    // The second step starts from 9.25 and not 9.50, because Car loan's minimum ran between the
    // two rules of Visa. The last column adds up within the bill: 0.50 + 4.63 = 5.13.
    EXPECT_EQ(stepLines(results->row(bills.a)),
              (QStringList{u"$10.00 | Minimum $0.50 | +$0.50 | $0.50"_s,
                           u"$9.25 | Remaining balance | +$4.63 | $5.13"_s}));
    EXPECT_TRUE(results->row(bills.a)->isExpanded());
    QTest::mouseClick(results->row(bills.a)->line(), Qt::LeftButton);
    EXPECT_TRUE(stepLines(results->row(bills.a)).isEmpty());
}

// A screen reader hears each rule's step with the rule's controls, each result with its line and
// the sources with the buffer cell, in the figures the dialog shows.
TEST_F(PaymentResultsTest, RulesResultsAndSourcesAreHeardWithTheirControls) {
    const Example bills = setUpWorkedExample();
    SettingsDialog* settings = open();
    // Listed in the order in which setUpWorkedExample() adds the rules, since ruleRow() looks rows
    // up by position. A change of that order there has to be repeated here.
    const QString ruleTexts[] = {
        u"applied $0.50 of $10.00 available; total so far $0.50"_s,
        u"applied $0.25 of $9.50 available; total so far $0.25"_s,
        u"applied $4.63 of $9.25 available; total so far $5.13"_s,
        u"applied $1.75 of $4.62 available; total so far $2.00"_s,
        // Store card pays the minimum: its math rule does not run.
        u"pays nothing: the bill pays the minimum"_s,
        u"applied $0.30 of $30.00 available; total so far $0.30"_s,
    };
    for (qsizetype i = 0; i < std::ssize(ruleTexts); ++i) {
        SCOPED_TRACE(i);
        RuleRow* row = ruleRow(i);
        ASSERT_NE(row, nullptr);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 row->billDropdown(), row->sourceDropdown(), row->typeDropdown()}) {
            EXPECT_EQ(heardDescription(control), ruleTexts[i])
                << accessibleName(control).toStdString();
        }
        // Cells carry the step text through heardAfter(), not through a description as the lists
        // do. All three are checked for each rule, including those that its type does not use.
        for (InlineEditCell* cell : {row->percentCell(), row->additionCell(), row->minimumCell()}) {
            EXPECT_EQ(cell->heardAfter(), ruleTexts[i]);
        }
    }

    const struct {
        qint64 bill;
        QString heard;
    } lines[] = {
        {bills.a, u"charge $5.13, due 22nd"_s},
        {bills.b, u"charge $2.00, due 12th"_s},
        {bills.c, u"charge $0.30, due 3rd"_s},
    };
    for (const auto& line : lines) {
        BillResultRow* row = settings->paymentResults()->row(line.bill);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(heardDescription(row->line()), line.heard);
    }

    // The buffer cell reads the four sources as their section shows them, and follows the buffer.
    const auto shownSources = [&] {
        QStringList parts;
        for (const engine::MathSource source :
             {engine::MathSource::totalIncome, engine::MathSource::ledgerRemaining,
              engine::MathSource::netBalance, engine::MathSource::netMinusBuffer}) {
            parts.append(settings::mathSourceLabel(source) + u' ' +
                         settings->mathSourcesSection()->valueLabel(source)->text());
        }
        return parts.join(u"; "_s);
    };
    InlineEditCell* buffer = settings->bufferSection()->cell();
    EXPECT_EQ(buffer->heardAfter(), shownSources());
    // The fixed amount is checked as well, because the comparison above would also hold if the
    // labels and the spoken text were wrong in the same way.
    EXPECT_TRUE(buffer->heardAfter().contains(u"Net \u2212 Buffer $10.00"_s));
    // The 4 is read as dollars: 10.00 less a buffer of 4.00 leaves 6.00. The spoken text must
    // follow at once, as nothing waits after this line.
    ASSERT_TRUE(enter(buffer, u"4"_s));
    EXPECT_EQ(buffer->heardAfter(), shownSources());
    EXPECT_TRUE(buffer->heardAfter().contains(u"Net \u2212 Buffer $6.00"_s));
}

TEST_F(PaymentResultsTest, TheModeTagSwitchesTheBillAndTheDashboardReloads) {
    const Example bills = setUpWorkedExample();
    SettingsDialog* settings = open();
    // The pointer is used through both switches of the mode, so the row has to be updated in
    // place; replacing it on a refresh would leave the test with a dangling pointer.
    BillResultRow* store = settings->paymentResults()->row(bills.c);
    QTest::mouseClick(store->line(), Qt::LeftButton);
    // In minimum mode the math rule leaves no step at all, not one with a zero amount.
    EXPECT_EQ(stepLines(store), QStringList{u"$30.00 | Minimum $0.30 | +$0.30 | $0.30"_s});

    // Full mode: the math rule runs on what the remaining-balance rules left (2.87): 0.10 plus
    // 10 % of it, 0.29, and the minimum after it.
    QTest::mouseClick(store->modeTag(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return refreshes == 1; }));
    // Mode 0 is full and 1 is minimum. The value is read without polling, so it must already be
    // stored when the refresh is reported.
    EXPECT_EQ(stored(u"SELECT payment_mode FROM bill_definitions WHERE id = %1;"_s.arg(bills.c)),
              QStringList{u"0"_s});
    // The math rule gives 0.10 + 0.29 = 0.39, and the minimum of 0.30 out of total income brings
    // it to 0.69.
    EXPECT_EQ(store->chargeLabel()->text(), u"$0.69"_s);
    EXPECT_EQ(colourOf(store->chargeLabel()), QColor::fromRgba(theme::accentGreen));
    EXPECT_EQ(heardText(store->modeTag()), u"full"_s);
    EXPECT_EQ(store->modeTag()->accessibleDescription(),
              u"Paying in full: all of this bill's rules apply. Click: min."_s);
    EXPECT_EQ(store->modeTag()->toolTip(), store->modeTag()->accessibleDescription());
    EXPECT_TRUE(store->isExpanded());  // the tag does not toggle the steps
    EXPECT_EQ(stepLines(store), (QStringList{u"$2.87 | \u00D7 10.0% + $0.10 | +$0.39 | $0.39"_s,
                                             u"$30.00 | Minimum $0.30 | +$0.30 | $0.69"_s}));

    QTest::mouseClick(store->modeTag(), Qt::LeftButton);
    // The count goes up by one for each switch, so a second refresh for the first click would show
    // up here or at the wait above.
    ASSERT_TRUE(spinUntil([&] { return refreshes == 2; }));
    EXPECT_EQ(stored(u"SELECT payment_mode FROM bill_definitions WHERE id = %1;"_s.arg(bills.c)),
              QStringList{u"1"_s});
    EXPECT_EQ(store->chargeLabel()->text(), u"$0.30"_s);
    EXPECT_EQ(colourOf(store->chargeLabel()), QColor::fromRgba(theme::infoBlue));
    EXPECT_EQ(heardText(store->modeTag()), u"min"_s);
    // The name holds the field and the bill but not the mode, which is heard as the tag's text and
    // so can change without renaming the control.
    EXPECT_EQ(accessibleName(store->modeTag()), u"Payment mode, Store card"_s);
}

TEST_F(PaymentResultsTest, ColoursOfTheCharge) {
    setMonth(0, 3000, 2000, 0);
    // Phone has nothing but a minimum rule and gets all of it, which is shown in blue. It has no
    // mode tag, since both modes would pay the same.
    const qint64 onlyMinimum = addBill(u"Phone"_s, 1, 800);
    const qint64 belowMinimum = addBill(u"Visa"_s, 2, 800);
    addRule(onlyMinimum, 0, 2, 100);
    // Net balance holds at most 10.00, so a minimum of 50.00 cannot be met. The amber colour
    // stands for that shortfall, even though the bill also has a math rule.
    addRule(belowMinimum, 0, 2, 5000);  // asks for more than there is
    addRule(belowMinimum, 1, 2, std::nullopt, 0.5);
    SettingsDialog* settings = open();
    BillResultRow* phone = settings->paymentResults()->row(onlyMinimum);
    BillResultRow* visa = settings->paymentResults()->row(belowMinimum);
    EXPECT_EQ(colourOf(phone->chargeLabel()), QColor::fromRgba(theme::infoBlue));
    EXPECT_FALSE(phone->modeTag()->isVisibleTo(phone));
    EXPECT_EQ(colourOf(visa->chargeLabel()), QColor::fromRgba(theme::warnAmber));
    EXPECT_TRUE(visa->modeTag()->isVisibleTo(visa));
}

TEST_F(PaymentResultsTest, RulesWithoutABillAreListedWithWhatTheyTook) {
    setMonth(0, 3000, 2000, 0);
    const qint64 visa = addBill(u"Visa"_s, 5, 5000);
    addRule(999, 0, 2, 400);  // a deleted bill's minimum, from net balance
    addRule(0, 0, 0, 150);    // "select bill", from total income
    addRule(visa, 2, 2);
    SettingsDialog* settings = open();
    PaymentResults* results = settings->paymentResults();
    // row() gives null for an id that has no result line, which is why other tests assert the
    // pointer before they use it.
    EXPECT_EQ(results->row(999), nullptr);
    EXPECT_EQ(results->row(0), nullptr);
    // The net balance line comes first, as its rule does, although its source code 2 is higher
    // than the 0 of total income.
    EXPECT_EQ(labelTexts(results, u"noBillLine"_s),
              (QStringList{u"No bill: $4.00 taken from Net Balance"_s,
                           u"No bill: $1.50 taken from Total Income"_s}));
    // What Visa finds in net balance is smaller by the $4.00.
    EXPECT_EQ(results->row(visa)->chargeLabel()->text(), u"$6.00"_s);
}

TEST_F(PaymentResultsTest, ASelectBillRuleAloneShowsTheSection) {
    setMonth(0, 3000, 2000, 0);
    addBill(u"Visa"_s, 5, 5000);
    addRule(0, 0, 0, 250);  // from total income; Visa, without rules, takes the net balance
    SettingsDialog* settings = open();
    // One rule is enough to show the section even if it names no bill; what it takes would
    // otherwise be invisible to the user.
    EXPECT_TRUE(settings->paymentResults()->isVisibleTo(settings));
    EXPECT_EQ(labelTexts(settings->paymentResults(), u"noBillLine"_s),
              QStringList{u"No bill: $2.50 taken from Total Income"_s});
}

TEST_F(PaymentResultsTest, ABillInMinimumModeWithoutAMinimumRuleShowsItsTagAndGoesBack) {
    setMonth(0, 3000, 2000, 0);
    // Mode 1 lets only minimum rules run, and this bill has none, so it is charged 0.00 and the
    // remark has to explain it.
    const qint64 visa = addBill(u"Visa"_s, 5, 5000, 1);
    addRule(visa, 1, 2, std::nullopt, 0.5);
    SettingsDialog* settings = open();
    BillResultRow* row = settings->paymentResults()->row(visa);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(settings->paymentResults()->isVisibleTo(settings));
    EXPECT_EQ(row->chargeLabel()->text(), u"$0.00"_s);
    // The tag must stay although there is no minimum rule: it is the way back to full mode,
    // without which the bill would be stuck at zero.
    EXPECT_TRUE(row->modeTag()->isVisibleTo(row));
    EXPECT_EQ(row->modeTag()->shownWords(), u"min"_s);
    EXPECT_TRUE(row->remarkLabel()->isVisibleTo(row));
    EXPECT_EQ(row->remarkLabel()->text(), settings::receivedNothingText());

    QTest::mouseClick(row->modeTag(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] {
        return stored(u"SELECT payment_mode FROM bill_definitions WHERE id = %1;"_s.arg(visa)) ==
               QStringList{u"0"_s};
    }));
    // In full mode its math rule pays half of the net balance of $10.00.
    ASSERT_TRUE(spinUntil([&] { return row->chargeLabel()->text() == u"$5.00"_s; }));
    EXPECT_FALSE(row->remarkLabel()->isVisibleTo(row));
    EXPECT_FALSE(row->modeTag()->isVisibleTo(row));  // no minimum rule: nothing to switch to
    // Only a lower bound, so this test does not fix how many refreshes one switch causes.
    EXPECT_GE(refreshes, 1);
}

TEST_F(PaymentResultsTest, ALineWithoutStepsDoesNotReact) {
    setMonth(0, 3000, 2000, 0);
    const qint64 gym = addBill(u"Gym"_s, 5, 5000, 0, true);
    // The rule has neither multiplier nor addition, yet it counts as applied. Having a step is
    // what makes the line clickable, not the amount paid.
    addRule(gym, 1, 1);
    addRule(addBill(u"Visa"_s, 5, 5000), 0, 1, 100);
    SettingsDialog* settings = open();
    // Only the outside bill's math rule: it is applied, so it has a step, and a line.
    BillResultRow* row = settings->paymentResults()->row(gym);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->line()->cursor().shape(), Qt::PointingHandCursor);

    // A result without steps cannot come from the solver; an empty line must still not open.
    settings::BillInfo info;
    info.billId = 7;
    info.name = u"Quiet"_s;
    // Built on its own, without a dialog or a stored bill, and never shown. isVisibleTo() still
    // works, because it asks only about the state below the row.
    BillResultRow quiet({}, {});
    quiet.setInputs(info, false);
    // Taps the line directly, as the row has no window to click in. The steps must stay closed and
    // the cursor must not promise a reaction.
    quiet.line()->tap();
    EXPECT_FALSE(quiet.steps()->isVisibleTo(&quiet));
    EXPECT_EQ(quiet.line()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PaymentResultsTest, AnOpenBillStaysOpenWhenItDropsOutAndComesBack) {
    setMonth(0, 3000, 2000, 0);
    const qint64 visa = addBill(u"Visa"_s, 5, 5000);
    const qint64 rule = addRule(visa, 0, 2, 100);
    SettingsDialog* settings = open();
    QTest::mouseClick(settings->paymentResults()->row(visa)->line(), Qt::LeftButton);
    ASSERT_TRUE(settings->paymentResults()->row(visa)->isExpanded());

    // Deleted straight through the DAO, not with the row's button, so the dialog has to notice the
    // change by itself.
    await(settingsDao.deletePaymentRule(rule));
    // Waiting until the section is hidden makes sure the bill has really dropped out; otherwise
    // the new rule could arrive before the dialog had seen the gap.
    ASSERT_TRUE(spinUntil([&] { return !settings->paymentResults()->isVisible(); }));
    addRule(visa, 0, 2, 200);
    ASSERT_TRUE(spinUntil([&] { return settings->paymentResults()->row(visa) != nullptr; }));
    // The new rule has another id and the row is looked up again, so the open state has to be
    // remembered by bill, not by rule.
    EXPECT_TRUE(settings->paymentResults()->row(visa)->isExpanded());
}

}  // namespace
