// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/right_column/bills/bills_panel.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>

#include "right_column_fixture.h"
#include "ui/common/buttons/add_row_button.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/common/buttons/tag_button.h"
#include "ui/common/theme.h"
#include "ui/right_column/bills/bill_config_row.h"
#include "ui/right_column/bills/priority_cycler.h"

using namespace Qt::StringLiterals;

namespace {

// Drives the bills panel as a user would and checks both what it shows and what reaches the
// database. A test usually stores its bills first, calls start(), finds a control by its object
// name inside a row, clicks or types, waits until the change is shown, and then compares the
// stored bill. The waiting matters because saving and reloading finish later, while the event loop
// runs. The helpers here find the panel, its rows and the settled count, and add payment rules to
// the month.
class BillsPanelTest : public RightColumnTest {
protected:
    BillsPanel* panel() { return find<BillsPanel>(u"billsPanel"_s); }

    // Rows appear once the panel has loaded the bills, so this polls until the row exists. After
    // the timeout it returns null, which callers do not check.
    BillConfigRow* row(qint64 billId) {
        BillConfigRow* found = nullptr;
        spinUntil([&] { return (found = panel()->row(billId)) != nullptr; });
        return found;
    }

    QLabel* settledCount() { return find<QLabel>(u"billsSettled"_s); }
    // The label's colour is read from its palette, where the panel is expected to set it as the
    // text colour.
    QColor settledColour() { return settledCount()->palette().color(QPalette::WindowText); }

    // The names of the bill rows from top to bottom.
    QStringList rowNames() {
        QStringList names;
        for (BillConfigRow* billRow : panel()->rows()) {
            names << in<InlineEditCell>(billRow, u"billName"_s)->displayText();
        }
        return names;
    }

