// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSet>

#include "database/records.h"
#include "engine/rule_solver.h"

// Rules whose bill is not one of the month's bills ("select bill", which is bill 0, or a bill
// deleted since) still take money from their sources; these are the takings, so that what the
// other bills find left in a source has a visible cause.
namespace engine {

struct RuleWithoutBill {
    qint64 ruleId = 0;
    qint64 billId = 0;
    MathSource source = MathSource::totalIncome;
    qint64 takenCents = 0;  // what the rule took from the source

    bool operator==(const RuleWithoutBill&) const = default;
};

// In rule order, every applied rule of `rules` whose bill is not in `billIds`, with what it took
// according to `result` (the solver's result for these rules).
QList<RuleWithoutBill> rulesWithoutBill(const QList<PaymentRule>& rules,
                                        const RuleSolverResult& result,
                                        const QSet<qint64>& billIds);

}  // namespace engine
