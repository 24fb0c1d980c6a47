// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/month_assembler.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "engine/dated_lines.h"
#include "engine/month_snapshot.h"
#include "engine_test_util.h"

using namespace Qt::StringLiterals;
using engine::BalanceEntry;
using engine::ComputedMonth;
using engine::LineKey;
using engine::MonthSnapshot;
using engine::OrderedMap;
using engine::RuleType;
using engine_test::localDay;

namespace {

using Kind = LineKey::Kind;

// The amount is a charge and is passed as a positive number; the balance line shows it negated. A
// negative amount is a credit, as with the refund of -50 in the ordering cases.
PayPeriodItem item(qint64 id, const QString& description, qint64 amount, const QDateTime& date) {
    return PayPeriodItem{.id = id, .description = description, .amountCents = amount, .date = date};
}

// The id doubles as the sort order, so paychecks with rising ids are also in their stored order.
// The items belong to this paycheck but keep their own dates, which may fall before or after its
// date.
PaycheckWithItems paycheck(qint64 id, qint64 sequence, const QDateTime& date, qint64 amount,
                           QList<PayPeriodItem> items = {}) {
    return PaycheckWithItems{
        PaycheckDefinition{
            .id = id, .sequence = sequence, .date = date, .amountCents = amount, .sortOrder = id},
        std::move(items)};
}

// A bill has no date of its own, only a day number that is combined with the plan's year and
// month. Overrides, subtitle, outstanding balance and the outside flag stay unset, so a test
// switches on just the ones it is about.
BillDefinition bill(qint64 id, const QString& name, qint64 dueDay, qint64 amount) {
    return BillDefinition{.id = id, .name = name, .dueDay = dueDay, .defaultAmountCents = amount};
}

// Callers pass position 0 for payouts they put in importantPayouts and 1 for those in
// notablePayouts. Keep the two in step when adding a case.
Payout payout(qint64 id, qint64 position, const QString& description, qint64 amount,
              const QDateTime& date) {
    return Payout{.id = id,
                  .position = position,
                  .description = description,
                  .amountCents = amount,
                  .date = date};
}

// Year and month are stored unchecked, which lets a test build a plan for month 13. Buffer, budget
// and the row lists keep their defaults.
MonthData emptyMonth(qint64 year, qint64 month, qint64 opening) {
    MonthData data;
    data.plan = MonthPlan{.id = 1, .year = year, .month = month, .openingBalanceCents = opening};
    return data;
}

// Reduces lines to their order. Two lines with the same label look alike here, so tests that must
// tell them apart compare whole entries, including the keys.
QStringList labelsOf(const QList<BalanceEntry>& lines) {
    QStringList labels;
    for (const BalanceEntry& line : lines) {
        labels.append(line.label);
    }
    return labels;
}

// Runs body once under each test zone; dates must be built inside it.
void forEachZone(const std::function<void()>& body) {
    for (const engine_test::ZoneCase& zone : engine_test::testZones) {
        SCOPED_TRACE(zone.zone);
        // The guard lives for one pass of the loop, so the zone holds while the body runs. Dates
        // built before this point would carry the midnights of another zone.
        TimeZoneGuard guard(zone.zone);
        // Checks that the zone switch worked before the body relies on it. A failed assertion
        // returns from this helper, so the remaining zones are not run.
        ASSERT_EQ(localDay(2025, 1, 15).offsetFromUtc(), zone.januaryOffsetSeconds);
        body();
    }
}

// The balances must run from the opening line through every line to the remaining total.
void expectConsistentBalances(const ComputedMonth& month) {
    const QList<BalanceEntry>& lines = month.balance.lines;
    // first() and last() need a line to read, so an empty list has to end the check here.
    ASSERT_FALSE(lines.isEmpty());
    // The opening line carries amount 0, the plan's opening balance and a default key, since it
    // stands for no row.
    EXPECT_EQ(lines.first(),
              (BalanceEntry{u"Opening Balance"_s, 0, month.data.plan.openingBalanceCents}));
    // Starts at 1 because the opening line has no predecessor. The sum is plain addition, so this
    // check suits months whose balances stay clear of the integer limits; the saturation test
    // compares its lines directly.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].balanceCents, lines[i - 1].balanceCents + lines[i].amountCents)
            << lines[i].label.toStdString();
    }
    EXPECT_EQ(lines.last().balanceCents, month.balance.remainingCents);
}

