// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rules_without_bill.h"

#include <gtest/gtest.h>

namespace engine {

// Readable failure output.
void PrintTo(const RuleWithoutBill& rule, std::ostream* out) {
    *out << "{rule " << rule.ruleId << ", bill " << rule.billId << ", source "
         << static_cast<int>(rule.source) << ", taken " << rule.takenCents << '}';
}

}  // namespace engine

namespace {

using engine::MathSource;
using engine::RuleWithoutBill;

PaymentRule rule(qint64 id, qint64 bill, qint64 typeCode, qint64 sourceCode,
                 std::optional<qint64> minimum, std::optional<double> multiplier = std::nullopt) {
    return PaymentRule{.id = id,
                       .billDefinitionId = bill,
                       .mathSource = sourceCode,
                       .ruleType = typeCode,
                       .minimumAmountCents = minimum,
                       .multiplier = multiplier,
                       .sortOrder = id};
}

// "Select bill" (bill 0) and a deleted bill (77) take money like any other; the month's own
// bills (10, 11) never show up here, whatever their mode.
TEST(RulesWithoutBill, ListsWhatRulesOfNoBillTookInRuleOrder) {
    const engine::MathSourceValues sources{
        .totalIncome = 100000, .ledgerRemaining = 0, .netBalance = 20000, .netMinusBuffer = 0};
    const QList<PaymentRule> rules = {
        rule(1, 0, 0, 2, 5000),                  // select bill: minimum from net balance
        rule(2, 10, 0, 2, 1000),                 // a bill of the month
        rule(3, 77, 1, 0, std::nullopt, 0.125),  // deleted bill: 12.5 % of total income
        rule(4, 0, 2, 2, std::nullopt),          // select bill, remaining balance: owes nothing
        rule(5, 11, 1, 2, std::nullopt, 0.5),    // a bill in mode 1: skipped
        rule(6, 0, 0, 2, 90000),                 // more than is left: takes the rest
    };
    const QHash<qint64, qint64> modes = {{10, 0}, {11, 1}};
    const engine::RuleSolverResult result = engine::solveRules(modes, {}, rules, sources);

    const QList<RuleWithoutBill> expected = {
        {.ruleId = 1, .billId = 0, .source = MathSource::netBalance, .takenCents = 5000},
        {.ruleId = 3, .billId = 77, .source = MathSource::totalIncome, .takenCents = 12500},
        {.ruleId = 4, .billId = 0, .source = MathSource::netBalance, .takenCents = 0},
        {.ruleId = 6, .billId = 0, .source = MathSource::netBalance, .takenCents = 14000},
    };
    EXPECT_EQ(engine::rulesWithoutBill(rules, result, {10, 11}), expected);
    EXPECT_TRUE(engine::rulesWithoutBill({}, engine::RuleSolverResult{}, {10}).isEmpty());
}

}  // namespace
