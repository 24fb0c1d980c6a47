// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rule_solver.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QList>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <random>
#include <utility>

#include "engine/saturating.h"
#include "engine_test_util.h"

using engine::MathSource;
using engine::MathSourceValues;
using engine::OrderedMap;
using engine::RuleSolverResult;
using engine::RuleStep;
using engine::RuleType;
using engine::RuleTypeSet;

namespace {

// Checks how payment rules turn into payments: the decoding of stored codes, the four source
// amounts worked out from a month, and solveRules, which takes the rules in list order and draws
// each amount from the pool of its source. Expected results are built with small helpers for
// rules, steps and ordered maps, and poolLeft measures what a pool still holds by running the
// solver again with an extra rule. Hand-worked cases cover rounding, caps, sharing and saturation.
// At the end, random inputs are compared with a slower reference solver written out in this code.
constexpr qint64 maxCents = std::numeric_limits<qint64>::max();
// Also serves as the "no step found" answer of poolLeft. Note that -maxCents is one above this
// value, which the saturation test relies on.
constexpr qint64 minCents = std::numeric_limits<qint64>::min();
// Compares unequal to everything, itself included, so steps holding it need expectSameStep.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Stored codes.
constexpr qint64 minimumCode = 0;
// Rule type codes and source codes are separate scales that both start at 0, so the same number
// means different things by position: 1 is math as a type but the ledger's remaining balance as a
// source.
constexpr qint64 mathCode = 1;
constexpr qint64 remainingCode = 2;
constexpr qint64 totalIncomeCode = 0;
constexpr qint64 ledgerRemainingCode = 1;
constexpr qint64 netBalanceCode = 2;
constexpr qint64 netMinusBufferCode = 3;

using Modes = QHash<qint64, qint64>;
using Balances = QHash<qint64, std::optional<qint64>>;

// The type code comes before the source code, and both are plain integers, so swapping them
// compiles. The sort order merely mirrors the id; the expected results follow the order of the
// list.
PaymentRule rule(qint64 id, qint64 bill, qint64 typeCode, qint64 sourceCode,
                 std::optional<qint64> minimum = std::nullopt,
                 std::optional<double> multiplier = std::nullopt,
                 std::optional<qint64> addition = std::nullopt) {
    return PaymentRule{.id = id,
                       .monthPlanId = 1,
                       .billDefinitionId = bill,
                       .mathSource = sourceCode,
                       .ruleType = typeCode,
                       .minimumAmountCents = minimum,
                       .multiplier = multiplier,
                       .additionCents = addition,
                       .sortOrder = id};
}

// The running total is what the bill has received after this step from all its rules together,
// whatever source they drew on. The capped flag is left at its default; wrap the call in capped()
// to set it.
RuleStep step(RuleType type, qint64 available, qint64 requested, qint64 applied,
              qint64 runningTotal, std::optional<double> multiplier = std::nullopt,
              std::optional<qint64> addition = std::nullopt) {
    return RuleStep{type, available, requested, applied, runningTotal, multiplier, addition};
}

// A step that took less than it could because its bill owed no more.
RuleStep capped(RuleStep step) {
    // The parameter is a copy, so the flag is set on a new expected value. It also hides the
    // helper function step() inside this body.
    step.cappedAtOwed = true;
    return step;
}

template <typename V>
OrderedMap<qint64, V> mapOf(std::initializer_list<std::pair<qint64, V>> entries) {
    OrderedMap<qint64, V> map;
    // Keys go in one by one, so the order of the list becomes the map's order of first insertion.
    // A repeated key would keep its first place and take the later value.
    for (const auto& [key, value] : entries) {
        map[key] = value;
    }
    return map;
}

// What is left in a source after the rules: a trailing minimum of 0 on a bill of its own
// reports the pool as its available amount.
qint64 poolLeft(const Modes& modes, const Balances& balances, QList<PaymentRule> rules,
                const MathSourceValues& sources, qint64 sourceCode) {
    // No test may use this bill id itself. Having neither mode nor balance, the probe bill runs as
    // mode 0 and is not capped.
    constexpr qint64 probeBill = 9999;
    // The list was passed by value, so the caller's rules stay untouched. The probe must come last
    // to see the final pool, and as a minimum rule of 0 it neither draws money nor joins a sharing
    // group. With a pool of 1000 and one minimum of 250, it reports 750.
    rules.append(rule(9999, probeBill, minimumCode, sourceCode, 0));
    const RuleSolverResult result = engine::solveRules(modes, balances, rules, sources);
    const QList<RuleStep>* steps = result.steps.find(probeBill);
    // A missing probe step yields the most negative amount, which no caller expects, so the
    // comparison fails without a null pointer being read.
    return steps ? steps->last().available : minCents;
}

// NaN multipliers make RuleStep's own equality fail; compare them as the same stored value.
void expectSameStep(const RuleStep& actual, const RuleStep& expected) {
    EXPECT_EQ(actual.type, expected.type);
    EXPECT_EQ(actual.available, expected.available);
    EXPECT_EQ(actual.requested, expected.requested);
    EXPECT_EQ(actual.applied, expected.applied);
    EXPECT_EQ(actual.runningTotal, expected.runningTotal);
    EXPECT_EQ(actual.additionCents, expected.additionCents);
    EXPECT_EQ(actual.cappedAtOwed, expected.cappedAtOwed);
    // Ends this helper when just one side has a multiplier, so that the dereferences below are
    // valid. An ASSERT returns from the helper only; the calling test goes on.
    ASSERT_EQ(actual.multiplier.has_value(), expected.multiplier.has_value());
    if (expected.multiplier) {
        if (std::isnan(*expected.multiplier)) {
            EXPECT_TRUE(std::isnan(*actual.multiplier));
        } else {
            EXPECT_EQ(*actual.multiplier, *expected.multiplier);
        }
    }
}

TEST(RuleCodes, OutOfRangeCodesClampToTheEnds) {
    // Types end at code 2 and sources at code 3, so code 3 is still a source of its own while as a
    // type it is already clamped to remaining balance.
    struct Case {
        qint64 code;
        MathSource source;
        RuleType type;
    };
    const Case cases[] = {
        {minCents, MathSource::totalIncome, RuleType::minimum},
        {-1, MathSource::totalIncome, RuleType::minimum},
        {0, MathSource::totalIncome, RuleType::minimum},
        {1, MathSource::ledgerRemaining, RuleType::math},
        {2, MathSource::netBalance, RuleType::remainingBalance},
        {3, MathSource::netMinusBuffer, RuleType::remainingBalance},
        {4, MathSource::netMinusBuffer, RuleType::remainingBalance},
        {7, MathSource::netMinusBuffer, RuleType::remainingBalance},
        {maxCents, MathSource::netMinusBuffer, RuleType::remainingBalance},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::mathSourceFromCode(c.code), c.source) << c.code;
        EXPECT_EQ(engine::ruleTypeFromCode(c.code), c.type) << c.code;
    }