TEST(Labels, PaycheckAndBillLabels) {
    EXPECT_EQ(engine::paycheckLabel(1), u"Paycheck #1"_s);
    EXPECT_EQ(engine::paycheckLabel(12), u"Paycheck #12"_s);
    EXPECT_EQ(engine::paycheckLabel(0), u"Paycheck #0"_s);
    EXPECT_EQ(engine::paycheckLabel(-3), u"Paycheck #-3"_s);

    // A missing subtitle and an empty one differ: nullopt gives just the name, while an empty
    // string still gets its parentheses, as in "Card ()".
    struct Case {
        QString name;
        std::optional<QString> subtitle;
        QString label;
    };
    const Case cases[] = {
        {u"Rent"_s, std::nullopt, u"Rent"_s},
        {u"Card"_s, u"Visa"_s, u"Card (Visa)"_s},
        {u"Card"_s, u""_s, u"Card ()"_s},
        {u""_s, std::nullopt, u""_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::billLabel(c.name, c.subtitle), c.label);
        // The overload that takes a whole definition must agree with the one that takes name and
        // subtitle, so both are held to the same expected label.
        BillDefinition definition = bill(1, c.name, 1, 0);
        definition.subtitle = c.subtitle;
        // The overrides of the month never change the label.
        definition.nameOverride = u"Other name"_s;
        definition.subtitleOverride = u"Other note"_s;
        EXPECT_EQ(engine::billLabel(definition), c.label);
    }
}

// The amount of a bill is its override if set, else its computed payment, else its default. Loan
// has 700, 1234 and 1000 and shows 700; Card has no override and shows its payment of 900, not
// 1000; Water has neither and shows 300.
TEST(BuildSnapshot, FlattensTheMonthAndChoosesBillAmounts) {
    MonthData data = emptyMonth(2025, 4, 5000);
    data.paychecks = {
        paycheck(1, 1, localDay(2025, 4, 1), 100000,
                 {item(1, u"Food"_s, 200, localDay(2025, 4, 2)),
                  item(2, u"Fuel"_s, 300, localDay(2025, 4, 3))}),
        paycheck(2, 2, localDay(2025, 4, 15), 90000),
    };
    data.importantPayouts = {payout(1, 0, u"Tax"_s, 4000, localDay(2025, 4, 1))};
    data.notablePayouts = {payout(2, 1, u"Trip"_s, 6000, localDay(2025, 4, 20)),
                           payout(3, 1, u"Gift"_s, 700, localDay(2025, 4, 21))};
    BillDefinition overridden = bill(1, u"Loan"_s, 3, 1000);
    overridden.amountOverrideCents = 700;
    BillDefinition computed = bill(2, u"Card"_s, 5, 1000);
    computed.subtitle = u"Visa"_s;
    // The expected label is still "Card (Visa)", because the snapshot names bills by their stored
    // name and subtitle.
    computed.nameOverride = u"Credit card"_s;
    BillDefinition outside = bill(4, u"Boat"_s, 7, 4000);
    // An outside bill is left out of the snapshot altogether, even though a payment of 50 is
    // computed for it below.
    outside.isOutside = true;
    BillDefinition zeroOverride = bill(5, u"Gym"_s, 9, 3500);
    // Zero is a real override, distinct from none: the bill must show 0, not its payment of 60 or
    // its default of 3500.
    zeroOverride.amountOverrideCents = 0;
    data.bills = {overridden, computed, bill(3, u"Water"_s, 6, 300), outside, zeroOverride};

    // Filled in another order than the bills, with 2 before 1, to show that the snapshot follows
    // the order of data.bills.
    OrderedMap<qint64, qint64> payments;
    payments[2] = 900;
    payments[1] = 1234;
    payments[4] = 50;
    payments[5] = 60;

    // The two payout lists stay apart: important ones come before the bills and notable ones after
    // them, which is what lets the calculator report a balance before the notable payouts.
    const MonthSnapshot expected{
        5000,
        {{u"Paycheck #1"_s,
          100000,
          {{u"Food"_s, 200, {Kind::item, 1}}, {u"Fuel"_s, 300, {Kind::item, 2}}},
          {Kind::paycheck, 1}},
         {u"Paycheck #2"_s, 90000, {}, {Kind::paycheck, 2}}},
        {{u"Tax"_s, 4000, {Kind::payout, 1}}},
        {{u"Loan"_s, 700, {Kind::bill, 1}},
         {u"Card (Visa)"_s, 900, {Kind::bill, 2}},
         {u"Water"_s, 300, {Kind::bill, 3}},
         {u"Gym"_s, 0, {Kind::bill, 5}}},
        {{u"Trip"_s, 6000, {Kind::payout, 2}}, {u"Gift"_s, 700, {Kind::payout, 3}}},
    };
    EXPECT_EQ(engine::detail::buildSnapshot(data, payments), expected);
}

