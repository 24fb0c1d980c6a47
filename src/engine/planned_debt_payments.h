// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QSet>

#include "database/month_data.h"
#include "database/records.h"
#include "engine/debt_plan.h"
#include "engine/rule_solver.h"

// The "as planned" order: the shown month's payment rules solved again each month against what
// the debts still owe, with income, bills and the other sources as in the shown month. A debt
// pays what the ledger would charge it: its override (the shown month only, as a new month
// drops it), else its computed payment, else its default amount; never more than it owes.
namespace engine {

class PlannedDebtPayments {
public:
    PlannedDebtPayments(const MonthData& data, const QList<PaymentRule>& rules);

    // The bills owing at least a cent, with their names, balances and rates; their payment and
    // minimum are this month's once `describeFirstMonth` has filled them.
    QList<Debt> debts() const;

    // Fills each debt's payment and minimum from the shown month solved against `owedCents`
    // (what each owes after this month's interest).
    void describeFirstMonth(QList<Debt>& debts, const QList<qint64>& owedCents) const;

    // Each debt's payment in month `month` (0: the shown month) when it owes `owedCents`.
    QList<qint64> payments(int month, const QList<Debt>& debts,
                           const QList<qint64>& owedCents) const;

private:
    RuleSolverResult solve(const QList<Debt>& debts, const QList<qint64>& owedCents) const;

    const MonthData& _data;
    const QList<PaymentRule>& _rules;
    QSet<qint64> _billsWithRules;
    MathSourceValues _sources;
    QHash<qint64, qint64> _paymentModes;
    QHash<qint64, std::optional<qint64>> _balances;  // every bill's, as stored
    QHash<qint64, const BillDefinition*> _bills;
};

}  // namespace engine
