// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rules_without_bill.h"

#include <QHash>

namespace engine {

QList<RuleWithoutBill> rulesWithoutBill(const QList<PaymentRule>& rules,
                                        const RuleSolverResult& result,
                                        const QSet<qint64>& billIds) {
    // A bill the month does not have runs in mode 0, so each of its rules made one step, in
    // rule order: the n-th such rule is the n-th step under that bill id.
    QHash<qint64, qsizetype> stepsSeen;
    QList<RuleWithoutBill> found;
    for (const PaymentRule& rule : rules) {
        if (billIds.contains(rule.billDefinitionId)) {
            continue;
        }
        const qsizetype index = stepsSeen[rule.billDefinitionId]++;
        const QList<RuleStep>* steps = result.steps.find(rule.billDefinitionId);
        if (steps == nullptr || index >= steps->size()) {
            continue;
        }
        found.append({.ruleId = rule.id,
                      .billId = rule.billDefinitionId,
                      .source = mathSourceFromCode(rule.mathSource),
                      .takenCents = (*steps)[index].applied});
    }
    return found;
}

}  // namespace engine
