// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/rule_edits.h"

#include <gtest/gtest.h>

#include <optional>

using engine::RuleType;

namespace {

// Checks which bill and rule type a new payment rule starts with. The helper builds a bill of
// month plan 1 from its id, an optional balance and the outside flag; each row then passes its
// bills through eligibleBills and on to newRule, and the proposed fields are compared. Nothing is
// stored, so rows are independent.
BillDefinition bill(qint64 id, std::optional<qint64> owed, bool outside = false) {
    return BillDefinition{
        .id = id, .monthPlanId = 1, .outstandingBalanceCents = owed, .isOutside = outside};
}

// Which bill "Add Rule" names, and with what, from the month's bills as the dialog has them.
TEST(AddRule, NamesABillThatOwesSomething) {
    const auto none = std::nullopt;
    const struct {
        const char* name;
        QList<BillDefinition> bills;
        QList<PaymentRule> rules;
        // 0 stands for no bill to name, when the list is empty or holds only outside bills.
        qint64 billId;
        // Rows without rules expect a minimum rule; the row that already has one expects math, on
        // the bill of that rule even though another bill owes money.
        RuleType type;
    } cases[] = {
        {"no bills", {}, {}, 0, RuleType::minimum},
        {"every bill outside", {bill(1, 5000, true), bill(2, 100, true)}, {}, 0, RuleType::minimum},
        {"no bill owes: the first one",
         {bill(1, none), bill(2, 0), bill(3, -500)},
         {},
         1,
         RuleType::minimum},
        {"the first bill that owes a cent or more",
         {bill(1, none), bill(2, 0), bill(3, 1), bill(4, 90000)},
         {},
         3,
         RuleType::minimum},
        {"an outside bill that owes is passed over",
         {bill(1, none), bill(2, 5000, true), bill(3, 200)},
         {},
         3,
         RuleType::minimum},
        {"outside bills owe, inside ones do not",
         {bill(1, 5000, true), bill(2, none)},
         {},
         2,
         RuleType::minimum},
        {"existing rules: their last bill, as before",
         {bill(1, 700), bill(2, none)},
         {PaymentRule{
             .id = 8, .monthPlanId = 1, .billDefinitionId = 2, .ruleType = 0, .sortOrder = 3}},
         2,
         RuleType::math},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PaymentRulesCompanion change =
            settings::newRule(1, c.rules, settings::eligibleBills(c.bills));
        EXPECT_EQ(change.billDefinitionId.value(), c.billId);
        EXPECT_EQ(change.ruleType.value(), static_cast<qint64>(c.type));
        // The source does not depend on the row: it is the same with or without bills or existing
        // rules.
        EXPECT_EQ(change.mathSource.value(),
                  static_cast<qint64>(engine::MathSource::netMinusBuffer));
    }
}

}  // namespace