// With no rules there are no payments, so the choice falls to the override or the default: Loan
// takes 8000 rather than 9000, Water its 3000. An outstanding balance alone changes nothing, and
// the outside bill gets no line.
TEST(AssembleMonth, WithoutRulesBillsUseOverrideOrDefault) {
    forEachZone([] {
        MonthData data = emptyMonth(2025, 4, 10000);
        data.paychecks = {paycheck(1, 1, localDay(2025, 4, 1), 50000,
                                   {item(1, u"Food"_s, 2000, localDay(2025, 4, 12))})};
        BillDefinition loan = bill(1, u"Loan"_s, 10, 9000);
        loan.amountOverrideCents = 8000;
        loan.outstandingBalanceCents = 100000;
        BillDefinition outside = bill(2, u"Boat"_s, 11, 4000);
        outside.isOutside = true;
        data.bills = {loan, outside, bill(3, u"Water"_s, 20, 3000)};

        const ComputedMonth month = engine::assembleMonth(data, {});

        EXPECT_EQ(month.data, data);
        EXPECT_EQ(month.solverResult, engine::RuleSolverResult{});
        // Lines follow the dates, not the kinds: the loan of the 10th comes before the food of the
        // 12th. The balances are rebuilt in that order: 10000 + 50000 - 8000 - 2000 - 3000 =
        // 47000.
        const QList<BalanceEntry> expected = {
            {u"Opening Balance"_s, 0, 10000},
            {u"Paycheck #1"_s, 50000, 60000, {Kind::paycheck, 1}},
            {u"Loan"_s, -8000, 52000, {Kind::bill, 1}},
            {u"Food"_s, -2000, 50000, {Kind::item, 1}},
            {u"Water"_s, -3000, 47000, {Kind::bill, 3}},
        };
        EXPECT_EQ(month.balance.lines, expected);
        EXPECT_EQ(month.balance.remainingCents, 47000);
        // Equal to the remaining total because this month has no notable payouts.
        EXPECT_EQ(month.balance.balanceBeforeNotableCents, 47000);
    });
}

