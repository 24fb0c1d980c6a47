// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/planned_debt_payments.h"

#include <algorithm>

namespace engine {

// Solves the payment rules again for each projected month and turns the solution into one payment
// per debt. The constructor fixes what stays the same from month to month; `payments` and
// `describeFirstMonth` then go through `solved`, which reuses its last result while the amounts
// owed allow it. `debts` and `owedCents` run in parallel, one index for one debt. The object keeps
// references and pointers into `data` and `rules`, so both must outlive it unchanged. Const
// methods replace the stored solve, so one object must not be used from two threads at once.
PlannedDebtPayments::PlannedDebtPayments(const MonthData& data, const QList<PaymentRule>& rules)
    : _data(data), _rules(rules) {
    for (const PaymentRule& rule : rules) {
        _billsWithRules.insert(rule.billDefinitionId);
    }
    // Needs the full set of bills with rules: their charges stay out of the ledger source, so that
    // the rules share out money not yet spent on those same bills.
    _sources = computeMathSources(data.plan.bufferAmountCents, data, _billsWithRules);
    for (const BillDefinition& bill : data.bills) {
        _paymentModes.insert(bill.id, bill.paymentMode);
        _balances.insert(bill.id, bill.outstandingBalanceCents);
        _bills.insert(bill.id, &bill);
    }
}

QList<Debt> PlannedDebtPayments::debts() const {
    QList<Debt> debts;
    for (const BillDefinition& bill : _data.bills) {
        // A bill without a balance counts as owing 0, so the dereference below always finds a
        // value.
        if (bill.outstandingBalanceCents.value_or(0) >= 1) {
            debts.append(Debt{.billId = bill.id,
                              .name = bill.nameOverride.value_or(bill.name),
                              .balanceCents = *bill.outstandingBalanceCents,
                              .rateBasisPoints = bill.interestRateBasisPoints});
        }
    }
    return debts;
}

RuleSolverResult PlannedDebtPayments::solve(const QList<Debt>& debts,
                                            const QList<qint64>& owedCents) const {
    if (_rules.isEmpty()) {
        return {};
    }
    // Starts from a copy so that bills outside `debts` keep their stored balance, or none, which
    // leaves their payments uncapped.
    QHash<qint64, std::optional<qint64>> balances = _balances;
    for (qsizetype i = 0; i < debts.size(); ++i) {
        balances.insert(debts[i].billId, owedCents[i]);
    }
    return solveRules(_paymentModes, balances, _rules, _sources);
}

const RuleSolverResult& PlannedDebtPayments::solved(const QList<Debt>& debts,
                                                    const QList<qint64>& owedCents) const {
    // A debt of 20000 whose rules brought its payment to 5000 allows reuse for anything above
    // 5000, but not for 5000 itself. A debt of 3000 paid in full allows it for exactly 3000.
    const auto holds = [&] {
        for (qsizetype i = 0; i < debts.size(); ++i) {
            const Holding& holding = _last->holding[i];
            if (holding.exactly ? owedCents[i] != holding.owedCents
                                : owedCents[i] <= holding.above) {
                return false;
            }
        }
        return true;
    };
    // Bill ids are not compared, so callers must pass the same debts in the same order each time.
    if (_last && _last->holding.size() == debts.size() && holds()) {
        return _last->result;
    }
    LastSolve last{.result = solve(debts, owedCents), .holding = {}};
    for (qsizetype i = 0; i < debts.size(); ++i) {
        // At -1, a debt that no rule touched accepts any positive balance. One at 0 is held to
        // exactly 0, because a positive balance could let its rules take money.
        Holding holding{.owedCents = owedCents[i], .above = -1, .exactly = owedCents[i] == 0};
        if (const QList<RuleStep>* steps = last.result.steps.find(debts[i].billId)) {
            for (const RuleStep& step : *steps) {
                holding.above = std::max(holding.above, step.runningTotal);
            }
        }
        // A total that reaches the balance may have been cut by it, so the result is known for
        // that balance alone.
        holding.exactly = holding.exactly || holding.above >= owedCents[i];
        last.holding.append(holding);
    }
    // The returned reference points into this stored solve and is good only until another solve
    // replaces it.
    _last = std::move(last);
    return _last->result;
}

MonthPayments PlannedDebtPayments::payments(int month, const QList<Debt>& debts,
                                            const QList<qint64>& owedCents) const {
    const RuleSolverResult& solution = solved(debts, owedCents);
    // Every rule of a debt takes at most what it still owes. A rule that left its debt owing
    // took what it asks for, its share or what its source had left, and would take the same
    // from a larger balance; the shown month's overrides are its own.
    bool hold = month > 0;
    QList<qint64> payments(debts.size(), 0);
    for (qsizetype i = 0; i < debts.size(); ++i) {
        if (const QList<RuleStep>* steps = solution.steps.find(debts[i].billId);
            steps != nullptr && owedCents[i] > 0) {
            for (const RuleStep& step : *steps) {
                hold = hold && step.runningTotal < owedCents[i];
            }
        }
        const BillDefinition& bill = *_bills.value(debts[i].billId);
        qint64 payment = bill.defaultAmountCents;
        if (month == 0 && bill.amountOverrideCents) {
            payment = *bill.amountOverrideCents;
        } else if (const qint64* computed = solution.payments.find(bill.id)) {
            payment = *computed;
        }
        // The upper bound must not be negative, as `std::clamp` needs ordered bounds. A default
        // amount of 7500 against 4000 owed pays 4000.
        payments[i] = std::clamp<qint64>(payment, 0, owedCents[i]);
    }
    return {.cents = payments, .holdWhileOwedGrows = hold};
}

void PlannedDebtPayments::describeFirstMonth(QList<Debt>& debts,
                                             const QList<qint64>& owedCents) const {
    const QList<qint64> first = payments(0, debts, owedCents).cents;
    // Same arguments as in the call above, so this reads the solve that `payments` left stored.
    const RuleSolverResult& solution = solved(debts, owedCents);
    for (qsizetype i = 0; i < debts.size(); ++i) {
        Debt& debt = debts[i];
        debt.paymentCents = first[i];
        // A bill without rules pays a fixed amount, its minimum as much as its payment.
        if (const qint64* minimum = solution.minimumTotals.find(debt.billId)) {
            debt.minimumCents = std::clamp<qint64>(*minimum, 0, owedCents[i]);
        } else if (!_billsWithRules.contains(debt.billId)) {
            // A bill that has rules but no total of minimums matches neither branch and keeps the
            // minimum it came with.
            debt.minimumCents = first[i];
        }
    }
}

}  // namespace engine
