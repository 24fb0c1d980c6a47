// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/month_totals.h"

#include "engine/saturating.h"

namespace engine {

// Takes a month's spending outside the ledger off a ledger balance, with disabled misc items
// counting for nothing: 100000 less a budget of 20000 and one enabled item of 5000 leaves 75000.
qint64 enabledMiscSpendCents(const QList<MiscItem>& items) {
    qint64 total = 0;
    for (const MiscItem& item : items) {
        if (item.isEnabled) {
            total = satAdd(total, item.amountCents);
        }
    }
    return total;
}

qint64 enabledMiscSpendCents(const MonthData& data) {
    return enabledMiscSpendCents(data.miscItems);
}

qint64 netOfSpending(qint64 ledgerCents, const MonthData& data) {
    return satSub(satSub(ledgerCents, data.plan.eatingOutBudgetCents), enabledMiscSpendCents(data));
}

}  // namespace engine