// Follows one month through the whole path: the ledger yields what is available, the rules turn
// that into payments, the payments feed the bill lines, and the lines are then put in date order.
TEST(AssembleMonth, RunsTheSolverAndUsesItsPayments) {
    forEachZone([] {
        MonthData data = emptyMonth(2025, 4, 100000);
        // The buffer takes no part in the net balance expected below: taking it off as well would
        // leave 215000 instead of 245000.
        data.plan.bufferAmountCents = 30000;
        data.plan.eatingOutBudgetCents = 10000;
        data.paychecks = {paycheck(1, 1, localDay(2025, 4, 1), 200000,
                                   {item(1, u"Groceries"_s, 30000, localDay(2025, 4, 3))})};
        data.notablePayouts = {payout(1, 1, u"Trip"_s, 8000, localDay(2025, 4, 2))};
        data.miscItems = {MiscItem{.id = 1, .amountCents = 2000, .isEnabled = true}};

        BillDefinition card = bill(10, u"Card"_s, 5, 2500);
        card.subtitle = u"Visa"_s;
        // What the bill still owes caps the remaining-balance rule. The card could draw on 245000
        // but is paid 50000.
        card.outstandingBalanceCents = 50000;
        BillDefinition loan = bill(11, u"Loan"_s, 10, 20000);
        loan.amountOverrideCents = 15000;
        loan.outstandingBalanceCents = 90000;
        BillDefinition boat = bill(12, u"Boat"_s, 12, 4000);
        boat.isOutside = true;
        BillDefinition store = bill(13, u"Store card"_s, 15, 1200);
        // In this mode the bill's rules are not run, so it gets no payment and its line falls back
        // to the default of 1200.
        store.paymentMode = 1;
        store.outstandingBalanceCents = 7000;
        data.bills = {card, loan, boat, store, bill(14, u"Water"_s, 20, 5000)};

        // Type 0 is a minimum, 1 a math rule and 2 the remaining balance; source 0 is total income
        // and 2 the net balance. The id is also the sort order, so the rules apply in the order
        // they are listed.
        auto rule = [](qint64 id, qint64 billId, qint64 type, qint64 source,
                       std::optional<qint64> minimum, std::optional<double> multiplier) {
            return PaymentRule{.id = id,
                               .billDefinitionId = billId,
                               .mathSource = source,
                               .ruleType = type,
                               .minimumAmountCents = minimum,
                               .multiplier = multiplier,
                               .sortOrder = id};
        };
        const QList<PaymentRule> rules = {
            rule(1, 11, 0, 0, 18000, std::nullopt),         // loan minimum from total income
            rule(2, 10, 2, 2, std::nullopt, std::nullopt),  // card remaining from net balance
            rule(3, 12, 0, 2, 3000, std::nullopt),          // outside bill minimum
            rule(4, 13, 1, 2, std::nullopt, 0.5),           // skipped: store card is in mode 1
            rule(5, 77, 0, 0, 100, std::nullopt),           // a deleted bill's rule
        };

        const ComputedMonth month = engine::assembleMonth(data, rules);

        // Ledger without the ruled bills: 100000 + 200000 - 30000 - 8000 - 5000 = 257000; net
        // balance 257000 - 10000 - 2000 = 245000, of which the card takes what it owes.
        OrderedMap<qint64, qint64> payments;
        // The loan's payment is computed in full although its override decides the line, the
        // outside bill gets one although it has no line, and the deleted bill 77 keeps its payment
        // without any row to show it. Bill 13 is absent because its rules are skipped.
        payments[11] = 18000;
        payments[10] = 50000;
        payments[12] = 3000;
        payments[77] = 100;
        EXPECT_EQ(month.solverResult.payments, payments);
        // The card's rule runs after the loan's, yet the loan's 18000 is not taken off what is
        // available to it.
        EXPECT_EQ(month.solverResult.steps.find(10)->first().available, 245000);
        // A skipped rule still counts as configured, so the result reports the math type for the
        // store card even without a payment.
        EXPECT_EQ(*month.solverResult.configuredTypes.find(13),
                  engine::RuleTypeSet{RuleType::math});

        const QList<BalanceEntry> expected = {
            {u"Opening Balance"_s, 0, 100000},
            {u"Paycheck #1"_s, 200000, 300000, {Kind::paycheck, 1}},
            {u"Trip"_s, -8000, 292000, {Kind::payout, 1}},
            {u"Groceries"_s, -30000, 262000, {Kind::item, 1}},
            {u"Card (Visa)"_s, -50000, 212000, {Kind::bill, 10}},  // computed payment
            {u"Loan"_s, -15000, 197000, {Kind::bill, 11}},  // the override wins over the payment
            {u"Store card"_s, -1200, 195800, {Kind::bill, 13}},  // rules skipped: default amount
            {u"Water"_s, -5000, 190800, {Kind::bill, 14}},
        };
        EXPECT_EQ(month.balance.lines, expected);
        EXPECT_EQ(month.balance.remainingCents, 190800);
        // The remaining 190800 with the notable trip of 8000 added back.
        EXPECT_EQ(month.balance.balanceBeforeNotableCents, 198800);
        EXPECT_EQ(month.data, data);
    });
}

// Labels repeat across rows, so a line is tied to its row by kind and id together. The id alone
// would not do: item 1, bill 1, payout 1 and paycheck 1 all occur in this month. Important and
// notable payouts share one kind, so their ids must differ from each other.
TEST(AssembleMonth, RowsThatShareANameEachGetTheirOwnLine) {
    forEachZone([] {
        MonthData data = emptyMonth(2025, 12, 10000);
        data.paychecks = {
            paycheck(1, 1, localDay(2025, 12, 1), 200000,
                     {item(1, u"Groceries"_s, 12000, localDay(2025, 12, 3))}),
            paycheck(2, 2, localDay(2025, 12, 15), 200000,
                     {item(2, u"Groceries"_s, 8000, localDay(2025, 12, 17))}),
        };
        data.importantPayouts = {payout(1, 0, u"Gift"_s, 3000, localDay(2025, 12, 5))};
        data.notablePayouts = {payout(2, 1, u"Gift"_s, 500, localDay(2025, 12, 20))};
        data.bills = {bill(1, u"Card"_s, 4, 7000), bill(2, u"Card"_s, 18, 9000)};

        const ComputedMonth month = engine::assembleMonth(data, {});

        const QList<BalanceEntry> expected = {
            {u"Opening Balance"_s, 0, 10000},
            {u"Paycheck #1"_s, 200000, 210000, {Kind::paycheck, 1}},
            {u"Groceries"_s, -12000, 198000, {Kind::item, 1}},
            {u"Card"_s, -7000, 191000, {Kind::bill, 1}},
            {u"Gift"_s, -3000, 188000, {Kind::payout, 1}},
            {u"Paycheck #2"_s, 200000, 388000, {Kind::paycheck, 2}},
            {u"Groceries"_s, -8000, 380000, {Kind::item, 2}},
            {u"Card"_s, -9000, 371000, {Kind::bill, 2}},
            {u"Gift"_s, -500, 370500, {Kind::payout, 2}},
        };
        EXPECT_EQ(month.balance.lines, expected);
        EXPECT_EQ(month.balance.remainingCents, 370500);
    });
}