    // Adds a rule of the month for a bill, after the rules added before; returns its id.
    qint64 addRule(qint64 billId, engine::MathSource source, engine::RuleType type,
                   const std::function<void(PaymentRulesCompanion&)>& parameters = {}) {
        // The counter is passed as the rule's last value and then raised, so the rules of a test
        // get 0, 1, 2 in the order they are added.
        PaymentRulesCompanion rule = PaymentRulesCompanion::insert(
            planId, billId, static_cast<qint64>(source), static_cast<qint64>(type), _rulesAdded++);
        // The callback fills in the parameters that a rule type needs, such as a minimum or a
        // multiplier, before the rule is stored. An empty one leaves the rule as insert() made it.
        if (parameters) {
            parameters(rule);
        }
        return await(settingsDao.addPaymentRule(rule));
    }

private:
    // GoogleTest builds a new fixture for each test, so the count starts at 0 every time.
    qint64 _rulesAdded = 0;
};

// One click moves the status on by one: auto to manual, manual to outside, outside to auto. Two
// stored flags carry the three states, so a fourth combination, both set, also has to be shown and
// left again.
TEST_F(BillsPanelTest, StatusTagCyclesAutoManualOutsideAndWritesOnlyItsFlags) {
    const struct {
        const char16_t* name;
        bool autoPay, outside;
        const char16_t* shown;
        QRgb colour;
        bool autoPayAfter, outsideAfter;
        const char16_t* shownAfter;
    } cases[] = {
        {u"Gym", true, false, u"auto", theme::accentGreen, false, false, u"manual"},
        {u"Phone", false, false, u"manual", theme::textDim, false, true, u"outside"},
        {u"Loan", false, true, u"outside", theme::infoBlue, true, false, u"auto"},
        // Outside wins over auto-pay, and its next status is plain auto.
        {u"Both", true, true, u"outside", theme::infoBlue, true, false, u"auto"},
    };
    QList<qint64> ids;
    for (const auto& c : cases) {
        BillDefinitionsCompanion change = bill(QString::fromUtf16(c.name));
        change.isAutoPay = c.autoPay;
        change.isOutside = c.outside;
        // Priority and note get values of their own, so a click that wrote more than the two flags
        // could show up in the comparison of the whole bill.
        change.priority = 2;
        change.subtitle = std::optional<QString>(u"kept"_s);
        ids << addBill(change);
    }
    start();

    for (qsizetype i = 0; i < ids.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        auto* tag = in<TagButton>(row(ids[i]), u"billStatus"_s);
        EXPECT_EQ(tag->text(), QString::fromUtf16(c.shown));
        EXPECT_EQ(tag->colour(), QColor::fromRgba(c.colour));
        EXPECT_EQ(tag->cursor().shape(), Qt::PointingHandCursor);

        const BillDefinition before = storedBill(ids[i]);
        QTest::mouseClick(tag, Qt::LeftButton);
        // The new text is awaited before the stored bill is read; checking right after the click
        // could still find the old flags.
        ASSERT_TRUE(shows(
            [&](const MonthData&) { return tag->text() == QString::fromUtf16(c.shownAfter); }));
        // The expected bill is the one read before the click with just the two flags replaced, so
        // a change to another column fails the comparison.
        BillDefinition expected = before;
        expected.isAutoPay = c.autoPayAfter;
        expected.isOutside = c.outsideAfter;
        EXPECT_EQ(storedBill(ids[i]), expected);
    }
}

// The next priority is (stored + 1) modulo 3, brought into 0 to 2. For -2 that is -1, which
// becomes 2; for -4 it is -3, which becomes 0; for 5 it is 6, also 0. A plain % in C++ would give
// -1 for the first. Stored values outside 0 to 2 are drawn like 0.
TEST_F(BillsPanelTest, PriorityMarkerCyclesZeroOneTwoFromAnyStoredValue) {
    using Shape = PriorityCycler::Shape;
    const struct {
        qint64 stored;
        Shape shape;
        QRgb colour;
        qint64 next;
    } cases[] = {
        {0, Shape::circle, theme::accentGreen, 1},  {1, Shape::diamond, theme::warnAmber, 2},
        {2, Shape::square, theme::alertRed, 0},     {5, Shape::circle, theme::accentGreen, 0},
        {-4, Shape::circle, theme::accentGreen, 0}, {-2, Shape::circle, theme::accentGreen, 2},
    };
    QList<qint64> ids;
    for (const auto& c : cases) {
        BillDefinitionsCompanion change = bill(u"P%1"_s.arg(c.stored));
        change.priority = c.stored;
        ids << addBill(change);
    }
    start();

    for (qsizetype i = 0; i < ids.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.stored);
        auto* marker = in<PriorityCycler>(row(ids[i]), u"billPriority"_s);
        EXPECT_EQ(marker->shape(), c.shape);
        // The resting colour has to be read before the pointer moves onto the marker, because
        // hovering changes it to the same colour at 0.7 opacity.
        EXPECT_EQ(marker->currentColour(), QColor::fromRgba(c.colour));
        pointAt(marker);
        EXPECT_EQ(marker->currentColour(), theme::withOpacity(c.colour, 0.7));

        QTest::mouseClick(marker, Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return marker->priority() == c.next; }));
        EXPECT_EQ(storedBill(ids[i]).priority, c.next);
    }
}

// Eleven, twelve and thirteen take "th" although they end in 1, 2 and 3, while 21, 22 and 23
// follow their last digit. The accepted days end with 31, and the refused texts afterwards must
// leave that day in place.
TEST_F(BillsPanelTest, DueDayShowsItsOrdinalAndRefusesWhatIsNoDayOfAMonth) {
    const qint64 id = addBill(bill(u"Rent"_s, 5));
    start();
    auto* cell = in<InlineEditCell>(row(id), u"billDueDay"_s);
    EXPECT_EQ(cell->displayText(), u"5th"_s);

    const struct {
        qint64 day;
        const char16_t* shown;
    } accepted[] = {{1, u"1st"},   {2, u"2nd"},   {3, u"3rd"},   {11, u"11th"}, {12, u"12th"},
                    {13, u"13th"}, {21, u"21st"}, {22, u"22nd"}, {23, u"23rd"}, {31, u"31st"}};
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.day);
        ASSERT_TRUE(enter(cell, QString::number(c.day)));
        ASSERT_TRUE(shows([&](const MonthData& data) { return data.bills[0].dueDay == c.day; }));
        EXPECT_EQ(cell->displayText(), QString::fromUtf16(c.shown));
        EXPECT_EQ(storedBill(id).dueDay, c.day);
    }

    for (const QString& text : {u"0"_s, u"32"_s, u"tenth"_s, u"1.5"_s}) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(enter(cell, text));
        // A refused text keeps the editor open with the error outline, so the user can correct it.
        // Escape then drops the text and shows the last accepted day again.
        EXPECT_TRUE(cell->isEditing());
        EXPECT_TRUE(cell->hasError());
        EXPECT_EQ(cell->outlineColor(), QColor::fromRgba(theme::alertRed));
        QTest::keyClick(cell->editor(), Qt::Key_Escape);
        EXPECT_FALSE(cell->isEditing());
        EXPECT_EQ(cell->displayText(), u"31st"_s);
    }
    // A write that should not happen gives no signal to wait for, so the test lets the event loop
    // run for a moment before it looks at the stored day.
    QTest::qWait(50);
    EXPECT_EQ(storedBill(id).dueDay, 31);
}