    // Four different values show that indexing by source picks the right field and that the fields
    // are initialised in the order of the stored codes.
    const MathSourceValues values{11, 22, 33, 44};
    EXPECT_EQ(values[MathSource::totalIncome], 11);
    EXPECT_EQ(values[MathSource::ledgerRemaining], 22);
    EXPECT_EQ(values[MathSource::netBalance], 33);
    EXPECT_EQ(values[MathSource::netMinusBuffer], 44);
}

MonthData sourcesMonth() {
    MonthData data;
    data.plan.openingBalanceCents = 10000;
    data.plan.eatingOutBudgetCents = 5000;
    data.plan.bufferAmountCents = 777;  // not read: the buffer is an argument
    // Income is 200000 + 150000 = 350000. The negative item lowers the total of the items: 10000 +
    // 2500 - 1000 = 11500.
    data.paychecks = {
        {PaycheckDefinition{.id = 1, .amountCents = 200000},
         {PayPeriodItem{.id = 1, .amountCents = 10000},
          PayPeriodItem{.id = 2, .amountCents = 2500}}},
        {PaycheckDefinition{.id = 2, .amountCents = 150000},
         {PayPeriodItem{.id = 3, .amountCents = -1000}}},
    };
    data.importantPayouts = {Payout{.id = 1, .amountCents = 20000}};
    data.notablePayouts = {Payout{.id = 2, .position = 1, .amountCents = 3000}};
    // An override replaces the default amount, so bill 12 counts 45000 rather than 40000, and
    // bills 11 and 12 together make 95000.
    data.bills = {
        BillDefinition{.id = 11, .defaultAmountCents = 50000},
        BillDefinition{.id = 12, .defaultAmountCents = 40000, .amountOverrideCents = 45000},
        BillDefinition{.id = 13, .defaultAmountCents = 7000},
        BillDefinition{.id = 14, .defaultAmountCents = 60000, .isOutside = true},
        BillDefinition{.id = 15, .defaultAmountCents = 80000, .isOutside = true},
    };
    // Only the enabled items count: 1500 + 500 = 2000.
    data.miscItems = {MiscItem{.id = 1, .amountCents = 1500, .isEnabled = true},
                      MiscItem{.id = 2, .amountCents = 9999, .isEnabled = false},
                      MiscItem{.id = 3, .amountCents = 500, .isEnabled = true}};
    return data;
}

