// SPDX-License-Identifier: GPL-3.0-or-later
// What "Use this order" would give: the month's own rules, their remaining-balance rules put in
// the order, still sharing their source evenly.
#include <gtest/gtest.h>

#include "engine/debt_projection.h"
#include "engine_test_util.h"

using namespace Qt::StringLiterals;

namespace engine {
namespace {

constexpr qint64 cardId = 1;
constexpr qint64 storeId = 2;

// $500.00 of income; a card owing $3,000.00 and a store owing $400.00, no rates; each bill in
// `ruleBills` a remaining-balance rule on the income, in that order.
DebtPlan planWithRulesFor(const QList<qint64>& ruleBills) {
    MonthData data;
    data.plan = MonthPlan{.id = 1, .year = 2026, .month = 3};
    data.paychecks.append(
        {PaycheckDefinition{.id = 1, .monthPlanId = 1, .sequence = 1, .amountCents = 50000}, {}});
    data.bills = {
        BillDefinition{
            .id = cardId, .name = u"Card"_s, .outstandingBalanceCents = 300000, .sortOrder = 0},
        BillDefinition{
            .id = storeId, .name = u"Store"_s, .outstandingBalanceCents = 40000, .sortOrder = 1}};
    QList<PaymentRule> rules;
    for (qsizetype i = 0; i < ruleBills.size(); ++i) {
        rules.append(PaymentRule{.id = 10 + i,
                                 .monthPlanId = 1,
                                 .billDefinitionId = ruleBills[i],
                                 .mathSource = 0,
                                 .ruleType = ruleTypeCode(RuleType::remainingBalance),
                                 .sortOrder = i});
    }
    return projectDebts(data, rules);
}

TEST(DebtOrderUse, TheMonthsRulesInTheOrderStillShareTheirSourceEvenly) {
    // Card first, as the month has it: $250.00 each (the store's rule takes the rest of the
    // income). The store owes $150.00 in April and is paid; from May its rule asks nothing but
    // still shares the income, so the card gets $250.00 a month: $2,500.00 after April, paid in
    // ten more months, in February 2027 (month 11).
    const DebtPlan plan = planWithRulesFor({cardId, storeId});
    EXPECT_TRUE(plan.rulesCanBeOrdered);
    EXPECT_EQ(plan.asPlanned.debtFreeMonth, 11);
    EXPECT_EQ(plan.asPlanned.debts[1].paidOffMonth, 1);

    // Snowball puts the store's rule first. It still takes only its half: $250.00 in March, and
    // the $150.00 it owes in April; the card takes the rest: $250.00, $350.00, then $500.00 a
    // month. $2,400.00 is left after April: gone in September (month 6).
    ASSERT_TRUE(plan.asPlannedInSnowballOrder.has_value());
    const OrderOutcome& used = *plan.asPlannedInSnowballOrder;
    EXPECT_EQ(used.order, DebtOrder::asPlanned);
    EXPECT_EQ(used.debtFreeMonth, 6);
    EXPECT_EQ(used.debts[1].paidOffMonth, 1);
    // The snowball order itself gives the store all $400.00 in March: the even split does not.
    EXPECT_EQ(plan.snowball.debts[1].paidOffMonth, 0);
    // With no rates, avalanche takes the smaller balance first too.
    EXPECT_EQ(plan.asPlannedInOrder(DebtOrder::avalanche), plan.asPlannedInSnowballOrder);
    EXPECT_EQ(plan.asPlannedInOrder(DebtOrder::asPlanned), std::nullopt);
}

TEST(DebtOrderUse, NothingToShowWhenNoRuleWouldMove) {
    const struct {
        const char* name;
        QList<qint64> ruleBills;
        bool canBeOrdered;
    } cases[] = {
        {"already in the order", {storeId, cardId}, true},
        {"one rule", {cardId}, false},
        {"no rule", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DebtPlan plan = planWithRulesFor(c.ruleBills);
        EXPECT_EQ(plan.rulesCanBeOrdered, c.canBeOrdered);
        EXPECT_EQ(plan.asPlannedInSnowballOrder, std::nullopt);
        EXPECT_EQ(plan.asPlannedInAvalancheOrder, std::nullopt);
    }
}

}  // namespace
}  // namespace engine
