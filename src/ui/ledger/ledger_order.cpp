#include "ui/ledger/ledger_order.h"

namespace ledger {

QList<BillDefinition> ledgerBills(const QList<BillDefinition>& bills) {
    QList<BillDefinition> shown;
    shown.reserve(bills.size());
    for (const BillDefinition& bill : bills) {
        if (!bill.isOutside) {
            shown.append(bill);
        }
    }
    std::stable_sort(
        shown.begin(), shown.end(), [](const BillDefinition& a, const BillDefinition& b) {
            return a.dueDayOverride.value_or(a.dueDay) < b.dueDayOverride.value_or(b.dueDay);
        });
    return shown;
}

qint64 billAmountInForce(const BillDefinition& bill, const qint64* computedPayment) {
    if (bill.amountOverrideCents) {
        return *bill.amountOverrideCents;
    }
    return computedPayment != nullptr ? *computedPayment : bill.defaultAmountCents;
}

}  // namespace ledger