// A bill with payment rules shows a computed payment in place of its editable amount. The card has
// a minimum rule and a math rule and can switch modes; the gym has just a minimum, the car just a
// math rule, and the plain bill has no rule and keeps its amount cell.
TEST_F(BillsPanelTest, ComputedPaymentTogglesThePaymentModeAndItsColour) {
    // Fifty dollars of income for every rule to draw on.
    const qint64 paycheck =
        await(months.addPaycheck(planId, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 1));
    PaycheckDefinitionsCompanion income;
    // The pay period is added first and given its amount afterwards: 5000 cents, the total income
    // that the card's rules name as their source.
    income.amountCents = 5000;
    await(months.updatePaycheck(paycheck, income));

    BillDefinitionsCompanion cardBill = bill(u"Card"_s, 3);
    cardBill.outstandingBalanceCents = std::optional<qint64>(100000);
    const qint64 card = addBill(cardBill);
    const qint64 gym = addBill(bill(u"Gym"_s, 4));
    const qint64 car = addBill(bill(u"Car"_s, 5));
    const qint64 plain = addBill(bill(u"Plain"_s, 6));
    using engine::MathSource;
    using engine::RuleType;
    // A minimum of 100.00 and a math rule on a source of 50.00: 50.00, below the minimum.
    const qint64 cardMinimum =
        addRule(card, MathSource::totalIncome, RuleType::minimum,
                [](PaymentRulesCompanion& r) { r.minimumAmountCents = qint64{10000}; });
    // Half of the 5000 cents of income is 2500, the $25.00 that the card shows at the end, when
    // its minimum rule has been deleted.
    addRule(card, MathSource::totalIncome, RuleType::math,
            [](PaymentRulesCompanion& r) { r.multiplier = 0.5; });
    // Minimum rules only: blue, and no mode to switch.
    addRule(gym, MathSource::ledgerRemaining, RuleType::minimum,
            [](PaymentRulesCompanion& r) { r.minimumAmountCents = qint64{1500}; });
    // A math rule that gets all it asks: green.
    addRule(car, MathSource::ledgerRemaining, RuleType::math,
            [](PaymentRulesCompanion& r) { r.additionCents = qint64{2500}; });
    start();

    // These look the widget up again at each call, so the test holds no pointer to a tag or cell
    // across a reload.
    const auto payment = [&](qint64 id) { return in<TagButton>(row(id), u"billRulePayment"_s); };
    const auto amount = [&](qint64 id) { return in<InlineEditCell>(row(id), u"billAmount"_s); };
    const struct {
        qint64 id;
        const char16_t* shown;
        QRgb colour;
        bool reactive;
    } shown[] = {{card, u"$50.00", theme::warnAmber, true},
                 {gym, u"$15.00", theme::infoBlue, false},
                 {car, u"$25.00", theme::accentGreen, false}};
    for (const auto& c : shown) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(spinUntil([&] { return payment(c.id)->isVisible(); }));
        // The payment tag and the amount cell take turns: where one is visible, the other must be
        // hidden.
        EXPECT_FALSE(amount(c.id)->isVisible());
        EXPECT_EQ(payment(c.id)->text(), QString::fromUtf16(c.shown));
        EXPECT_EQ(payment(c.id)->colour(), QColor::fromRgba(c.colour));
        // A tag reacts only where both kinds of rule exist, since only then do the two modes
        // differ. The cursor has to say the same: a hand for the card, an arrow for the others.
        EXPECT_EQ(payment(c.id)->isReactive(), c.reactive);
        EXPECT_EQ(payment(c.id)->cursor().shape(),
                  c.reactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
        EXPECT_EQ(payment(c.id)->look().font.family(), theme::amountFont(11).family());
    }
    EXPECT_FALSE(payment(plain)->isVisible());
    EXPECT_TRUE(amount(plain)->isVisible());

    // Minimum mode: only the minimum runs, in blue; a second tap goes back to full.
    QTest::mouseClick(payment(card), Qt::LeftButton);
    ASSERT_TRUE(shows([&](const MonthData&) {
        return payment(card)->colour() == QColor::fromRgba(theme::infoBlue);
    }));
    // The stored mode is 1 for minimum and 0 for full. The colour is awaited first, so the write
    // has been made when the bill is read.
    EXPECT_EQ(storedBill(card).paymentMode, 1);
    QTest::mouseClick(payment(card), Qt::LeftButton);
    ASSERT_TRUE(shows([&](const MonthData&) {
        return payment(card)->colour() == QColor::fromRgba(theme::warnAmber);
    }));
    EXPECT_EQ(storedBill(card).paymentMode, 0);

    // A bill without a mode to switch ignores the tap.
    QTest::mouseClick(payment(gym), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(storedBill(gym).paymentMode, 0);

    // In minimum mode without its minimum rule the bill gets no payment: the row shows its
    // mode instead, and one tap brings it back to full, where its math rule pays again.
    QTest::mouseClick(payment(card), Qt::LeftButton);
    // The mode must be stored before the rule is deleted below; otherwise the card might not yet
    // be in minimum mode when its minimum rule goes.
    ASSERT_TRUE(spinUntil([&] { return storedBill(card).paymentMode == 1; }));
    await(settingsDao.deletePaymentRule(cardMinimum));
    // The rule was deleted through the DAO and not through the panel, so the screen is asked to
    // load the month again.
    screen->refresh();
    ASSERT_TRUE(spinUntil([&] { return payment(card)->text() == u"min"_s; }));
    EXPECT_TRUE(payment(card)->isVisible());
    EXPECT_FALSE(amount(card)->isVisible());
    EXPECT_TRUE(payment(card)->isReactive());
    EXPECT_EQ(payment(card)->colour(), QColor::fromRgba(theme::infoBlue));
    // The word "min" stands where an amount is expected, so a tooltip has to be there to explain
    // it.
    EXPECT_FALSE(payment(card)->toolTip().isEmpty());
    QTest::mouseClick(payment(card), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return payment(card)->text() == u"$25.00"_s; }));
    EXPECT_EQ(storedBill(card).paymentMode, 0);
    EXPECT_EQ(payment(card)->colour(), QColor::fromRgba(theme::accentGreen));
    EXPECT_FALSE(payment(card)->isReactive());  // no minimum rule: nothing to switch to
}

