// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// What a payment rule's stored codes mean, in "payment_rules": the math source it draws on
// ("math_source") and what it asks for ("rule_type"). The solver reads them; a write that moves
// rules of one kind names the kind here rather than by its number.

// The four math sources, in the order of their stored codes 0 to 3.
enum class MathSource { totalIncome = 0, ledgerRemaining = 1, netBalance = 2, netMinusBuffer = 3 };

// The three rule types, in the order of their stored codes 0 to 2.
enum class RuleType { minimum = 0, math = 1, remainingBalance = 2 };

constexpr qint64 ruleTypeCode(RuleType type) {
    return static_cast<qint64>(type);
}
