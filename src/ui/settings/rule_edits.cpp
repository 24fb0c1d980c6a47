// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/rule_edits.h"

#include <algorithm>

namespace settings {

namespace {

using engine::RuleType;

// Whether a rule other than `rule` names `billId` with the type `type`.
bool otherRuleHas(const PaymentRule& rule, const QList<PaymentRule>& rules, qint64 billId,
                  RuleType type) {
    for (const PaymentRule& other : rules) {
        // Skipping the rule's own id keeps its present type from counting against itself. The code
        // is decoded before it is compared, so the match is on the type that the rest of the
        // editor shows.
        if (other.id != rule.id && other.billDefinitionId == billId &&
            engine::ruleTypeFromCode(other.ruleType) == type) {
            return true;
        }
    }
    return false;
}

}  // namespace

QList<BillDefinition> eligibleBills(const QList<BillDefinition>& bills) {
    QList<BillDefinition> result;
    for (const BillDefinition& bill : bills) {
        if (!bill.isOutside) {
            result.append(bill);
        }
    }
    return result;
}

QSet<RuleType> disabledTypes(const PaymentRule& rule, const QList<PaymentRule>& rules) {
    QSet<RuleType> disabled;
    // Only these two types are tried, so a bill may carry several math rules. With rule 1 a
    // minimum and rule 2 math on the same bill, rule 2 gets {minimum} and rule 1 an empty set.
    for (const RuleType type : {RuleType::minimum, RuleType::remainingBalance}) {
        if (otherRuleHas(rule, rules, rule.billDefinitionId, type)) {
            disabled.insert(type);
        }
    }
    return disabled;
}

PaymentRulesCompanion newRule(qint64 monthPlanId, const QList<PaymentRule>& rules,
                              const QList<BillDefinition>& eligible) {
    qint64 billId = 0;
    // The last rule's bill is taken as it stands, without a look at `eligible`, which matters only
    // for the first rule.
    if (!rules.isEmpty()) {
        billId = rules.last().billDefinitionId;
    } else if (!eligible.isEmpty()) {
        // A new minimum of $0 on a bill that owes nothing would silently zero its payment.
        const auto owing = std::find_if(eligible.begin(), eligible.end(), [](const auto& bill) {
            // A bill without a stored balance counts as 0 and is passed over, like one with a
            // negative balance.
            return bill.outstandingBalanceCents.value_or(0) >= 1;
        });
        // Balances of none, 0 and 2500 cents pick the third bill; none and 0 pick the first.
        billId = owing != eligible.end() ? owing->id : eligible.first().id;
    }
    bool billHasMinimum = false;
    for (const PaymentRule& rule : rules) {
        // The stored code itself: a code out of range is no minimum rule here.
        billHasMinimum =
            billHasMinimum || (rule.billDefinitionId == billId &&
                               rule.ruleType == static_cast<qint64>(RuleType::minimum));
    }
    // Without rules the loop above finds nothing, so the first rule of a plan starts as a minimum.
    const RuleType type = billHasMinimum ? RuleType::math : RuleType::minimum;
    PaymentRulesCompanion change = PaymentRulesCompanion::insert(
        monthPlanId, billId, static_cast<qint64>(engine::MathSource::netMinusBuffer),
        static_cast<qint64>(type), /*sortOrder=*/0);
    // Taken when the insert runs, after the adds still on their way.
    change.sortOrder = Value<qint64>::absent();
    // A math rule gets no minimum amount here; a minimum rule starts with an explicit 0 rather
    // than no amount.
    if (type == RuleType::minimum) {
        change.minimumAmountCents = std::optional<qint64>(0);
    }
    return change;
}

PaymentRulesCompanion billChange(const PaymentRule& rule, const QList<PaymentRule>& rules,
                                 qint64 chosenBillId) {
    const RuleType type = engine::ruleTypeFromCode(rule.ruleType);
    RuleType newType = type;
    // Moving minimum rule 3 to a bill where rule 5 is already a minimum makes rule 3 a math rule.
    // A math rule moves without this test.
    if ((type == RuleType::minimum || type == RuleType::remainingBalance) &&
        otherRuleHas(rule, rules, chosenBillId, type)) {
        newType = RuleType::math;
    }
    PaymentRulesCompanion change;
    change.billDefinitionId = chosenBillId;
    // The type is set only when it really changes, so a plain move does not rewrite the stored
    // code in its decoded form.
    if (newType != type) {
        change.ruleType = static_cast<qint64>(newType);
    }
    return change;
}

}  // namespace settings
