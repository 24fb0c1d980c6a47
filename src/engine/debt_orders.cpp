// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/debt_orders.h"

#include <QSet>
#include <algorithm>
#include <numeric>

namespace engine {

namespace {

qint64 rateOf(const Debt& debt) {
    return std::max<qint64>(0, debt.rateBasisPoints.value_or(0));
}

// Debt places in the order the money beyond the minimums goes to them; stable, so equal
// debts keep the month's order.
QList<qsizetype> extraOrder(DebtOrder order, const QList<Debt>& debts,
                            const QList<qint64>& owedCents) {
    QList<qsizetype> places(debts.size());
    std::iota(places.begin(), places.end(), 0);
    std::stable_sort(places.begin(), places.end(), [&](qsizetype a, qsizetype b) {
        if (order == DebtOrder::avalanche && rateOf(debts[a]) != rateOf(debts[b])) {
            return rateOf(debts[a]) > rateOf(debts[b]);
        }
        return owedCents[a] < owedCents[b];
    });
    return places;
}

}  // namespace

QList<qint64> billsInOrder(DebtOrder order, const QList<Debt>& debts) {
    QList<qint64> owed;
    for (const Debt& debt : debts) {
        owed.append(debt.balanceCents);
    }
    QList<qint64> bills;
    if (order == DebtOrder::asPlanned) {
        for (const Debt& debt : debts) {
            bills.append(debt.billId);
        }
        return bills;
    }
    for (const qsizetype i : extraOrder(order, debts, owed)) {
        bills.append(debts[i].billId);
    }
    return bills;
}

MonthPayments sharedOrderPayments(DebtOrder order, const QList<Debt>& debts,
                                  const QList<qint64>& owedCents, qint64 totalCents) {
    QList<qint64> payments(debts.size(), 0);
    qint64 money = std::max<qint64>(0, totalCents);
    for (qsizetype i = 0; i < debts.size(); ++i) {
        const qint64 minimum = std::max<qint64>(0, debts[i].minimumCents);
        payments[i] = std::min({minimum, owedCents[i], money});
        money -= payments[i];
    }
    const bool extraLeft = money > 0;
    for (const qsizetype i : extraOrder(order, debts, owedCents)) {
        if (money == 0) {
            break;
        }
        const qint64 extra = std::min(money, owedCents[i] - payments[i]);
        payments[i] += extra;
        money -= extra;
    }
    // Larger balances get the same payments when none took all its debt owed and the money
    // beyond the minimums has no choice to make that the balances decide.
    qsizetype owing = 0;
    bool anyPaidInFull = false;
    QSet<qint64> rates;
    for (qsizetype i = 0; i < debts.size(); ++i) {
        if (owedCents[i] > 0) {
            ++owing;
            anyPaidInFull = anyPaidInFull || payments[i] == owedCents[i];
            rates.insert(rateOf(debts[i]));
        }
    }
    const bool ratesDecide = order == DebtOrder::avalanche && rates.size() == owing;
    return {.cents = payments,
            .holdWhileOwedGrows = !anyPaidInFull && (!extraLeft || owing <= 1 || ratesDecide)};
}

}  // namespace engine