TEST(ComputeMathSources, LeavesOutBillsWithRulesAndOutsideBills) {
    struct Case {
        const char* name;
        QSet<qint64> billsWithRules;
        MathSourceValues expected;
    };
    // income 350000; items 11500; important 20000; notable 3000; bills 11 and 12 count 95000,
    // bill 13 counts 7000 unless it has rules; outside bills never count.
    const Case cases[] = {
        {"bill 13 has rules", {13, 15, 99}, {350000, 230500, 223500, 193500}},
        {"no bill has rules", {}, {350000, 223500, 216500, 186500}},
        {"every bill has rules", {11, 12, 13, 14, 15}, {350000, 325500, 318500, 288500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::computeMathSources(30000, sourcesMonth(), c.billsWithRules), c.expected);
    }
}

TEST(ComputeMathSources, SaturatesInsteadOfOverflowing) {
    // Income and opening balance are already at the top. Subtracting the most negative eating-out
    // budget or buffer would push the result further up, and negating that value overflows, so
    // each step has to stop at the maximum.
    MonthData high;
    high.plan.openingBalanceCents = maxCents;
    high.plan.eatingOutBudgetCents = minCents;
    high.paychecks = {{PaycheckDefinition{.id = 1, .amountCents = maxCents}, {}},
                      {PaycheckDefinition{.id = 2, .amountCents = 1}, {}}};
    EXPECT_EQ(engine::computeMathSources(minCents, high, {}),
              (MathSourceValues{maxCents, maxCents, maxCents, maxCents}));

    // The mirror case: income stays a plain -5, while the other three sources start from the
    // lowest amount and have more taken off, so they must stay there.
    MonthData low;
    low.plan.openingBalanceCents = minCents;
    low.paychecks = {{PaycheckDefinition{.id = 1, .amountCents = -5},
                      {PayPeriodItem{.id = 1, .amountCents = maxCents}}}};
    low.bills = {BillDefinition{.id = 1, .defaultAmountCents = maxCents}};
    EXPECT_EQ(engine::computeMathSources(maxCents, low, {}),
              (MathSourceValues{-5, minCents, minCents, minCents}));
}

// The worked example: A owes 800, B owes 200 (both mode 0), C owes nothing and is in mode 1.
constexpr qint64 billA = 1;
constexpr qint64 billB = 2;
constexpr qint64 billC = 3;
// No example rule draws on the 5555 or the 7777, so these two must come out unchanged at the end.
const MathSourceValues exampleSources{3000, 5555, 1000, 7777};
// A null balance is not the same as owing 0: with null, minimum and math payments aren't capped,
// while 0 would cap them at nothing.
const Balances exampleBalances{{billA, 800}, {billB, 200}, {billC, std::nullopt}};

// The order is part of the example. The minimums run first and lower both the net balance pool and
// what A and B still owe before the two remaining-balance rules share the rest.
QList<PaymentRule> exampleRules() {
    return {rule(1, billA, minimumCode, netBalanceCode, 50),
            rule(2, billB, minimumCode, netBalanceCode, 25),
            rule(3, billA, remainingCode, netBalanceCode),
            rule(4, billB, remainingCode, netBalanceCode),
            rule(5, billC, mathCode, netBalanceCode, std::nullopt, 0.10, 10),
            rule(6, billC, minimumCode, totalIncomeCode, 30)};
}

TEST(SolveRules, WorkedExample) {
    // Mode 1 lets only minimum rules run, so C's math rule is skipped and draws nothing from net
    // balance.
    const Modes modes{{billA, 0}, {billB, 0}, {billC, 1}};
    const RuleSolverResult result =
        engine::solveRules(modes, exampleBalances, exampleRules(), exampleSources);

    // Rule by rule: 1 and 3 for A, 2 and 4 for B, 5 skipped, 6 for C.
    EXPECT_EQ(result.steps,
              (mapOf<QList<RuleStep>>(
                  {{billA,
                    {step(RuleType::minimum, 1000, 50, 50, 50),
                     // rest 750; group of rules 3 and 4: 925 / 2 = 462, rule 3 takes the odd cent
                     step(RuleType::remainingBalance, 925, 463, 463, 513)}},
                   {billB,
                    {step(RuleType::minimum, 950, 25, 25, 25),
                     // rest 175; rule 4 is alone in its group now
                     step(RuleType::remainingBalance, 462, 175, 175, 200)}},
                   {billC, {step(RuleType::minimum, 3000, 30, 30, 30)}}})));

    // A gets 50 + 463 = 513. B gets 25 + 175 = 200, which is its whole debt.
    EXPECT_EQ(result.payments, (mapOf<qint64>({{billA, 513}, {billB, 200}, {billC, 30}})));
    EXPECT_EQ(result.minimumTotals, (mapOf<qint64>({{billA, 50}, {billB, 25}, {billC, 30}})));
    const RuleTypeSet minimumThenRemaining{RuleType::minimum, RuleType::remainingBalance};
    EXPECT_EQ(result.appliedTypes, (mapOf<RuleTypeSet>({{billA, minimumThenRemaining},
                                                        {billB, minimumThenRemaining},
                                                        {billC, {RuleType::minimum}}})));
    // Configured types include rules that were skipped, so C has math here but not among its
    // applied types.
    EXPECT_EQ(result.configuredTypes,
              (mapOf<RuleTypeSet>({{billA, minimumThenRemaining},
                                   {billB, minimumThenRemaining},
                                   {billC, {RuleType::math, RuleType::minimum}}})));

    const QList<PaymentRule> rules = exampleRules();
    // 1000 - 50 - 25 - 463 - 175 = 287. Total income loses only C's minimum: 3000 - 30 = 2970.
    EXPECT_EQ(poolLeft(modes, exampleBalances, rules, exampleSources, netBalanceCode), 287);
    EXPECT_EQ(poolLeft(modes, exampleBalances, rules, exampleSources, totalIncomeCode), 2970);
    EXPECT_EQ(poolLeft(modes, exampleBalances, rules, exampleSources, ledgerRemainingCode), 5555);
    EXPECT_EQ(poolLeft(modes, exampleBalances, rules, exampleSources, netMinusBufferCode), 7777);
}

TEST(SolveRules, WorkedExampleWithBillCInModeZero) {
    // With C in mode 0 its math rule runs against the 287 that the first four rules leave, and the
    // pool ends at 287 - 39 = 248. A and B are settled before that, so their payments stay the
    // same.
    const Modes modes{{billA, 0}, {billB, 0}, {billC, 0}};
    const RuleSolverResult result =
        engine::solveRules(modes, exampleBalances, exampleRules(), exampleSources);

    // Rule 5: 10 + 0.10 x 287 = 10 + 28.7, taken to 29, so 39.
    EXPECT_EQ(*result.steps.find(billC),
              (QList<RuleStep>{step(RuleType::math, 287, 39, 39, 39, 0.10, 10),
                               step(RuleType::minimum, 3000, 30, 30, 69)}));
    EXPECT_EQ(result.payments, (mapOf<qint64>({{billA, 513}, {billB, 200}, {billC, 69}})));
    EXPECT_EQ(result.minimumTotals, (mapOf<qint64>({{billA, 50}, {billB, 25}, {billC, 30}})));
    // The running total of C goes from 39 to 69 although its two rules draw on different sources.
    EXPECT_EQ(*result.appliedTypes.find(billC), (RuleTypeSet{RuleType::math, RuleType::minimum}));
    EXPECT_EQ(result.steps.find(billA)->size(), 2);
    EXPECT_EQ(poolLeft(modes, exampleBalances, exampleRules(), exampleSources, netBalanceCode),
              248);
}

TEST(SolveRules, NoRulesGiveFiveEmptyMaps) {
    // Bill 1 has a mode and a balance but no rule, so it must not appear in the result.
    const RuleSolverResult result =
        engine::solveRules({{1, 0}}, {{1, 500}}, {}, MathSourceValues{1, 2, 3, 4});
    EXPECT_EQ(result, RuleSolverResult{});
    EXPECT_TRUE(result.payments.empty());
    EXPECT_TRUE(result.configuredTypes.empty());
}

// One rule of bill 1 against the sources 1000, 2000, 3000 and 4000 unless a case says other.
TEST(SolveRules, SingleRuleCases) {
    constexpr qint64 bill = 1;
    const MathSourceValues standard{1000, 2000, 3000, 4000};
    // Changes net balance alone, so a rule that drew on another source by mistake would show a
    // different available amount.
    auto netBalanceOf = [](qint64 pool) { return MathSourceValues{1000, 2000, pool, 4000}; };
    struct Case {
        const char* name;
        MathSourceValues sources;
        qint64 mode;
        // Null means that no outstanding balance is known: remaining-balance rules then ask for 0,
        // and the other types run without a cap.
        std::optional<qint64> owed;
        PaymentRule rule;
        qint64 drawnSource;            // stored code of the pool the rule must draw on
        std::optional<RuleStep> step;  // none: the rule is skipped
        // Measured on the drawn source by poolLeft. For a skipped rule it must still equal the
        // starting amount.
        qint64 poolAfter;
        // None means that the bill is missing from the map, which is not a total of 0: a minimum
        // rule with a null amount still leaves an entry of 0.
        std::optional<qint64> minimumTotal;
    };
    using RT = RuleType;
    const auto none = std::nullopt;
    // The less obvious numbers: 0.025 x -100 is -2.5, rounded away from zero to -3, so with the
    // addition of 10 the rule asks 7, and a pool below zero still gives 0. Likewise -0.5 x -1001
    // is 500.5 and asks 501. An infinite multiplier on an empty pool gives infinity times 0, which
    // is NaN and counts as no product, so only the addition of 7 is asked. A minimum larger than
    // its pool is counted in full, 500, in the minimum total although 300 is applied.
    const Case cases[] = {
        // Minimums: not clamped at 0, counted in full whatever is applied.
        {"minimum within the pool", standard, 0, none, rule(1, bill, 0, 0, 250), 0,
         step(RT::minimum, 1000, 250, 250, 250), 750, 250},
        {"minimum above the pool", netBalanceOf(300), 0, none, rule(1, bill, 0, 2, 500), 2,
         step(RT::minimum, 300, 500, 300, 300), 0, 500},
        {"minimum against an empty pool", netBalanceOf(0), 0, none, rule(1, bill, 0, 2, 500), 2,
         step(RT::minimum, 0, 500, 0, 0), 0, 500},
        {"minimum against a negative pool", netBalanceOf(-50), 0, none, rule(1, bill, 0, 2, 500), 2,
         step(RT::minimum, -50, 500, 0, 0), -50, 500},
        {"negative minimum gives to the pool", standard, 0, none, rule(1, bill, 0, 0, -100), 0,
         step(RT::minimum, 1000, -100, -100, -100), 1100, -100},
        {"null minimum", standard, 0, none, rule(1, bill, 0, 0), 0,
         step(RT::minimum, 1000, 0, 0, 0), 1000, 0},
        // Math: addition plus the product rounded half away from zero; negative sums become 0.
        {"half rounds up", netBalanceOf(100), 0, none, rule(1, bill, 1, 2, none, 0.125), 2,
         step(RT::math, 100, 13, 13, 13, 0.125), 87, none},
        {"negative half rounds away from zero", netBalanceOf(100), 0, none,
         rule(1, bill, 1, 2, none, -0.125, 20), 2, step(RT::math, 100, 7, 7, 7, -0.125, 20), 93,
         none},
        {"negative half on a negative pool", netBalanceOf(-100), 0, none,
         rule(1, bill, 1, 2, none, 0.025, 10), 2, step(RT::math, -100, 7, 0, 0, 0.025, 10), -100,
         none},
        {"negative sum becomes zero", netBalanceOf(100), 0, none,
         rule(1, bill, 1, 2, none, -0.125, 10), 2, step(RT::math, 100, 0, 0, 0, -0.125, 10), 100,
         none},
        {"math on a negative pool", netBalanceOf(-10000), 0, none,
         rule(1, bill, 1, 2, none, 0.10, 500), 2, step(RT::math, -10000, 0, 0, 0, 0.10, 500),
         -10000, none},
        {"negative multiplier on a negative pool asks but gets nothing", netBalanceOf(-1001), 0,
         none, rule(1, bill, 1, 2, none, -0.5), 2, step(RT::math, -1001, 501, 0, 0, -0.5), -1001,
         none},
        {"math asks more than the pool", netBalanceOf(300), 0, none, rule(1, bill, 1, 2, none, 2.0),
         2, step(RT::math, 300, 600, 300, 300, 2.0), 0, none},
        {"math with null parameters", standard, 0, none, rule(1, bill, 1, 1), 1,
         step(RT::math, 2000, 0, 0, 0), 2000, none},
        {"math with only an addition", standard, 0, none, rule(1, bill, 1, 1, none, none, 250), 1,
         step(RT::math, 2000, 250, 250, 250, none, 250), 1750, none},
        {"NaN multiplier counts as no product", standard, 0, none,
         rule(1, bill, 1, 1, none, nan, 40), 1, step(RT::math, 2000, 40, 40, 40, nan, 40), 1960,
         none},
        {"infinite multiplier saturates", standard, 0, none, rule(1, bill, 1, 1, none, inf, 5), 1,
         step(RT::math, 2000, maxCents, 2000, 2000, inf, 5), 0, none},
        {"negative infinite multiplier", standard, 0, none, rule(1, bill, 1, 1, none, -inf, 5), 1,
         step(RT::math, 2000, 0, 0, 0, -inf, 5), 2000, none},
        {"infinite multiplier on an empty pool", netBalanceOf(0), 0, none,
         rule(1, bill, 1, 2, none, inf, 7), 2, step(RT::math, 0, 7, 0, 0, inf, 7), 0, none},
        // Remaining balance, alone in its group.
        {"remaining balance takes what is owed", standard, 0, 800, rule(1, bill, 2, 0), 0,
         step(RT::remainingBalance, 1000, 800, 800, 800), 200, none},
        {"remaining balance limited by the pool", standard, 0, 5000, rule(1, bill, 2, 0), 0,
         step(RT::remainingBalance, 1000, 5000, 1000, 1000), 0, none},
        {"null outstanding balance applies 0", standard, 0, none, rule(1, bill, 2, 0), 0,
         step(RT::remainingBalance, 1000, 0, 0, 0), 1000, none},
        {"negative outstanding balance owes nothing", standard, 0, -300, rule(1, bill, 2, 0), 0,
         step(RT::remainingBalance, 1000, 0, 0, 0), 1000, none},
        {"remaining balance on a negative pool", netBalanceOf(-20), 0, 800, rule(1, bill, 2, 2), 2,
         step(RT::remainingBalance, -20, 800, 0, 0), -20, none},
        // Out-of-range codes.
        {"type -1 reads as minimum", standard, 0, none, rule(1, bill, -1, 0, 120), 0,
         step(RT::minimum, 1000, 120, 120, 120), 880, 120},
        {"type 7 reads as remaining balance", standard, 0, 400, rule(1, bill, 7, 0), 0,
         step(RT::remainingBalance, 1000, 400, 400, 400), 600, none},
        {"source -1 reads as total income", standard, 0, none, rule(1, bill, 0, -1, 10), 0,
         step(RT::minimum, 1000, 10, 10, 10), 990, 10},
        {"source 7 reads as net minus buffer", standard, 0, none, rule(1, bill, 0, 7, 10), 3,
         step(RT::minimum, 4000, 10, 10, 10), 3990, 10},
        {"extreme codes", standard, 0, none, rule(1, bill, minCents, maxCents, 10), 3,
         step(RT::minimum, 4000, 10, 10, 10), 3990, 10},
        // Payment modes: 1 runs only minimum rules, any other mode runs everything.
        {"mode 1 runs a minimum", standard, 1, 900, rule(1, bill, 0, 0, 60), 0,
         step(RT::minimum, 1000, 60, 60, 60), 940, 60},
        {"mode 1 runs a type -1 rule as minimum", standard, 1, 900, rule(1, bill, -1, 0, 60), 0,
         step(RT::minimum, 1000, 60, 60, 60), 940, 60},
        {"mode 1 skips math", standard, 1, 900, rule(1, bill, 1, 0, none, 0.5), 0, none, 1000,
         none},
        {"mode 1 skips remaining balance", standard, 1, 900, rule(1, bill, 2, 0), 0, none, 1000,
         none},
        {"mode 1 skips a type 7 rule", standard, 1, 900, rule(1, bill, 7, 0), 0, none, 1000, none},
        {"mode 2 runs everything", standard, 2, 900, rule(1, bill, 2, 0), 0,
         step(RT::remainingBalance, 1000, 900, 900, 900), 100, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Modes modes{{bill, c.mode}};
        const Balances balances{{bill, c.owed}};
        const RuleSolverResult result = engine::solveRules(modes, balances, {c.rule}, c.sources);

        // Filled for a skipped rule too, so this check stands outside the branches below.
        EXPECT_EQ(result.configuredTypes.keys(), std::vector<qint64>{bill});
        const qint64* minimumTotal = result.minimumTotals.find(bill);
        // Turns a missing entry into nullopt, so that absent and 0 stay distinct in the
        // comparison.
        EXPECT_EQ(minimumTotal ? std::optional(*minimumTotal) : std::nullopt, c.minimumTotal);
        if (c.step) {
            // These two assertions protect the dereference and first() in the next check.
            ASSERT_TRUE(result.steps.find(bill));
            ASSERT_EQ(result.steps.find(bill)->size(), 1);
            expectSameStep(result.steps.find(bill)->first(), *c.step);
            EXPECT_EQ(result.payments, (mapOf<qint64>({{bill, c.step->applied}})));
            EXPECT_EQ(result.appliedTypes, (mapOf<RuleTypeSet>({{bill, {c.step->type}}})));
        } else {
            // A skipped rule leaves no step, no payment and no applied type, not even entries of
            // 0.
            EXPECT_TRUE(result.steps.empty());
            EXPECT_TRUE(result.payments.empty());
            EXPECT_TRUE(result.appliedTypes.empty());
        }
        // Solves the same input a second time with the probe rule added, since the result itself
        // doesn't hold the pools.
        EXPECT_EQ(poolLeft(modes, balances, {c.rule}, c.sources, c.drawnSource), c.poolAfter);
    }
}

// A bill with an outstanding balance is paid at most what it still owes, by every type of rule;
// what a capped rule leaves stays in its source for the rules after it. Bill 1 is the one that
// owes; bill 2 owes 5000 and its remaining-balance rule shows what is left in net balance.
TEST(SolveRules, OutstandingBalanceCapsEveryRule) {
    using RT = RuleType;
    // Half of 352250 is 176125, well above what the owing bill still owes in the capped case. This
    // source is separate from net balance, so rules drawing on it leave bill 2 its full 3000.
    const MathSourceValues sources{1000, 2000, 3000, 352250};
    struct Case {
        const char* name;
        std::optional<qint64> owed;
        QList<PaymentRule> rules;
        QList<RuleStep> steps;
        qint64 paidToBill2;  // by its remaining-balance rule on net balance, run last
    };
    // The capped flag marks a payment cut down to the debt, not a smaller request. A
    // remaining-balance rule already asks for no more than is owed, so its steps carry no flag
    // even when they pay 0. With two minimums of 250 against a debt of 400, the second gets 150
    // and is flagged, and the pool ends at 3000 - 250 - 150 = 2600. The negative minimum stays
    // below the debt, so it isn't cut, and it raises the pool to 3100.
    const Case cases[] = {
        {"null outstanding leaves a minimum uncapped",
         std::nullopt,
         {rule(1, 1, minimumCode, netBalanceCode, 2500)},
         {step(RT::minimum, 3000, 2500, 2500, 2500)},
         500},
        {"null outstanding leaves math uncapped",
         std::nullopt,
         {rule(1, 1, mathCode, netMinusBufferCode, std::nullopt, 0.5)},
         {step(RT::math, 352250, 176125, 176125, 176125, 0.5)},
         3000},
        {"nothing owed takes nothing",
         0,
         {rule(1, 1, minimumCode, netBalanceCode, 250),
          rule(2, 1, mathCode, netBalanceCode, std::nullopt, 0.5)},
         {capped(step(RT::minimum, 3000, 250, 0, 0)),
          capped(step(RT::math, 3000, 1500, 0, 0, 0.5))},
         3000},
        {"owing less than a minimum",
         100,
         {rule(1, 1, minimumCode, netBalanceCode, 250)},
         {capped(step(RT::minimum, 3000, 250, 100, 100))},
         2900},
        {"a negative balance owes nothing",
         -300,
         {rule(1, 1, minimumCode, netBalanceCode, 250)},
         {capped(step(RT::minimum, 3000, 250, 0, 0))},
         3000},
        {"two minimums share what is owed",
         400,
         {rule(1, 1, minimumCode, netBalanceCode, 250),
          rule(2, 1, minimumCode, netBalanceCode, 250)},
         {step(RT::minimum, 3000, 250, 250, 250), capped(step(RT::minimum, 2750, 250, 150, 400))},
         2600},
        {"a negative minimum is no payment to cap",
         400,
         {rule(1, 1, minimumCode, netBalanceCode, -100)},
         {step(RT::minimum, 3000, -100, -100, -100)},
         3100},
        // $1,662.50 owed against half of $3,522.50 asks $1,761.25.
        {"owing less than a math request",
         166250,
         {rule(1, 1, mathCode, netMinusBufferCode, std::nullopt, 0.5)},
         {capped(step(RT::math, 352250, 176125, 166250, 166250, 0.5))},
         3000},
        {"owing less than a math request drawn from the shared source",
         300,
         {rule(1, 1, mathCode, netBalanceCode, std::nullopt, 0.5, 100)},
         {capped(step(RT::math, 3000, 1600, 300, 300, 0.5, 100))},
         2700},
        // The bill's remaining-balance rule shares net balance with bill 2's: the math rule has
        // already taken all that was owed, so it asks nothing and bill 2 gets the rest.
        {"shared with a remaining-balance rule",
         1200,
         {rule(1, 1, mathCode, netBalanceCode, std::nullopt, 0.5),
          rule(2, 1, remainingCode, netBalanceCode)},
         {capped(step(RT::math, 3000, 1500, 1200, 1200, 0.5)),
          step(RT::remainingBalance, 1800, 0, 0, 1200)},
         1800},
        {"a minimum after the remaining balance has nothing left to pay",
         500,
         {rule(1, 1, remainingCode, netBalanceCode), rule(2, 1, minimumCode, netBalanceCode, 100)},
         {step(RT::remainingBalance, 3000, 500, 500, 500),
          capped(step(RT::minimum, 2500, 100, 0, 500))},
         2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<PaymentRule> rules = c.rules;
        // Bill 2 owes 5000, more than net balance reaches in any case here, so its last rule takes
        // whatever is left and its payment shows the size of the pool.
        rules.append(rule(99, 2, remainingCode, netBalanceCode));
        const Balances balances{{1, c.owed}, {2, 5000}};
        // Without modes both bills run as mode 0, so no rule is skipped.
        const RuleSolverResult result = engine::solveRules({}, balances, rules, sources);

        const QList<RuleStep>& steps = *result.steps.find(1);
        ASSERT_EQ(steps.size(), c.steps.size());
        for (qsizetype i = 0; i < steps.size(); ++i) {
            expectSameStep(steps[i], c.steps[i]);
        }
        // The payment of a bill has to match the running total of its last step.
        EXPECT_EQ(*result.payments.find(1), c.steps.last().runningTotal);
        EXPECT_EQ(*result.payments.find(2), c.paidToBill2);
    }
}

// Remaining-balance rules of one stored source share what is left of it.
TEST(SolveRules, SharingGroups) {
    // A bill with a null debt still gets an entry in the balances, unlike the missing bill, which
    // is in neither map.
    struct Bill {
        qint64 id;
        qint64 mode;
        std::optional<qint64> owed;
    };
    struct Case {
        const char* name;
        qint64 pool;  // every source starts at this amount
        QList<Bill> bills;
        QList<PaymentRule> rules;
        // Bills appear in the order of their first executed rule, so B stands before A when B's
        // rule comes first.
        QList<std::pair<qint64, qint64>> payments;  // in map order
        qint64 probeSource;
        qint64 poolLeft;
    };
    // M stands for a bill in mode 1, N for one with a null balance, and missing for an id that
    // rules name but no bill has.
    constexpr qint64 A = 1, B = 2, C = 3, M = 4, N = 5, missing = 42;
    const auto none = std::nullopt;
    // A share is worked out when its rule runs, from the pool and the group members still to come.
    // With 900 and three rules, the first share is 300 but A owes 100; the other 800 is then split
    // into 400 and 400. Stored codes 3 and 7 draw on one pool but form separate groups, so A takes
    // its full 800 and B the last 200. The type 7 rule divides by the two real members without
    // being one: it gets 500 of 1001, and the odd cent of the remaining 501 goes to B. With a
    // repeated id, the second rule sees only C in the group, asks for its full 1000 and takes all
    // 600.
    const Case cases[] = {
        {"1001 between two rules",
         1001,
         {{A, 0, 5000}, {B, 0, 5000}},
         {rule(1, A, 2, 2), rule(2, B, 2, 2)},
         {{A, 501}, {B, 500}},
         2,
         0},
        {"odd cents go to the first of three",
         1000,
         {{A, 0, 5000}, {B, 0, 5000}, {C, 0, 5000}},
         {rule(1, A, 2, 2), rule(2, B, 2, 2), rule(3, C, 2, 2)},
         {{A, 334}, {B, 333}, {C, 333}},
         2,
         0},
        {"a bill owing nothing still counts",
         1000,
         {{A, 0, 800}, {B, 0, 0}},
         {rule(1, A, 2, 2), rule(2, B, 2, 2)},
         {{A, 500}, {B, 0}},
         2,
         500},
        {"a bill owing nothing first",
         1000,
         {{A, 0, 800}, {B, 0, 0}},
         {rule(1, B, 2, 2), rule(2, A, 2, 2)},
         {{B, 0}, {A, 800}},
         2,
         200},
        {"a small debt leaves more for fewer rules",
         900,
         {{A, 0, 100}, {B, 0, 1000}, {C, 0, 1000}},
         {rule(1, A, 2, 2), rule(2, B, 2, 2), rule(3, C, 2, 2)},
         {{A, 100}, {B, 400}, {C, 400}},
         2,
         0},
        {"a null balance in the group",
         1000,
         {{N, 0, none}, {A, 0, 5000}},
         {rule(1, N, 2, 2), rule(2, A, 2, 2)},
         {{N, 0}, {A, 1000}},
         2,
         0},
        {"a mode-1 bill is left out of the group",
         900,
         {{A, 0, 5000}, {M, 1, 5000}, {B, 0, 5000}},
         {rule(1, A, 2, 2), rule(2, M, 2, 2), rule(3, B, 2, 2)},
         {{A, 450}, {B, 450}},
         2,
         0},
        {"a mode-1 bill pays its minimum and stays out of the group",
         1000,
         {{M, 1, 5000}, {A, 0, 5000}},
         {rule(1, M, 0, 2, 100), rule(2, M, 2, 2), rule(3, A, 2, 2)},
         {{M, 100}, {A, 900}},
         2,
         0},
        {"earlier payments lower the rest",
         1000,
         {{A, 0, 300}, {B, 0, 5000}},
         {rule(1, A, 0, 0, 250), rule(2, A, 2, 2), rule(3, B, 2, 2)},
         {{A, 300}, {B, 950}},
         2,
         0},
        {"stored source codes form separate groups",
         1000,
         {{A, 0, 800}, {B, 0, 800}},
         {rule(1, A, 2, 3), rule(2, B, 2, 7)},
         {{A, 800}, {B, 200}},
         3,
         0},
        {"an out-of-range type stays out of the group",
         1001,
         {{A, 0, 800}, {B, 0, 800}, {C, 0, 800}},
         {rule(1, A, 7, 2), rule(2, B, 2, 2), rule(3, C, 2, 2)},
         {{A, 500}, {B, 251}, {C, 250}},
         2,
         0},
        {"other rule types in between",
         1000,
         {{A, 0, 5000}, {B, 0, 5000}},
         {rule(1, A, 2, 2), rule(2, B, 1, 2, none, 0.1), rule(3, B, 2, 2)},
         {{A, 500}, {B, 500}},
         2,
         0},
        {"a repeated rule id leaves the group with its first rule",
         900,
         {{A, 0, 1000}, {B, 0, 1000}, {C, 0, 1000}},
         {rule(5, A, 2, 2), rule(5, B, 2, 2), rule(6, C, 2, 2)},
         {{A, 300}, {B, 600}, {C, 0}},
         2,
         0},
        {"a negative pool gives nothing to the group",
         -100,
         {{A, 0, 500}, {B, 0, 500}},
         {rule(1, A, 2, 2), rule(2, B, 2, 2)},
         {{A, 0}, {B, 0}},
         2,
         -100},
        {"rules of a missing bill",
         1000,
         {{A, 0, 5000}},
         {rule(1, missing, 0, 2, 100), rule(2, missing, 1, 2, none, 0.5), rule(3, missing, 2, 2)},
         {{missing, 550}},
         2,
         450},
        {"a missing bill counts in the group as mode 0",
         1000,
         {{A, 0, 5000}},
         {rule(1, A, 2, 2), rule(2, missing, 2, 2)},
         {{A, 500}, {missing, 0}},
         2,
         500},
        {"a mode-1 bill with only math and remaining rules gets no payment",
         1000,
         {{M, 1, 5000}},
         {rule(1, M, 1, 2, none, 0.5, 10), rule(2, M, 2, 2)},
         {},
         2,
         1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modes modes;
        Balances balances;
        for (const Bill& bill : c.bills) {
            modes.insert(bill.id, bill.mode);
            balances.insert(bill.id, bill.owed);
        }
        // Sources start equal but are separate pools: in the case with earlier payments, A's
        // minimum of 250 comes from total income, so net balance still has its full 1000 when A
        // takes its last 50.
        const MathSourceValues sources{c.pool, c.pool, c.pool, c.pool};
        const RuleSolverResult result = engine::solveRules(modes, balances, c.rules, sources);
        // Built in the order of the listed payments, which is the order in which the solver is
        // expected to add the bills.
        OrderedMap<qint64, qint64> expected;
        for (const auto& [bill, amount] : c.payments) {
            expected[bill] = amount;
        }
        EXPECT_EQ(result.payments, expected);
        EXPECT_EQ(poolLeft(modes, balances, c.rules, sources, c.probeSource), c.poolLeft);
    }
}

TEST(SolveRules, MapsKeepTheOrderOfFirstInsertion) {
    constexpr qint64 A = 1, B = 2, C = 3, D = 4;
    const Modes modes{{A, 0}, {B, 1}, {C, 0}, {D, 1}};
    // Only A has a balance, so the minimums of B and C are not capped.
    const Balances balances{{A, 300}};
    const QList<PaymentRule> rules = {
        rule(1, B, mathCode, netBalanceCode, std::nullopt, 0.5),  // skipped: B is in mode 1
        rule(2, A, remainingCode, netBalanceCode),
        rule(3, C, minimumCode, netBalanceCode, 40),
        rule(4, B, minimumCode, netBalanceCode, 25),
        rule(5, A, minimumCode, netBalanceCode, 10),
        rule(6, D, mathCode, netBalanceCode, std::nullopt, 0.5),  // skipped: D is in mode 1
        rule(7, A, mathCode, netBalanceCode, std::nullopt, 0.0, 5),
        rule(8, C, minimumCode, netBalanceCode, 1),
    };
    const RuleSolverResult result =
        engine::solveRules(modes, balances, rules, MathSourceValues{0, 0, 1000, 0});

    // Follows the whole list, skipped rules included: B comes first because of its skipped math
    // rule, and D appears although none of its rules runs.
    EXPECT_EQ(
        result.configuredTypes,
        (mapOf<RuleTypeSet>({{B, {RuleType::math, RuleType::minimum}},
                             {A, {RuleType::remainingBalance, RuleType::minimum, RuleType::math}},
                             {C, {RuleType::minimum}},
                             {D, {RuleType::math}}})));
    // A owes 300, all paid by its remaining-balance rule: its later rules are capped at 0.
    EXPECT_EQ(result.payments, (mapOf<qint64>({{A, 300}, {C, 41}, {B, 25}})));
    // A type counts as applied when its rule ran, even if the cap left it 0, as with A's minimum
    // and math rules.
    EXPECT_EQ(
        result.appliedTypes,
        (mapOf<RuleTypeSet>({{A, {RuleType::remainingBalance, RuleType::minimum, RuleType::math}},
                             {C, {RuleType::minimum}},
                             {B, {RuleType::minimum}}})));
    EXPECT_EQ(result.steps.keys(), (std::vector<qint64>{A, C, B}));
    // A comes last because its first minimum rule is the fifth in the list. Its 10 is counted
    // although nothing of it was paid.
    EXPECT_EQ(result.minimumTotals, (mapOf<qint64>({{C, 41}, {B, 25}, {A, 10}})));
    // 635 is 1000 - 300 - 40 - 25. Both later steps of A see it because the first of them, capped
    // at 0, takes nothing.
    EXPECT_EQ(*result.steps.find(A),
              (QList<RuleStep>{step(RuleType::remainingBalance, 1000, 300, 300, 300),
                               capped(step(RuleType::minimum, 635, 10, 0, 300)),
                               capped(step(RuleType::math, 635, 5, 0, 300, 0.0, 5))}));
}

TEST(SolveRules, SumsSaturateInsteadOfOverflowing) {
    const QList<PaymentRule> rules = {
        // A negative minimum gives to the pool, which is already at the top.
        rule(1, 1, minimumCode, totalIncomeCode, -maxCents),
        rule(2, 1, minimumCode, totalIncomeCode, -maxCents),
        rule(3, 2, mathCode, totalIncomeCode, std::nullopt, 4.0, maxCents),
        // A bill owing the most negative amount owes nothing: its minimum is capped at 0.
        rule(4, 3, minimumCode, ledgerRemainingCode, 5),
        rule(5, 3, remainingCode, netBalanceCode),
    };
    // Bills 1 and 2 have no balance, so no cap hides the saturation of their sums.
    const Balances balances{{3, minCents}};
    const MathSourceValues sources{maxCents, 10, minCents, 0};
    const RuleSolverResult result = engine::solveRules({}, balances, rules, sources);

    // The first step brings the running total to -maxCents, which still fits. The second would go
    // far below the range and stops at the lowest value, while the pool, given money twice, stays
    // at the top.
    EXPECT_EQ(*result.steps.find(1),
              (QList<RuleStep>{step(RuleType::minimum, maxCents, -maxCents, -maxCents, -maxCents),
                               step(RuleType::minimum, maxCents, -maxCents, -maxCents, minCents)}));
    EXPECT_EQ(*result.minimumTotals.find(1), minCents);
    EXPECT_EQ(*result.steps.find(2), (QList<RuleStep>{step(RuleType::math, maxCents, maxCents,
                                                           maxCents, maxCents, 4.0, maxCents)}));
    // Net balance starts at the lowest amount. Both the request and the payment are 0, so nothing
    // is subtracted from it.
    EXPECT_EQ(*result.steps.find(3),
              (QList<RuleStep>{capped(step(RuleType::minimum, 10, 5, 0, 0)),
                               step(RuleType::remainingBalance, minCents, 0, 0, 0)}));
    // Bill 2's math rule asked for the maximum and took the whole pool.
    EXPECT_EQ(poolLeft({}, balances, rules, sources, totalIncomeCode), 0);
}

// The sharing group spelled out as a scan of the whole list for every rule, kept as the
// reference the solver's counting must agree with on every input.
RuleSolverResult referenceSolve(const Modes& modes, const Balances& balances,
                                const QList<PaymentRule>& rules, const MathSourceValues& sources,
                                int& sharedShares) {
    using namespace engine;
    // The order must match the numeric values of MathSource, because the decoded source is used as
    // the index below.
    std::array<qint64, 4> pools = {sources.totalIncome, sources.ledgerRemaining, sources.netBalance,
                                   sources.netMinusBuffer};
    RuleSolverResult result;
    // A pass of its own before any rule runs, so that skipped rules are recorded too and the keys
    // follow the order of the list.
    for (const PaymentRule& r : rules) {
        result.configuredTypes[r.billDefinitionId].insert(ruleTypeFromCode(r.ruleType));
    }
    // Holds rule ids, not positions. Once one rule with a repeated id has run, later rules with
    // that id no longer count in a group, although they still run themselves.
    QSet<qint64> processed;
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const PaymentRule& r = rules[i];
        const qint64 bill = r.billDefinitionId;
        const RuleType type = ruleTypeFromCode(r.ruleType);
        // A bill without an entry counts as mode 0. The skipped rule is still marked as processed
        // and draws nothing.
        if (modes.value(bill, 0) == 1 && type != RuleType::minimum) {
            processed.insert(r.id);
            continue;
        }
        // A reference, so the subtraction at the end of the loop changes the array and later rules
        // of this source see it. The step needs the amount from before that, which is why it is
        // copied first.
        qint64& pool = pools[static_cast<std::size_t>(mathSourceFromCode(r.mathSource))];
        const qint64 available = pool;
        qint64 requested = 0;
        if (type == RuleType::minimum) {
            requested = r.minimumAmountCents.value_or(0);
            // Adds the full request before the pool or the debt can cut it, so the total says what
            // the minimums ask for, not what they got.
            result.minimumTotals[bill] = satAdd(result.minimumTotals.value(bill), requested);
        } else if (type == RuleType::math) {
            const double product = r.multiplier.value_or(0.0) * static_cast<double>(available);
            // The product is rounded before the addition is added, and a negative sum becomes 0.
            // For a pool of 287, a multiplier of 0.10 and an addition of 10, this is 29 + 10 = 39.
            requested = std::max<qint64>(satAdd(r.additionCents.value_or(0), satRound(product)), 0);
        } else {
            // What the bill still owes after its earlier payments from any source. A null balance
            // counts as 0 here, so such a rule asks for nothing.
            const qint64 rest = std::max<qint64>(
                satSub(balances.value(bill).value_or(0), result.payments.value(bill)), 0);
            QList<qsizetype> group;
            for (qsizetype j = 0; j < rules.size(); ++j) {
                const PaymentRule& g = rules[j];
                // Compares stored codes, not decoded ones, so source 7 is kept apart from 3 and
                // type 7 is no member. The current rule isn't marked as processed yet, so it
                // normally finds itself in the group; with a repeated id or an out-of-range type
                // it doesn't, and the group may even be empty.
                if (g.ruleType == 2 && g.mathSource == r.mathSource && !processed.contains(g.id) &&
                    modes.value(g.billDefinitionId, 0) != 1) {
                    group.append(j);
                }
            }
            const qint64 n = group.size();
            // With fewer than two members nothing is shared and the whole debt is asked for, which
            // also keeps an empty group away from the division. A pool of 0 or less has no share
            // to give.
            if (n >= 2 && available >= 1) {
                // Counts, across all rounds, how often a pool was really split, for the coverage
                // check at the end of the test.
                ++sharedShares;
                qint64 share = available / n;
                // The cents that don't divide evenly go to the first open member, so the shares
                // add up to the pool: 925 for two gives 462 each and 1 over, so 463 for the first.
                // The test is by position, so a rule that is no member of the group gets no odd
                // cents.
                if (group.first() == i) {
                    share += available % n;
                }
                requested = std::min(rest, share);
            } else {
                requested = rest;
            }
        }
        // A request that fits is paid as asked, negative ones included, which add to the pool.
        // Otherwise the rule gets what is there, or 0 from an empty or negative pool; this also
        // stops a request of 0 from applying a negative pool.
        qint64 applied = requested <= available ? requested : (available >= 1 ? available : 0);
        bool capped = false;
        // Tests whether there is a balance, not whether it is above 0: a balance of 0 or less caps
        // the payment at 0, while null or a missing bill leaves it alone.
        if (balances.value(bill)) {
            const qint64 rest =
                std::max<qint64>(satSub(*balances.value(bill), result.payments.value(bill)), 0);
            // Must be decided before the payment is cut on the next line, after which the two
            // could no longer differ in this direction.
            capped = applied > rest;
            applied = std::min(applied, rest);
        }
        pool = satSub(pool, applied);
        result.payments[bill] = satAdd(result.payments.value(bill), applied);
        result.appliedTypes[bill].insert(type);
        RuleStep s{type, available, requested, applied, result.payments.value(bill),
                   {},   {},        capped};
        // The parameters are recorded for math steps only, even when a rule of another type
        // carries them.
        if (type == RuleType::math) {
            s.multiplier = r.multiplier;
            s.additionCents = r.additionCents;
        }
        result.steps[bill].append(s);
        // Marked only after its amount is settled, so the rule counted in its own group but no
        // longer counts for those that follow.
        processed.insert(r.id);
    }
    return result;
}

TEST(SolveRules, AgreesWithAFullScanOfTheSharingGroups) {
    // The fixed seed makes the same build produce the same rounds, so a reported round number can
    // be found again.
    std::mt19937_64 random(20250401);
    // Both ends are included, so pick(0, 7) covers the eight codes and pick(0, 4) the five
    // multipliers. Changing the length of one of those arrays means changing its range too.
    auto pick = [&random](qint64 low, qint64 high) {
        return std::uniform_int_distribution<qint64>(low, high)(random);
    };
    // Code 2 fills half of the type list and three of the eight source entries, so that
    // remaining-balance rules often meet on one source. The codes at both ends lie outside the
    // valid range and test the clamping.
    const qint64 typeCodes[] = {-1, 0, 1, 2, 2, 2, 2, 3};
    const qint64 sourceCodes[] = {-1, 0, 1, 2, 2, 2, 3, 4};
    const double multipliers[] = {0.1, 0.125, -0.125, 0.5, 1.5};

    int sharedShares = 0;
    for (int round = 0; round < 3000; ++round) {
        Modes modes;
        Balances balances;
        for (qint64 bill = 1; bill <= 5; ++bill) {
            // One bill in four is set to mode 1 outright and the others draw from 0 to 2, so mode
            // 1 comes up in half of the cases: 1/4 + 3/4 x 1/3.
            modes.insert(bill, pick(0, 3) == 0 ? 1 : pick(0, 2));
            // One bill in five gets no entry at all, and about a sixth of the others an explicit
            // null, since both forms must behave the same. Negative debts are included.
            if (pick(0, 4) > 0) {
                balances.insert(bill, pick(0, 5) == 0 ? std::optional<qint64>()
                                                      : std::optional(pick(-100, 3000)));
            }
        }
        QList<PaymentRule> rules;
        const qint64 count = pick(0, 12);
        for (qint64 i = 0; i < count; ++i) {
            std::optional<qint64> minimum;
            std::optional<double> multiplier;
            std::optional<qint64> addition;
            if (pick(0, 3) > 0) {
                minimum = pick(-200, 1500);
            }
            if (pick(0, 3) > 0) {
                multiplier = multipliers[pick(0, 4)];
            }
            if (pick(0, 3) > 0) {
                addition = pick(-100, 500);
            }
            // Ids repeat now and then; bill 6 is not among the month's bills.
            rules.append(rule(pick(1, 10), pick(1, 6), typeCodes[pick(0, 7)],
                              sourceCodes[pick(0, 7)], minimum, multiplier, addition));
        }
        // Pools may start below zero, which covers the paths where a rule asks but gets nothing.
        const MathSourceValues sources{pick(-500, 4000), pick(-500, 4000), pick(-500, 4000),
                                       pick(-500, 4000)};

        const RuleSolverResult expected =
            referenceSolve(modes, balances, rules, sources, sharedShares);
        const RuleSolverResult actual = engine::solveRules(modes, balances, rules, sources);
        // The multipliers drawn here contain no NaN, so whole results can be compared with plain
        // equality. The first mismatch ends the test.
        ASSERT_EQ(actual, expected) << "round " << round;
    }
    // The inputs must exercise shared pools, or the comparison proves little.
    EXPECT_GT(sharedShares, 300);
}

}  // namespace
