// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/debt_projection.h"

#include <algorithm>
#include <numeric>

#include "engine/debt_orders.h"
#include "engine/monthly_interest.h"
#include "engine/planned_debt_payments.h"
#include "engine/saturating.h"

namespace engine {

namespace {

qint64 sum(const QList<qint64>& amounts) {
    return std::accumulate(amounts.begin(), amounts.end(), qint64{0}, satAdd);
}

// Adds this month's interest to every balance still owed, counting it against its debt.
void addInterest(const QList<Debt>& debts, QList<qint64>& owed, OrderOutcome& outcome) {
    for (qsizetype i = 0; i < debts.size(); ++i) {
        if (owed[i] > 0) {
            const qint64 rate = std::max<qint64>(0, debts[i].rateBasisPoints.value_or(0));
            const qint64 interest = monthlyInterestCents(owed[i], rate);
            owed[i] = satAdd(owed[i], interest);
            outcome.debts[i].interestCents = satAdd(outcome.debts[i].interestCents, interest);
        }
    }
}

// The months of one order; `pay(month, owed)` gives each debt's payment of that month.
template <typename Pay>
OrderOutcome project(DebtOrder order, const QList<Debt>& debts, Pay&& pay) {
    OrderOutcome outcome{.order = order, .debts = QList<DebtOutcome>(debts.size())};
    QList<qint64> owed;
    for (const Debt& debt : debts) {
        owed.append(debt.balanceCents);
    }
    outcome.owedCents.append(sum(owed));
    std::optional<qint64> firstGrowth;
    for (int month = 0; month < projectionMonths && outcome.owedCents.last() > 0; ++month) {
        addInterest(debts, owed, outcome);
        const QList<qint64> payments = pay(month, owed);
        for (qsizetype i = 0; i < debts.size(); ++i) {
            if (owed[i] > 0) {
                owed[i] -= std::clamp<qint64>(payments[i], 0, owed[i]);
                if (owed[i] == 0) {
                    outcome.debts[i].paidOffMonth = month;
                }
            }
        }
        const qint64 before = outcome.owedCents.last();
        outcome.owedCents.append(sum(owed));
        if (!firstGrowth && outcome.owedCents.last() >= before) {
            firstGrowth = outcome.owedCents.last() - before;
        }
    }
    for (const DebtOutcome& debt : outcome.debts) {
        outcome.totalInterestCents = satAdd(outcome.totalInterestCents, debt.interestCents);
    }
    if (outcome.owedCents.last() == 0) {
        outcome.debtFreeMonth = 0;
        for (const DebtOutcome& debt : outcome.debts) {
            outcome.debtFreeMonth = std::max(*outcome.debtFreeMonth, debt.paidOffMonth.value_or(0));
        }
    } else {
        outcome.growthCents = firstGrowth;
    }
    return outcome;
}

}  // namespace

const OrderOutcome& DebtPlan::outcome(DebtOrder order) const {
    switch (order) {
        case DebtOrder::snowball:
            return snowball;
        case DebtOrder::avalanche:
            return avalanche;
        case DebtOrder::asPlanned:
            break;
    }
    return asPlanned;
}

DebtPlan projectDebts(const MonthData& data, const QList<PaymentRule>& rules) {
    const PlannedDebtPayments planned(data, rules);
    DebtPlan plan;
    plan.debts = planned.debts();
    {
        // This month's payments are made on what is owed after its interest.
        QList<qint64> owed;
        OrderOutcome scratch{.debts = QList<DebtOutcome>(plan.debts.size())};
        for (const Debt& debt : plan.debts) {
            owed.append(debt.balanceCents);
        }
        addInterest(plan.debts, owed, scratch);
        planned.describeFirstMonth(plan.debts, owed);
    }
    for (const Debt& debt : plan.debts) {
        plan.monthlyTotalCents = satAdd(plan.monthlyTotalCents, debt.paymentCents);
    }
    plan.asPlanned =
        project(DebtOrder::asPlanned, plan.debts, [&](int month, const QList<qint64>& owed) {
            return planned.payments(month, plan.debts, owed);
        });
    for (const DebtOrder order : {DebtOrder::snowball, DebtOrder::avalanche}) {
        OrderOutcome outcome = project(order, plan.debts, [&](int, const QList<qint64>& owed) {
            return sharedOrderPayments(order, plan.debts, owed, plan.monthlyTotalCents);
        });
        (order == DebtOrder::snowball ? plan.snowball : plan.avalanche) = std::move(outcome);
    }
    return plan;
}

}  // namespace engine
