// SPDX-License-Identifier: GPL-3.0-or-later
// What the debt plan says "Use this order" does, and its interest figures, from the plan's
// figures.
#include "ui/debt_plan/debt_plan_text.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks two debt_text functions by comparing whole strings. useOrderText gets a DebtPlan filled
// in by hand, an order and a starting month, so the figures in the words come straight from the
// case; interestText gets a month and an amount in cents. Both tests walk a table of cases, and
// outcome() builds the engine results for the first. Months count from the given one: from March
// 2026, 6 gives Sep 2026 and 8 gives Nov 2026.
engine::OrderOutcome outcome(std::optional<int> debtFree, qint64 interest,
                             std::optional<qint64> growth = std::nullopt) {
    return {.debtFreeMonth = debtFree, .totalInterestCents = interest, .growthCents = growth};
}

TEST(UseOrderText, SaysWhatTheMonthsRulesGiveAndWhyWhenItIsNotTheOrdersOwn) {
    const MonthPlan march{.id = 1, .year = 2026, .month = 3};
    // Expected only where the used outcome differs from the order's own, be it in month or in
    // interest; the leading space joins it to the sentence before.
    const QString evenly =
        u" Remaining-balance rules share their money evenly, so only what a debt does not need "
        u"goes on to the next."_s;
    const struct {
        const char* name;
        bool canBeOrdered;
        std::optional<engine::OrderOutcome> used;
        engine::OrderOutcome own;
        QString words;
    } cases[] = {
        {"nothing to order", false, std::nullopt, outcome(6, 0),
         u"The month has fewer than two remaining-balance rules: there is no order to use."_s},
        {"in the order already", true, std::nullopt, outcome(6, 0),
         u"The remaining-balance rules are in this order already."_s},
        {"the order's own outcome", true, outcome(6, 1250), outcome(6, 1250),
         u"Using it, the month's rules give: debt-free in Sep 2026, $12.50 interest."_s},
        {"later than the order's own", true, outcome(8, 1250), outcome(6, 1250),
         u"Using it, the month's rules give: debt-free in Nov 2026, $12.50 interest."_s + evenly},
        {"more interest than the order's own", true, outcome(6, 1300), outcome(6, 1250),
         u"Using it, the month's rules give: debt-free in Sep 2026, $13.00 interest."_s + evenly},
        {"never, where the order ends", true, outcome(std::nullopt, 99999, 1240), outcome(30, 5000),
         u"Using it, the month's rules give: never at this pace: grows $12.40 a month."_s + evenly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const engine::DebtOrder order :
             {engine::DebtOrder::snowball, engine::DebtOrder::avalanche}) {
            // Only the fields of the order under test are filled and the other order's keep their
            // defaults, so words taken from the wrong pair would not carry these figures.
            engine::DebtPlan plan{.rulesCanBeOrdered = c.canBeOrdered};
            (order == engine::DebtOrder::snowball ? plan.snowball : plan.avalanche) = c.own;
            (order == engine::DebtOrder::snowball ? plan.asPlannedInSnowballOrder
                                                  : plan.asPlannedInAvalancheOrder) = c.used;
            EXPECT_EQ(debt_text::useOrderText(plan, order, march), c.words);
        }
    }
}

TEST(InterestText, AFigureOnlyForADebtThatIsPaidOff) {
    const struct {
        // Month 0 counts as paid off and gives $0.00; an empty month gives "no total", even with a
        // large interest beside it.
        std::optional<int> paidOffMonth;
        qint64 interest;
        QString words;
    } cases[] = {
        {3, 4660, u"$46.60"_s},
        {0, 0, u"$0.00"_s},
        // Fifty years of a debt the payments never catch up with.
        {std::nullopt, 17845772811, u"no total"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(debt_text::interestText(c.paidOffMonth, c.interest), c.words);
    }
}

}  // namespace
