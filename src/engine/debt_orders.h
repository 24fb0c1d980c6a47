// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "engine/debt_plan.h"
#include "engine/month_payments.h"

// The snowball and avalanche orders of one month: the same total as the plan's, first each
// debt's minimum (in the order of debts, while the money lasts), then the rest to one debt after
// another: the smallest balance first, or the highest rate first (ties by the smaller balance).
// A debt paid off leaves its money to the next, so the total stays the same every month.
namespace engine {

// owedCents: what each debt owes after this month's interest, in the order of `debts`. Returns
// each debt's payment, never more than it owes; in all at most totalCents.
MonthPayments sharedOrderPayments(DebtOrder order, const QList<Debt>& debts,
                                  const QList<qint64>& owedCents, qint64 totalCents);

// The bills of the debts in the order `order` pays them off beyond their minimums, by what each
// owes now: what "Use this order" gives the remaining-balance rules. As planned keeps the
// month's order.
QList<qint64> billsInOrder(DebtOrder order, const QList<Debt>& debts);

}  // namespace engine
