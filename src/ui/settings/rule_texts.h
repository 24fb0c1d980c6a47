// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "engine/rule_solver.h"

// The words the settings dialog uses for sources, rule types and rule steps.
namespace settings {

// "Total Income", "Ledger Remaining", "Net Balance", "Net − Buffer".
QString mathSourceLabel(engine::MathSource source);

// "Minimum", "Math", "Remaining Bal".
QString ruleTypeLabel(engine::RuleType type);

// A multiplier as a percentage, without the "%": every decimal of the value it stands for (up
// to 15 significant digits), at least one: 0.125 gives "12.5", 0.1255 "12.55", 1 "100.0"; none
// counts as 0. parsePercent gives the stored double back.
QString percentText(std::optional<double> multiplier);

// The multiplier typed as a percentage (a decimal number, with an exponent or a "%" if the user
// likes): the typed decimal divided by 100 exactly, then the nearest double. None for any other
// text and for a number beyond the range of a double.
std::optional<double> parsePercent(const QString& text);

// The percent cell's validator: "Invalid" for what parsePercent refuses.
std::optional<QString> validatePercent(const QString& text);

// What a step did: "Minimum $0.50", "× 25.0% + $10.00" or "Remaining balance".
QString stepDescription(const engine::RuleStep& step);

// The four sources and their values, as their section shows them: "Total Income $30.00; Ledger
// Remaining $1,755.00; Net Balance $1,675.00; Net − Buffer $1,575.00".
QString mathSourcesText(const engine::MathSourceValues& values);

// What each rule of `rules` did in `result`, in list order, for screen readers to hear with the
// rule's controls: "applied $12.00 of $1,575.00 available; total so far $45.00", or why it paid
// nothing. `modes` are the bills' payment modes the solver ran with.
QStringList ruleResultTexts(const QList<PaymentRule>& rules, const engine::RuleSolverResult& result,
                            const QHash<qint64, qint64>& modes);

}  // namespace settings