// The balance is optional, and no balance differs from a balance of zero. The test takes one bill
// through the states in turn: none, started at $0.00, set to a number, left alone by a refused
// word, and cleared again.
TEST_F(BillsPanelTest, BalanceCellStartsSavesClearsAndRefusesWhatIsNoNumber) {
    const qint64 id = addBill(bill(u"Card"_s));
    start();
    BillConfigRow* billRow = row(id);
    auto* addBalance = in<TagButton>(billRow, u"billAddBalance"_s);
    auto* balance = in<InlineEditCell>(billRow, u"billBalance"_s);
    EXPECT_FALSE(addBalance->isVisible());
    EXPECT_FALSE(balance->isVisible());

    pointAt(billRow);
    ASSERT_TRUE(addBalance->isVisible());
    EXPECT_EQ(addBalance->text(), u"+ bal"_s);
    QTest::mouseClick(addBalance, Qt::LeftButton);
    ASSERT_TRUE(
        shows([&](const MonthData& d) { return d.bills[0].outstandingBalanceCents.has_value(); }));
    // A click on "+ bal" stores 0, not an empty value; that is what makes the cell appear and the
    // tag go.
    EXPECT_EQ(storedBill(id).outstandingBalanceCents, 0);
    EXPECT_TRUE(balance->isVisible());
    EXPECT_FALSE(addBalance->isVisible());
    EXPECT_EQ(balance->displayText(), u"$0.00"_s);

    // A number: to the nearest cent.
    ASSERT_TRUE(enter(balance, u"1234.5678"_s));
    // 1234.5678 dollars are 123456.78 cents, which round to 123457.
    ASSERT_TRUE(spinUntil([&] { return storedBill(id).outstandingBalanceCents == 123457; }));
    ASSERT_TRUE(shows([&](const MonthData&) { return balance->displayText() == u"$1,234.57"_s; }));
    ASSERT_TRUE(openCell(balance));
    // The editor opens with the plain form, without the dollar sign and comma that the cell
    // displays.
    EXPECT_EQ(balance->editor()->text(), u"1234.57"_s);
    QTest::keyClick(balance->editor(), Qt::Key_Escape);

    // A word: refused with the outline, and nothing is written.
    ASSERT_TRUE(enter(balance, u"lots"_s));
    EXPECT_TRUE(balance->hasError());
    QTest::keyClick(balance->editor(), Qt::Key_Escape);
    EXPECT_FALSE(balance->isEditing());
    // The stored bill is compared after the panel has caught up with the database, so a late write
    // of the refused word would be noticed.
    ASSERT_TRUE(showsStored());
    EXPECT_EQ(storedBill(id).outstandingBalanceCents, 123457);
    EXPECT_EQ(balance->displayText(), u"$1,234.57"_s);

    // Empty: the balance is removed and "+ bal" is offered again on hover.
    ASSERT_TRUE(enter(balance, QString()));
    ASSERT_TRUE(shows([&](const MonthData& d) { return !d.bills[0].outstandingBalanceCents; }));
    EXPECT_EQ(storedBill(id).outstandingBalanceCents, std::nullopt);
    EXPECT_FALSE(balance->isVisible());
    moveOn();
    EXPECT_FALSE(addBalance->isVisible());
    pointAt(billRow);
    EXPECT_TRUE(addBalance->isVisible());
}

