// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include "database/month_data.h"
#include "database/records.h"
#include "engine/balance_calculator.h"
#include "engine/month_path.h"
#include "engine/ordered_map.h"
#include "engine/rule_solver.h"

// One loaded month turned into what the screens show: the rule payments, the ledger lines in
// date order, the month's totals and its balance day by day.
namespace engine {

struct ComputedMonth {
    MonthData data;
    BalanceResult balance;  // lines in date order; totals as the calculator found them
    RuleSolverResult solverResult;
    MonthPath path;

    bool operator==(const ComputedMonth&) const = default;
};

// The labels name the lines; rows and dates find their lines by key (LineKey), never by label.
// "Paycheck #" followed by the sequence in plain decimal.
QString paycheckLabel(qint64 sequence);
// The stored name, or "name (subtitle)" when the stored subtitle is set; overrides never count.
QString billLabel(const QString& name, const std::optional<QString>& subtitle);
QString billLabel(const BillDefinition& bill);

// This month's charge of a bill: its override, else its computed payment, else its default.
qint64 billAmountInForce(const BillDefinition& bill, const OrderedMap<qint64, qint64>& payments);

// rules: all payment rules of the month in the order the solver applies them.
ComputedMonth assembleMonth(const MonthData& data, const QList<PaymentRule>& rules);

}  // namespace engine