TEST(AssembleMonth, DateOrdering) {
    struct Case {
        const char* name;
        // A function rather than ready data, because the table is built once, before any zone is
        // set. Calling it under the guard gives the dates the midnights of the zone being tested.
        std::function<MonthData()> build;
        QStringList order;  // labels after the opening line
    };
    const Case cases[] = {
        {"a paycheck comes before the charges of its day, the smaller charge first",
         [] {
             // Five lines share the start of the 15th, and their signed amounts decide: 100000, 50
             // for the refund, then -100, -5000 and -90000. The highest comes first, which puts
             // money in before money out.
             MonthData data = emptyMonth(2025, 4, 0);
             data.paychecks = {
                 paycheck(1, 1, localDay(2025, 4, 1), 1000,
                          {item(1, u"Big"_s, 5000, localDay(2025, 4, 15)),
                           item(2, u"Refund"_s, -50, localDay(2025, 4, 15)),
                           item(3, u"Small"_s, 100, localDay(2025, 4, 15))}),
                 paycheck(2, 2, localDay(2025, 4, 15), 100000),
             };
             data.bills = {bill(1, u"Rent"_s, 15, 90000)};
             return data;
         },
         {u"Paycheck #1"_s, u"Paycheck #2"_s, u"Refund"_s, u"Small"_s, u"Big"_s, u"Rent"_s}},
        {"a bill due on the 31st of April comes after every April line",
         [] {
             // April has 30 days, so day 31 becomes 1 May. There it meets the item of that day,
             // and -50 comes before -2000. The 23:00 item still belongs to 30 April and follows
             // the phone bill at the start of that day.
             MonthData data = emptyMonth(2025, 4, 0);
             data.paychecks = {paycheck(1, 1, localDay(2025, 4, 30), 1000,
                                        {item(1, u"Late April"_s, 10, localDay(2025, 4, 30, 23)),
                                         item(2, u"May first"_s, 50, localDay(2025, 5, 1))})};
             data.bills = {bill(1, u"Phone"_s, 30, 20), bill(2, u"Insurance"_s, 31, 2000),
                           bill(3, u"Water"_s, 2, 30)};
             return data;
         },
         {u"Water"_s, u"Paycheck #1"_s, u"Phone"_s, u"Late April"_s, u"May first"_s,
          u"Insurance"_s}},
        {"days past the end of February roll into March; the override day counts",
         [] {
             // In 2025 day 29 of February becomes 1 March and day 30 becomes 2 March. Without its
             // override the moved bill would be due on 1 February and come first.
             MonthData data = emptyMonth(2025, 2, 0);
             data.paychecks = {paycheck(1, 1, localDay(2025, 3, 1), 1000,
                                        {item(1, u"March 2"_s, 1, localDay(2025, 3, 2)),
                                         item(2, u"February 28"_s, 1, localDay(2025, 2, 28))})};
             BillDefinition moved = bill(1, u"Moved"_s, 1, 500);
             moved.dueDayOverride = 30;  // March 2, after the item of the same day
             data.bills = {moved, bill(2, u"Leap"_s, 29, 5)};  // March 1
             return data;
         },
         {u"February 28"_s, u"Paycheck #1"_s, u"Leap"_s, u"March 2"_s, u"Moved"_s}},
        {"the 29th of February stays in a leap year",
         [] {
             // The same due day 29 that rolls into March in 2025 is a real day here. Bill and item
             // share it, and -5 comes before -100.
             MonthData data = emptyMonth(2024, 2, 0);
             data.paychecks = {paycheck(1, 1, localDay(2024, 3, 1), 1000,
                                        {item(1, u"Leap day"_s, 100, localDay(2024, 2, 29))})};
             data.bills = {bill(1, u"Leap"_s, 29, 5)};
             return data;
         },
         {u"Leap"_s, u"Leap day"_s, u"Paycheck #1"_s}},
        {"an item named like a bill keeps its own date",
         [] {
             // If dates were looked up by label, the two Phone lines would end up side by side.
             // Their keys keep the item on the 2nd and the bill on the 25th, with Tenth between
             // them.
             MonthData data = emptyMonth(2025, 4, 0);
             data.paychecks = {paycheck(1, 1, localDay(2025, 4, 1), 1000,
                                        {item(1, u"Phone"_s, 300, localDay(2025, 4, 2)),
                                         item(2, u"Tenth"_s, 10, localDay(2025, 4, 10))})};
             BillDefinition phone = bill(1, u"Phone"_s, 25, 4500);
             data.bills = {phone};
             return data;
         },
         {u"Paycheck #1"_s, u"Phone"_s, u"Tenth"_s, u"Phone"_s}},
        {"items and payouts that share a name each keep their own date",
         [] {
             // Covers an item against a payout and an important payout against a notable one. The
             // dates run 1, 3, 5, 10, 20 and 28 April, so a date shared between equal names would
             // move a line.
             MonthData data = emptyMonth(2025, 4, 0);
             data.paychecks = {paycheck(1, 1, localDay(2025, 4, 1), 1000,
                                        {item(1, u"Gym"_s, 300, localDay(2025, 4, 5)),
                                         item(2, u"Tenth"_s, 10, localDay(2025, 4, 10))})};
             data.importantPayouts = {payout(1, 0, u"Gym"_s, 40, localDay(2025, 4, 20)),
                                      payout(2, 0, u"Gift"_s, 50, localDay(2025, 4, 3))};
             data.notablePayouts = {payout(3, 1, u"Gift"_s, 60, localDay(2025, 4, 28))};
             return data;
         },
         {u"Paycheck #1"_s, u"Gift"_s, u"Gym"_s, u"Tenth"_s, u"Gym"_s, u"Gift"_s}},
        {"time of day counts, not only the calendar day",
         [] {
             // The amounts are set against the times on purpose: by amount Noon with 1 would lead,
             // but the time is compared first, so the bill of 99999 at the start of the day
             // precedes 06:00 and 12:00.
             MonthData data = emptyMonth(2025, 4, 0);
             data.paychecks = {paycheck(1, 1, localDay(2025, 4, 1), 1000,
                                        {item(1, u"Noon"_s, 1, localDay(2025, 4, 8, 12)),
                                         item(2, u"Morning"_s, 9000, localDay(2025, 4, 8, 6))})};
             data.bills = {bill(1, u"Midnight"_s, 8, 99999)};
             return data;
         },
         {u"Paycheck #1"_s, u"Midnight"_s, u"Morning"_s, u"Noon"_s}},
        {"daylight saving days keep local midnights together",
         [] {
             // A bill's day must start at the same instant as an item's date, also around a clock
             // change. On the 9th and the 30th item and bill then tie, and the smaller charge of
             // 10 goes before the 500. An hour's difference between the two would show beside the
             // 23:00 line of the eve.
             MonthData data = emptyMonth(2025, 3, 0);
             data.paychecks = {
                 paycheck(1, 1, localDay(2025, 3, 9), 1000,
                          {item(1, u"US switch day"_s, 10, localDay(2025, 3, 9)),
                           item(2, u"US switch day, later"_s, 1, localDay(2025, 3, 9, 12)),
                           item(3, u"EU switch day"_s, 10, localDay(2025, 3, 30)),
                           item(4, u"EU eve"_s, 1, localDay(2025, 3, 29, 23))}),
             };
             data.bills = {bill(1, u"US bill"_s, 9, 500), bill(2, u"EU bill"_s, 30, 500),
                           bill(3, u"Last"_s, 31, 1)};
             return data;
         },
         {u"Paycheck #1"_s, u"US switch day"_s, u"US bill"_s, u"US switch day, later"_s,
          u"EU eve"_s, u"EU switch day"_s, u"EU bill"_s, u"Last"_s}},
        {"equal lines keep the calculator's order",
         [] {
             // Date and amount are equal for all four, so the sort has to be stable: items keep
             // their list order and the payout follows them. Falling back to labels would put
             // Alpha first.
             MonthData data = emptyMonth(2025, 4, 0);
             data.paychecks = {paycheck(1, 1, localDay(2025, 4, 1), 1000,
                                        {item(1, u"Zeta"_s, 10, localDay(2025, 4, 6)),
                                         item(2, u"Alpha"_s, 10, localDay(2025, 4, 6)),
                                         item(3, u"Mid"_s, 10, localDay(2025, 4, 6))})};
             data.importantPayouts = {payout(1, 0, u"Beta"_s, 10, localDay(2025, 4, 6))};
             return data;
         },
         {u"Paycheck #1"_s, u"Zeta"_s, u"Alpha"_s, u"Mid"_s, u"Beta"_s}},
    };
    // Zones form the outer loop, so the cases are built anew under each of them.
    forEachZone([&cases] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const ComputedMonth month = engine::assembleMonth(c.build(), {});
            EXPECT_EQ(labelsOf(month.balance.lines), QStringList{u"Opening Balance"_s} + c.order);
            // Reordering must also recompute the running balances; moved lines that kept their old
            // ones would fail here.
            expectConsistentBalances(month);
        }
    });
}