// Several cells of one bill are edited in turn, and the whole record is compared once at the end.
// The expected bill starts from the record as first stored, with amount, name, freeform mark and
// note replaced, so the override of 125000 and the other columns must come through unchanged.
TEST_F(BillsPanelTest, NameNoteAndAmountWriteOnlyTheirOwnColumns) {
    BillDefinitionsCompanion change = bill(u"Rent"_s);
    change.defaultAmountCents = 120000;
    // The override differs from the base of 120000, so the cell's $1,200.00 shows which of the two
    // it displays.
    change.amountOverrideCents = std::optional<qint64>(125000);
    change.subtitle = std::optional<QString>(u"flat"_s);
    change.isFreeform = true;
    const qint64 id = addBill(change);
    start();
    BillConfigRow* billRow = row(id);
    const BillDefinition original = storedBill(id);

    // The amount cell shows and edits the base amount; the month's override stays.
    auto* amount = in<InlineEditCell>(billRow, u"billAmount"_s);
    EXPECT_EQ(amount->displayText(), u"$1,200.00"_s);
    ASSERT_TRUE(enter(amount, u"45.00"_s));
    ASSERT_TRUE(shows([&](const MonthData& d) { return d.bills[0].defaultAmountCents == 4500; }));
    EXPECT_EQ(amount->displayText(), u"$45.00"_s);

    auto* name = in<InlineEditCell>(billRow, u"billName"_s);
    // The spaces around the name are typed on purpose: the stored name must be without them, while
    // the space inside stays.
    ASSERT_TRUE(enter(name, u"  House rent  "_s));
    ASSERT_TRUE(shows([&](const MonthData& d) { return d.bills[0].name == u"House rent"_s; }));

    // The freeform mark only clears.
    auto* freeform = in<TagButton>(billRow, u"billFreeform"_s);
    ASSERT_TRUE(freeform->isVisible());
    EXPECT_EQ(freeform->text(), u"CC"_s);
    QTest::mouseClick(freeform, Qt::LeftButton);
    ASSERT_TRUE(shows([&](const MonthData& d) { return !d.bills[0].isFreeform; }));
    EXPECT_FALSE(freeform->isVisible());

    // An empty note removes it; the note cell then shows only while the row is active.
    auto* note = in<InlineEditCell>(billRow, u"billNote"_s);
    EXPECT_EQ(note->displayText(), u"flat"_s);
    ASSERT_TRUE(enter(note, QString()));
    ASSERT_TRUE(shows([&](const MonthData& d) { return !d.bills[0].subtitle; }));
    moveOn();
    EXPECT_FALSE(note->isVisible());
    pointAt(billRow);
    EXPECT_TRUE(note->isVisible());
    // With no note stored, the cell shows a faint placeholder on hover, at 0.4 opacity, to mark
    // where one can be typed.
    EXPECT_EQ(note->displayText(), u"note..."_s);
    EXPECT_EQ(note->config().color, theme::withOpacity(theme::textDim, 0.4));

    BillDefinition expected = original;
    expected.defaultAmountCents = 4500;
    expected.name = u"House rent"_s;
    expected.isFreeform = false;
    expected.subtitle = std::nullopt;
    EXPECT_EQ(storedBill(id), expected);
}

