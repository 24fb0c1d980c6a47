// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSet>

#include "database/companions.h"
#include "database/records.h"
#include "engine/rule_solver.h"

// The decisions of the rules editor, apart from its widgets.
namespace settings {

// The bills a rule may name: those that are not outside, in the month's order.
QList<BillDefinition> eligibleBills(const QList<BillDefinition>& bills);

// The types a rule cannot switch to: minimum and remaining balance when another rule of the
// same bill already has that type. Math is never disabled.
QSet<engine::RuleType> disabledTypes(const PaymentRule& rule, const QList<PaymentRule>& rules);

// The rule "Add Rule" inserts after the existing ones (its sort order is left to the insert): for
// the last rule's bill (or, without rules, the first eligible bill with an outstanding balance
// of a cent or more, else the first eligible bill, else bill 0), a minimum rule, or a math rule
// when that bill already has a minimum one; always drawing on net minus buffer.
PaymentRulesCompanion newRule(qint64 monthPlanId, const QList<PaymentRule>& rules,
                              const QList<BillDefinition>& eligible);

// The change that moves a rule to another bill. A minimum or remaining-balance rule becomes a
// math rule when the chosen bill already has another rule of its type.
PaymentRulesCompanion billChange(const PaymentRule& rule, const QList<PaymentRule>& rules,
                                 qint64 chosenBillId);

}  // namespace settings
