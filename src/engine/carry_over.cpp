// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/carry_over.h"

#include <algorithm>

#include "engine/month_totals.h"
#include "engine/saturating.h"

namespace engine {

CarryOver carryOver(const ComputedMonth& month) {
    CarryOver result;
    result.netBalanceCents = netOfSpending(month.balance.remainingCents, month.data);
    for (const PaycheckWithItems& paycheck : month.data.paychecks) {
        result.hasItems = result.hasItems || !paycheck.items.isEmpty();
    }
    for (const BillDefinition& bill : month.data.bills) {
        // A bill with no outstanding balance counts as 0 and is skipped below.
        const qint64 outstanding = bill.outstandingBalanceCents.value_or(0);
        // Outside bills are no charge of the ledger; a charge below zero raises no debt.
        if (bill.isOutside || outstanding <= 0) {
            continue;
        }
        const qint64 payment =
            std::max<qint64>(billAmountInForce(bill, month.solverResult.payments), 0);
        const qint64 lowered = std::max<qint64>(satSub(outstanding, payment), 0);
        // A bill paid off keeps an entry of 0, while a skipped bill has none.
        result.loweredBalances.insert(bill.id, lowered);
        // The plain subtraction cannot overflow, as lowered lies between 0 and outstanding. With
        // 5000 owed and a payment of 8000, lowered is 0 and the reduction grows by 5000.
        result.debtReductionCents = satAdd(result.debtReductionCents, outstanding - lowered);
    }
    return result;
}

}  // namespace engine
