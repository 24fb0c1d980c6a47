// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/debt_projection.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "database/rule_order.h"
#include "engine/debt_orders.h"
#include "engine/month_payments.h"
#include "engine/monthly_interest.h"
#include "engine/planned_debt_payments.h"
#include "engine/saturating.h"

namespace engine {

namespace {

qint64 sum(const QList<qint64>& amounts) {
    return std::accumulate(amounts.begin(), amounts.end(), qint64{0}, satAdd);
}

// Adds this month's interest to every balance still owed, counting it against its debt.
// Returns each debt's interest of the month.
QList<qint64> addInterest(const QList<Debt>& debts, QList<qint64>& owed, OrderOutcome& outcome) {
    QList<qint64> added(debts.size(), 0);
    for (qsizetype i = 0; i < debts.size(); ++i) {
        if (owed[i] > 0) {
            const qint64 rate = std::max<qint64>(0, debts[i].rateBasisPoints.value_or(0));
            added[i] = monthlyInterestCents(owed[i], rate);
            owed[i] = satAdd(owed[i], added[i]);
            outcome.debts[i].interestCents = satAdd(outcome.debts[i].interestCents, added[i]);
        }
    }
    return added;
}

bool noneShrank(const QList<qint64>& before, const QList<qint64>& after) {
    return std::equal(before.begin(), before.end(), after.begin(), std::less_equal<>());
}

// The months of one order; `pay(month, owed)` gives each debt's payment of that month. After
// the shown month, payments follow from what is owed alone, so two things end the work early
// with the figures the full 50 years would give:
// - a month that leaves every balance as it found it (nothing comes off, or the payments just
//   meet the interest) is every later month too: the months left repeat it;
// - a month in which no debt shrinks, on payments that larger balances would get too, means
//   the money never covers the interest: no debt is paid off again, and the months left only
//   add interest and take off the same payments, without working out the rules or the order.
template <typename Pay>
OrderOutcome project(DebtOrder order, const QList<Debt>& debts, Pay&& pay) {
    OrderOutcome outcome{.order = order, .debts = QList<DebtOutcome>(debts.size())};
    QList<qint64> owed;
    for (const Debt& debt : debts) {
        owed.append(debt.balanceCents);
    }
    outcome.owedCents.append(sum(owed));
    std::optional<qint64> firstGrowth;
    std::optional<MonthPayments> settled;
    for (int month = 0; month < projectionMonths && outcome.owedCents.last() > 0; ++month) {
        const QList<qint64> before = owed;
        const QList<qint64> interest = addInterest(debts, owed, outcome);
        const MonthPayments payments = settled ? *settled : pay(month, owed);
        for (qsizetype i = 0; i < debts.size(); ++i) {
            if (owed[i] > 0) {
                owed[i] -= std::clamp<qint64>(payments.cents[i], 0, owed[i]);
                if (owed[i] == 0) {
                    outcome.debts[i].paidOffMonth = month;
                }
            }
        }
        const qint64 total = outcome.owedCents.last();
        outcome.owedCents.append(sum(owed));
        if (!firstGrowth && outcome.owedCents.last() >= total) {
            firstGrowth = outcome.owedCents.last() - total;
        }
        if (month == 0) {
            continue;
        }
        if (owed == before) {
            const qint64 left = projectionMonths - month - 1;
            for (qsizetype i = 0; i < debts.size(); ++i) {
                outcome.debts[i].interestCents =
                    satAdd(outcome.debts[i].interestCents, satMul(interest[i], left));
            }
            outcome.owedCents.append(QList<qint64>(left, outcome.owedCents.last()));
            break;
        }
        if (!settled && payments.holdWhileOwedGrows && noneShrank(before, owed)) {
            settled = payments;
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

const std::optional<OrderOutcome>& DebtPlan::asPlannedInOrder(DebtOrder order) const {
    static const std::optional<OrderOutcome> none;
    switch (order) {
        case DebtOrder::snowball:
            return asPlannedInSnowballOrder;
        case DebtOrder::avalanche:
            return asPlannedInAvalancheOrder;
        case DebtOrder::asPlanned:
            break;
    }
    return none;
}

namespace {

OrderOutcome projectAsPlanned(const PlannedDebtPayments& planned, const QList<Debt>& debts) {
    return project(DebtOrder::asPlanned, debts, [&](int month, const QList<qint64>& owed) {
        return planned.payments(month, debts, owed);
    });
}

bool sameOrder(const QList<PaymentRule>& a, const QList<PaymentRule>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const PaymentRule& x, const PaymentRule& y) { return x.id == y.id; });
}

}  // namespace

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
    plan.asPlanned = projectAsPlanned(planned, plan.debts);
    for (const DebtOrder order : {DebtOrder::snowball, DebtOrder::avalanche}) {
        OrderOutcome outcome = project(order, plan.debts, [&](int, const QList<qint64>& owed) {
            return sharedOrderPayments(order, plan.debts, owed, plan.monthlyTotalCents);
        });
        (order == DebtOrder::snowball ? plan.snowball : plan.avalanche) = std::move(outcome);
    }
    plan.rulesCanBeOrdered = std::count_if(rules.begin(), rules.end(), [](const PaymentRule& rule) {
                                 return rule.ruleType == ruleTypeCode(RuleType::remainingBalance);
                             }) >= 2;
    if (plan.rulesCanBeOrdered) {
        for (const DebtOrder order : {DebtOrder::snowball, DebtOrder::avalanche}) {
            const QList<PaymentRule> reordered =
                withRemainingBalanceOrder(rules, billsInOrder(order, plan.debts));
            if (!sameOrder(reordered, rules)) {
                (order == DebtOrder::snowball ? plan.asPlannedInSnowballOrder
                                              : plan.asPlannedInAvalancheOrder) =
                    projectAsPlanned(PlannedDebtPayments(data, reordered), plan.debts);
            }
        }
    }
    return plan;
}

}  // namespace engine