// Follows the life of a new bill: one of three bills is removed, another is added with the button,
// and its name is typed in the editor that opens by itself. The editor must open just once, for
// the bill that was added, and not again when the month reloads.
TEST_F(BillsPanelTest, ANewBillIsOutsideDueOnTheFirstAndOpensItsNameInTheEditor) {
    QList<qint64> ids;
    for (qint64 i = 0; i < 3; ++i) {
        BillDefinitionsCompanion change = bill(u"Bill %1"_s.arg(i), 5 + i, i);
        // These bills are marked auto-pay, and the count below reads 3/3 without one of them
        // having been ticked.
        change.isAutoPay = true;
        ids << addBill(change);
    }
    start();
    EXPECT_EQ(settledCount()->text(), u"3/3 paid"_s);
    EXPECT_EQ(settledColour(), QColor::fromRgba(theme::accentGreen));

    // Delete the first bill with its remove control.
    BillConfigRow* first = row(ids[0]);
    auto* remove = in<RemoveButton>(first, u"billRemove"_s);
    // The remove control shows while the pointer is on the row, so the test has to point at the
    // row before it can click.
    EXPECT_FALSE(remove->isVisible());
    pointAt(first);
    ASSERT_TRUE(remove->isVisible());
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(shows([](const MonthData& d) { return d.bills.size() == 2; }));
    EXPECT_EQ(rowNames(), (QStringList{u"Bill 1"_s, u"Bill 2"_s}));

    auto* add = in<AddRowButton>(panel(), u"addRowButton"_s);
    pointAway();
    EXPECT_FALSE(add->isVisible());
    pointAt(panel());
    ASSERT_TRUE(add->isVisible());
    EXPECT_EQ(add->label(), u"Add bill"_s);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(shows([](const MonthData& d) { return d.bills.size() == 3; }));

    // The new bill is due on day 1 and the two left are due on days 6 and 7, so it comes first in
    // the list.
    const BillDefinition added = stored().bills.first();
    EXPECT_EQ(added.name, u"New bill"_s);
    EXPECT_EQ(added.dueDay, 1);
    EXPECT_EQ(added.defaultAmountCents, 0);
    EXPECT_TRUE(added.isOutside);
    EXPECT_FALSE(added.isAutoPay);
    EXPECT_EQ(added.priority, 0);
    // One above the largest sort order left (2, of "Bill 2"): no other bill shares it.
    EXPECT_EQ(added.sortOrder, 3);
    EXPECT_EQ(rowNames(), (QStringList{u"New bill"_s, u"Bill 1"_s, u"Bill 2"_s}));
    EXPECT_EQ(settledCount()->text(), u"3/3 paid"_s);
    EXPECT_EQ(settledColour(), QColor::fromRgba(theme::accentGreen));

    auto* name = in<InlineEditCell>(row(added.id), u"billName"_s);
    ASSERT_TRUE(spinUntil([&] { return name->isEditing() && name->editor()->hasFocus(); }));
    // The placeholder name is selected as a whole, so the typed "Water" replaces it instead of
    // being added to it.
    EXPECT_EQ(name->editor()->selectedText(), u"New bill"_s);
    // Focus inside keeps the panel active with the pointer elsewhere.
    pointAway();
    EXPECT_TRUE(add->isVisible());

    QTest::keyClicks(name->editor(), u"Water"_s);
    QTest::keyClick(name->editor(), Qt::Key_Return);
    ASSERT_TRUE(shows([&](const MonthData& d) { return d.bills.first().name == u"Water"_s; }));
    moveOn();
    EXPECT_FALSE(add->isVisible());
    // Later reloads do not open the editor again.
    screen->refresh();
    ASSERT_TRUE(showsStored());
    // An editor that opened by mistake might do so a little after the reload, so the event loop
    // gets time to run before the check.
    QTest::qWait(20);
    EXPECT_FALSE(name->isEditing());
}

