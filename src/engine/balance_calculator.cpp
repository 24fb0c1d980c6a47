// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/balance_calculator.h"

#include "engine/saturating.h"

using namespace Qt::StringLiterals;

namespace engine {

namespace {

// Appends a charge: the balance drops by the amount and the line shows it negated.
template <typename Charge>
void _addCharge(BalanceResult& result, qint64& balance, const Charge& charge) {
    // The balance is the caller's running total, held by reference, and must drop before the entry
    // is built, since the entry stores the balance after the charge: from 10000, a charge of 2500
    // gives a line of -2500 with balance 7500.
    balance = satSub(balance, charge.amountCents);
    result.lines.append(
        BalanceEntry{charge.label, satNeg(charge.amountCents), balance, charge.key});
}

// Counts the lines computeBalance appends, so a section added there needs its size added here too.
qsizetype _lineCount(const MonthSnapshot& snapshot) {
    // The 1 stands for the opening line.
    qsizetype count =
        1 + snapshot.importantEvents.size() + snapshot.bills.size() + snapshot.notableEvents.size();
    for (const PaycheckSnapshot& paycheck : snapshot.paychecks) {
        count += 1 + paycheck.items.size();
    }
    return count;
}

}  // namespace

QString openingBalanceLabel() {
    return u"Opening Balance"_s;
}

BalanceResult computeBalance(const MonthSnapshot& snapshot) {
    BalanceResult result;
    result.lines.reserve(_lineCount(snapshot));

    qint64 balance = snapshot.openingBalanceCents;
    // The amount is 0 because the opening sum sits in the balance, from which reorderByDate
    // rebuilds its running total.
    result.lines.append(BalanceEntry{openingBalanceLabel(), 0, balance});

    for (const PaycheckSnapshot& paycheck : snapshot.paychecks) {
        balance = satAdd(balance, paycheck.amountCents);
        result.lines.append(
            BalanceEntry{paycheck.label, paycheck.amountCents, balance, paycheck.key});
        for (const ItemSnapshot& item : paycheck.items) {
            _addCharge(result, balance, item);
        }
    }
    for (const ItemSnapshot& event : snapshot.importantEvents) {
        _addCharge(result, balance, event);
    }
    for (const BillSnapshot& bill : snapshot.bills) {
        _addCharge(result, balance, bill);
    }
    // Must be read after the bills and before the notable events; without notable events it equals
    // remainingCents.
    result.balanceBeforeNotableCents = balance;

    for (const ItemSnapshot& event : snapshot.notableEvents) {
        _addCharge(result, balance, event);
    }
    result.remainingCents = balance;
    return result;
}

}  // namespace engine
