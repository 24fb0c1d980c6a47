#pragma once

#include <QString>
#include <optional>

#include "engine/rule_solver.h"

// The words the settings dialog uses for sources, rule types and rule steps.
namespace settings {

// "Total Income", "Ledger Remaining", "Net Balance", "Net − Buffer".
QString mathSourceLabel(engine::MathSource source);

// "Minimum", "Math", "Remaining Bal".
QString ruleTypeLabel(engine::RuleType type);

// A multiplier as a percentage with one decimal, without the sign: 0.125 gives "12.5"; none
// counts as 0.
QString percentText(std::optional<double> multiplier);

// The multiplier typed as a percentage: amount text divided by 100. None for text that is not
// amount text or gives no finite number.
std::optional<double> parsePercent(const QString& text);

// What a step did: "Minimum $0.50", "× 25.0% + $10.00" or "Remaining balance".
QString stepDescription(const engine::RuleStep& step);

}  // namespace settings
