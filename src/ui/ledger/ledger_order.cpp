// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/ledger_order.h"

namespace ledger {

QList<BillDefinition> ledgerBills(const QList<BillDefinition>& bills) {
    // The order is worked out on references and each shown bill is copied once, in its place,
    // instead of moving whole records about during the sort.
    QList<const BillDefinition*> order;
    for (const BillDefinition& bill : bills) {
        if (!bill.isOutside) {
            order.append(&bill);
        }
    }
    std::ranges::stable_sort(order, {}, [](const BillDefinition* bill) {
        return bill->dueDayOverride.value_or(bill->dueDay);
    });
    QList<BillDefinition> shown;
    shown.reserve(order.size());
    for (const BillDefinition* bill : order) {
        shown.append(*bill);
    }
    return shown;
}

qint64 billAmountInForce(const BillDefinition& bill, const qint64* computedPayment) {
    if (bill.amountOverrideCents) {
        return *bill.amountOverrideCents;
    }
    return computedPayment != nullptr ? *computedPayment : bill.defaultAmountCents;
}

}  // namespace ledger