// An empty month counts as settled: 0/0 is green, and a line of text stands in place of the rows.
// With one paid bill out of two the count turns dim.
TEST_F(BillsPanelTest, SettledCountEmptyLineAndTheLastRowsLine) {
    start();
    EXPECT_EQ(settledCount()->text(), u"0/0 paid"_s);
    EXPECT_EQ(settledColour(), QColor::fromRgba(theme::accentGreen));
    auto* empty = in<QLabel>(panel(), u"emptyLine"_s);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), u"No bills yet."_s);

    const qint64 manual = addBill(bill(u"Phone"_s, 2));
    BillDefinitionsCompanion paid = bill(u"Water"_s, 3);
    paid.isPaid = true;
    const qint64 water = addBill(paid);
    // The bills were stored behind the panel's back, after start(), so the screen has to be
    // refreshed to show them.
    screen->refresh();
    ASSERT_TRUE(shows([](const MonthData& d) { return d.bills.size() == 2; }));
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(settledCount()->text(), u"1/2 paid"_s);
    EXPECT_EQ(settledColour(), QColor::fromRgba(theme::textDim));
    // The line separates a row from the one below it, so the last row has none.
    EXPECT_TRUE(row(manual)->isLineShown());
    EXPECT_FALSE(row(water)->isLineShown());

    // Deleting the only bills brings the empty line back.
    for (const qint64 id : {manual, water}) {
        // The row is looked up inside the loop, because the deletion in the pass before has
        // changed the rows.
        BillConfigRow* billRow = row(id);
        pointAt(billRow);
        QTest::mouseClick(in<RemoveButton>(billRow, u"billRemove"_s), Qt::LeftButton);
        ASSERT_TRUE(shows([id](const MonthData& d) {
            return std::none_of(d.bills.cbegin(), d.bills.cend(),
                                [id](const BillDefinition& b) { return b.id == id; });
        }));
    }
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(settledCount()->text(), u"0/0 paid"_s);
    EXPECT_TRUE(panel()->rows().isEmpty());
}

// A reload must not disturb a cell in use. Rows are expected to be kept and moved by bill id;
// building them anew would close the editor and lose the typed text. When the edited bill itself
// is deleted, its row has to go without moving the focus to another widget.
TEST_F(BillsPanelTest, ARowBeingEditedSurvivesReloadsAndGoesQuietlyWithItsBill) {
    const qint64 rent = addBill(bill(u"Rent"_s, 5, 0));
    const qint64 phone = addBill(bill(u"Phone"_s, 9, 1));
    start();
    // QPointer turns null when the row is destroyed, so the test can see the deletion without
    // touching a dangling pointer.
    QPointer<BillConfigRow> rentRow(row(rent));
    auto* name = in<InlineEditCell>(rentRow, u"billName"_s);
    ASSERT_TRUE(openCell(name));
    // Return is not pressed, so "Hou" is in the editor but not stored while the reloads happen.
    QTest::keyClicks(name->editor(), u"Hou"_s);

    // Another bill changes and a new one comes first: the row moves but stays the same row,
    // still editing what was typed.
    BillDefinitionsCompanion renamed;
    renamed.name = u"Mobile"_s;
    await(months.updateBill(phone, renamed));
    // "Early" has the highest sort order, 2, but the earliest due day, 1. It still comes first, so
    // rows go by due day ahead of sort order.
    addBill(bill(u"Early"_s, 1, 2));
    screen->refresh();
    ASSERT_TRUE(shows([](const MonthData& d) { return d.bills.size() == 3; }));
    EXPECT_EQ(rowNames(), (QStringList{u"Early"_s, u"Rent"_s, u"Mobile"_s}));
    // Comparing pointers shows that this is the same widget, not a new row with the same contents.
    EXPECT_EQ(panel()->row(rent), rentRow.data());
    EXPECT_TRUE(name->isEditing());
    EXPECT_TRUE(name->editor()->hasFocus());
    EXPECT_EQ(name->editor()->text(), u"Hou"_s);

    // The bill is deleted elsewhere: its row goes, and nothing else is touched.
    await(months.deleteBill(rent));
    screen->refresh();
    ASSERT_TRUE(shows([](const MonthData& d) { return d.bills.size() == 2; }));
    // The reload may have run straight from refresh(), outside any event loop, where only an
    // explicit flush deletes what was left for later.
    EXPECT_TRUE(spinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return rentRow.isNull();
    }));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    ASSERT_TRUE(showsStored());
    EXPECT_EQ(rowNames(), (QStringList{u"Early"_s, u"Mobile"_s}));
}

