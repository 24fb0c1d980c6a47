// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/rule_order.h"

#include <algorithm>

#include "database/rule_codes.h"

// Notes the positions of the remaining-balance rules, sorts copies of those rules by bill and
// deals them back into the same positions. Other rules are never touched.
QList<PaymentRule> withRemainingBalanceOrder(QList<PaymentRule> rules,
                                             const QList<qint64>& billOrder) {
    QList<qsizetype> places;
    QList<PaymentRule> moving;
    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (rules[i].ruleType == ruleTypeCode(RuleType::remainingBalance)) {
            places.append(i);
            moving.append(rules[i]);
        }
    }
    const auto rank = [&billOrder](const PaymentRule& rule) {
        // An unlisted bill ranks behind every listed one, and the stable sort keeps equal ranks in
        // their earlier order.
        const qsizetype at = billOrder.indexOf(rule.billDefinitionId);
        return at < 0 ? billOrder.size() : at;
    };
    std::stable_sort(moving.begin(), moving.end(),
                     [&](const PaymentRule& a, const PaymentRule& b) { return rank(a) < rank(b); });
    // With sort orders 1 and 4 held by the rules of bills 7 and 9, and a bill order of 9, 7, bill
    // 9's rule gets 1 and bill 7's gets 4.
    for (qsizetype k = 0; k < places.size(); ++k) {
        const qint64 sortOrder = rules[places[k]].sortOrder;
        rules[places[k]] = moving[k];
        rules[places[k]].sortOrder = sortOrder;
    }
    return rules;
}
