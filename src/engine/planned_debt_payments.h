// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <optional>

#include "database/month_data.h"
#include "database/records.h"
#include "engine/debt_plan.h"
#include "engine/month_payments.h"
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
    MonthPayments payments(int month, const QList<Debt>& debts,
                           const QList<qint64>& owedCents) const;

private:
    // The rules solved against what the debts owe: the last solve again while it holds.
    const RuleSolverResult& solved(const QList<Debt>& debts, const QList<qint64>& owedCents) const;
    RuleSolverResult solve(const QList<Debt>& debts, const QList<qint64>& owedCents) const;

    // What a debt may owe for the last solve to hold: every rule takes at most what its debt
    // still owes, and one that took less (what it asks for, its share or what its source had
    // left) takes the same from any balance above what it brought the debt's payment to. One
    // that took all the debt owed holds for that balance only.
    struct Holding {
        qint64 owedCents = 0;
        qint64 above = -1;
        bool exactly = false;
    };
    struct LastSolve {
        RuleSolverResult result;
        QList<Holding> holding;
    };

    const MonthData& _data;
    const QList<PaymentRule>& _rules;
    QSet<qint64> _billsWithRules;
    MathSourceValues _sources;
    QHash<qint64, qint64> _paymentModes;
    QHash<qint64, std::optional<qint64>> _balances;  // every bill's, as stored
    QHash<qint64, const BillDefinition*> _bills;
    // A month after month projection asks again and again while few balances near their end.
    mutable std::optional<LastSolve> _last;
};

}  // namespace engine