TEST(ReorderByDate, TheRepeatedHourOfAutumnSortsByInstant) {
    for (const engine_test::ZoneCase& zone : engine_test::testZones) {
        SCOPED_TRACE(zone.zone);
        TimeZoneGuard guard(zone.zone);
        // Without a zone argument the instant is read in local time, so the guard has to be in
        // place first. In New York the three readings are 01:30, 01:00 and 01:30 again.
        const QDateTime first = QDateTime::fromSecsSinceEpoch(zone.repeatedHalfHourUtc);
        const QDateTime between = QDateTime::fromSecsSinceEpoch(zone.repeatedHalfHourUtc + 1800);
        const QDateTime second = QDateTime::fromSecsSinceEpoch(zone.repeatedHalfHourUtc + 3600);
        // The two readings are the same wall-clock time and differ only in daylight saving.
        ASSERT_EQ(first.date(), second.date());
        // These assertions prove the setup: if the two readings differed on the clock, the test
        // would pass without touching the repeated hour.
        ASSERT_EQ(first.time(), second.time());
        ASSERT_NE(first.isDaylightTime(), second.isDaylightTime());

        MonthData data = emptyMonth(first.date().year(), first.date().month(), 0);
        // Listed in reverse, with the largest charge on the earliest instant. Sorting by wall
        // clock would put Between first, and treating the two 01:30 readings as a tie would put
        // the second pass before the first.
        data.paychecks = {
            paycheck(1, 1, localDay(first.date().year(), first.date().month(), 1), 1000,
                     {item(1, u"Second pass"_s, 1, second), item(2, u"Between"_s, 2, between),
                      item(3, u"First pass"_s, 3, first)})};
        const ComputedMonth month = engine::assembleMonth(data, {});
        EXPECT_EQ(labelsOf(month.balance.lines),
                  (QStringList{u"Opening Balance"_s, u"Paycheck #1"_s, u"First pass"_s,
                               u"Between"_s, u"Second pass"_s}));
    }
}