// Each control's name holds its bill's name, so a listener can tell the rows apart: "Amount, Rent"
// and not just "Amount". The last part presses the status tag through the accessibility interface,
// without a mouse event.
TEST_F(BillsPanelTest, ControlsNameTheirFieldAndTheirBillForScreenReaders) {
    BillDefinitionsCompanion change = bill(u"Rent"_s);
    change.outstandingBalanceCents = std::optional<qint64>(100);
    const qint64 id = addBill(change);
    start();
    BillConfigRow* billRow = row(id);
    pointAt(billRow);
    const struct {
        const char16_t* object;
        const char16_t* name;
        QAccessible::Role role;
    } cases[] = {{u"billDueDay", u"Due day, Rent", QAccessible::EditableText},
                 {u"billName", u"Name, Rent", QAccessible::EditableText},
                 {u"billAmount", u"Amount, Rent", QAccessible::EditableText},
                 {u"billBalance", u"Balance, Rent", QAccessible::EditableText},
                 // A press steps to the next word: a choice, not text that cannot change.
                 {u"billStatus", u"Status, Rent", QAccessible::ComboBox},
                 {u"billPriority", u"Priority, Rent", QAccessible::ComboBox},
                 // A tag that acts once is a button named for what it does, not its words.
                 {u"billFreeform", u"Clear freeform, Rent", QAccessible::Button},
                 {u"billAddBalance", u"Add balance, Rent", QAccessible::Button},
                 {u"billRemove", u"Remove Rent", QAccessible::Button}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.object).toStdString());
        // Controls are found even while hidden: the bill has a balance, yet the tag that adds one
        // is looked up here too.
        auto* widget = in<QWidget>(billRow, QString::fromUtf16(c.object));
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf16(c.name));
        EXPECT_EQ(accessible->role(), c.role);
        // Being editable must also be reported as such, since a read-only state would contradict
        // the roles above.
        EXPECT_EQ(accessible->state().readOnly, false);
    }
    // The status tag reads as its status and says what it means and what a press changes;
    // pressing it through the interface cycles it.
    auto* statusTag = in<QWidget>(billRow, u"billStatus"_s);
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(statusTag);
    EXPECT_EQ(heardText(statusTag), u"manual"_s);
    EXPECT_EQ(status->text(QAccessible::Description),
              u"Manual: tick it paid in the ledger yourself. Click: outside."_s);
    // The press action has to do the same as a click: the bill goes from manual to outside in the
    // stored data, and the heard text and description follow.
    status->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(shows([](const MonthData& d) { return d.bills[0].isOutside; }));
    EXPECT_EQ(heardText(statusTag), u"outside"_s);
    EXPECT_EQ(status->text(QAccessible::Description),
              u"Outside: paid from another account, not counted in this month. Click: auto-pay."_s);
    // The tooltip and the description hold the same sentence, so users with and without a screen
    // reader get the same explanation.
    EXPECT_EQ(statusTag->toolTip(), status->text(QAccessible::Description));
}

}  // namespace
