// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <optional>

#include "database/month_data.h"
#include "database/records.h"
#include "database/rule_codes.h"
#include "engine/ordered_map.h"

// Payment rules: each rule asks for an amount, takes at most what is left in its math source,
// and the source shrinks by what was taken. Rules run strictly in their stored order.
namespace engine {

// The rules' stored codes by name (database/rule_codes.h).
using ::MathSource;
using ::RuleType;

// Stored codes below the range read as the first value, codes above it as the last.
MathSource mathSourceFromCode(qint64 code);
RuleType ruleTypeFromCode(qint64 code);

struct MathSourceValues {
    qint64 totalIncome = 0;
    qint64 ledgerRemaining = 0;
    qint64 netBalance = 0;
    qint64 netMinusBuffer = 0;

    qint64 operator[](MathSource source) const;

    bool operator==(const MathSourceValues&) const = default;
};

// One applied rule as the settings dialog lists it.
struct RuleStep {
    RuleType type = RuleType::minimum;
    qint64 available = 0;                 // the source's amount just before the rule
    qint64 requested = 0;                 // what the rule asked for
    qint64 applied = 0;                   // what it took from the source
    qint64 runningTotal = 0;              // the bill's computed payment after the rule
    std::optional<double> multiplier;     // math rules only, as stored
    std::optional<qint64> additionCents;  // math rules only, as stored
    bool cappedAtOwed = false;            // took less than it could, as the bill owed no more

    bool operator==(const RuleStep&) const = default;
};

using RuleTypeSet = OrderedSet<RuleType>;

// Maps keyed by bill id. Each keeps its bills in the order they were first added: payments,
// appliedTypes and steps by the bill's first applied rule, minimumTotals by its first minimum
// rule, configuredTypes by its first rule in the list. Type sets follow the bill's rules.
struct RuleSolverResult {
    OrderedMap<qint64, qint64> payments;
    OrderedMap<qint64, RuleTypeSet> appliedTypes;
    OrderedMap<qint64, RuleTypeSet> configuredTypes;
    OrderedMap<qint64, qint64> minimumTotals;
    OrderedMap<qint64, QList<RuleStep>> steps;

    bool operator==(const RuleSolverResult&) const = default;
};

// The sources for one month. Bills with rules are left out of ledgerRemaining, since their
// payments are what the rules compute from these sources; outside bills never count.
MathSourceValues computeMathSources(qint64 bufferCents, const MonthData& data,
                                    const QSet<qint64>& billsWithRules);

// Applies the rules in list order. A bill missing from paymentModes counts as mode 0 (mode 1
// runs only minimum rules). A bill with an outstanding balance is never paid more than it still
// owes after its earlier rules, whatever the rule type; one missing from outstandingBalances, or
// null there, has its remaining-balance rules take nothing and its other rules run uncapped.
RuleSolverResult solveRules(const QHash<qint64, qint64>& paymentModes,
                            const QHash<qint64, std::optional<qint64>>& outstandingBalances,
                            const QList<PaymentRule>& rules, const MathSourceValues& sources);

}  // namespace engine