// The 7th starts at 01:00, and both the item's date and the bill's due day must resolve to that
// instant. They then tie, and the groceries of 4000 precede the card's 9000. The fuel at 23:00 on
// the 6th stays ahead of both.
TEST(ReorderByDate, ADayWhoseClocksJumpAtMidnightSortsInItsPlace) {
    // On 7 September 2025 Santiago's clocks jump from 00:00 to 01:00.
    TimeZoneGuard guard("America/Santiago");
    MonthData data = emptyMonth(2025, 9, 0);
    data.paychecks = {paycheck(1, 1, localDay(2025, 9, 1), 100000,
                               {item(1, u"Groceries"_s, 4000, localDay(2025, 9, 7)),
                                item(2, u"Fuel"_s, 3000, localDay(2025, 9, 6, 23))})};
    data.bills = {bill(1, u"Rent"_s, 1, 50000), bill(2, u"Card"_s, 7, 9000),
                  bill(3, u"Water"_s, 8, 2000)};
    const ComputedMonth month = engine::assembleMonth(data, {});
    EXPECT_EQ(labelsOf(month.balance.lines),
              (QStringList{u"Opening Balance"_s, u"Paycheck #1"_s, u"Rent"_s, u"Fuel"_s,
                           u"Groceries"_s, u"Card"_s, u"Water"_s}));
    expectConsistentBalances(month);
}

TEST(ReorderByDate, UndatedLinesComeFirstInTheirOwnOrder) {
    forEachZone([] {
        MonthData data = emptyMonth(2025, 4, 0);
        data.paychecks = {paycheck(1, 1, localDay(2025, 4, 1), 1000,
                                   {item(1, u"Dated"_s, 10, localDay(2025, 4, 2))})};
        // Lines whose keys name no row of the month have no date, whatever their labels.
        const QList<BalanceEntry> lines = {
            {u"Opening Balance"_s, 0, 500},
            {u"Paycheck #1"_s, 1000, 1500, {Kind::paycheck, 1}},
            {u"Dated"_s, -10, 1490, {Kind::item, 1}},
            {u"Stranger"_s, -20, 1470, {Kind::payout, 1}},
            {u"Dated"_s, 300, 1770, {Kind::item, 2}},
        };
        // Undated lines are not sorted by amount: -20 stays ahead of 300. The balances are
        // recomputed from the opening 500: 480, 780, 1780, 1770.
        const QList<BalanceEntry> expected = {
            {u"Opening Balance"_s, 0, 500},
            {u"Stranger"_s, -20, 480, {Kind::payout, 1}},
            {u"Dated"_s, 300, 780, {Kind::item, 2}},
            {u"Paycheck #1"_s, 1000, 1780, {Kind::paycheck, 1}},
            {u"Dated"_s, -10, 1770, {Kind::item, 1}},
        };
        const QList<BalanceEntry> copy = lines;
        EXPECT_EQ(engine::detail::reorderByDate(lines, data).lines, expected);
        // The caller's list must be left as it was; the reordered lines come back in the result.
        EXPECT_EQ(lines, copy);

        // No lines at all is valid input and gives an empty result, and a lone opening line comes
        // back unchanged.
        EXPECT_TRUE(engine::detail::reorderByDate({}, data).lines.isEmpty());
        const QList<BalanceEntry> openingOnly = {{u"Opening Balance"_s, 0, 42}};
        EXPECT_EQ(engine::detail::reorderByDate(openingOnly, data).lines, openingOnly);
    });
}

TEST(ReorderByDate, AMonthThatIsNoCalendarMonthStillSorts) {
    // No editor writes such a plan, but the file allows it: the bills' dates cannot be formed
    // and sort after undated lines and before every real date.
    MonthData data = emptyMonth(2025, 13, 0);
    data.paychecks = {paycheck(1, 1, localDay(2025, 4, 1), 1000)};
    // Neither bill gets a usable date, so the two tie and the amount decides: -5 for the odd day
    // comes before -500 for the rent, the reverse of their order in the list.
    data.bills = {bill(1, u"Rent"_s, 1, 500), bill(2, u"Odd day"_s, -40, 5)};
    const QList<BalanceEntry> lines = {
        {u"Opening Balance"_s, 0, 0},
        {u"Paycheck #1"_s, 1000, 1000, {Kind::paycheck, 1}},
        {u"Rent"_s, -500, 500, {Kind::bill, 1}},
        {u"Odd day"_s, -5, 495, {Kind::bill, 2}},
        {u"Stranger"_s, -1, 494, {Kind::bill, 3}},
    };
    EXPECT_EQ(labelsOf(engine::detail::reorderByDate(lines, data).lines),
              (QStringList{u"Opening Balance"_s, u"Stranger"_s, u"Odd day"_s, u"Rent"_s,
                           u"Paycheck #1"_s}));

    // Due days far outside a month are still calendar arithmetic.
    MonthData farDays = emptyMonth(2025, 4, 0);
    farDays.paychecks = {paycheck(1, 1, localDay(2025, 4, 1), 1000)};
    // The extreme day numbers must not upset the date arithmetic or lose a line. Where these two
    // bills land is not checked, just that all five lines are there and the last balance matches
    // the remaining total.
    farDays.bills = {bill(1, u"Huge"_s, std::numeric_limits<qint64>::max(), 1),
                     bill(2, u"Tiny"_s, std::numeric_limits<qint64>::min(), 1),
                     bill(3, u"Before"_s, 0, 1)};
    const ComputedMonth month = engine::assembleMonth(farDays, {});
    EXPECT_EQ(month.balance.lines.size(), 5);
    EXPECT_EQ(month.balance.lines.last().balanceCents, month.balance.remainingCents);
    // Day 0 is the last day of March.
    EXPECT_LT(labelsOf(month.balance.lines).indexOf(u"Before"_s),
              labelsOf(month.balance.lines).indexOf(u"Paycheck #1"_s));
}

// With the paycheck first, top - 5 + 100 is held at top, and the charge leaves top - 50. In date
// order the charge leaves top - 55, and adding 100 is then held at top. The remaining total keeps
// the calculator's figure, so here it differs from the last line's balance.
TEST(AssembleMonth, TheRebuiltBalanceSaturates) {
    MonthData data = emptyMonth(2025, 4, std::numeric_limits<qint64>::max() - 5);
    data.paychecks = {paycheck(1, 1, localDay(2025, 4, 20), 100,
                               {item(1, u"Early"_s, 50, localDay(2025, 4, 2))})};
    const ComputedMonth month = engine::assembleMonth(data, {});
    const qint64 top = std::numeric_limits<qint64>::max();
    // The calculator saw the paycheck first and held the balance at the top; in date order the
    // charge comes first.
    EXPECT_EQ(month.balance.remainingCents, top - 50);
    EXPECT_EQ(month.balance.lines,
              (QList<BalanceEntry>{{u"Opening Balance"_s, 0, top - 5},
                                   {u"Early"_s, -50, top - 55, {Kind::item, 1}},
                                   {u"Paycheck #1"_s, 100, top, {Kind::paycheck, 1}}}));
}

}  // namespace
