#include "engine/balance_calculator.h"

#include "engine/saturating.h"

using namespace Qt::StringLiterals;

namespace engine {

namespace {

// Appends a charge: the balance drops by the amount and the line shows it negated.
void _addCharge(BalanceResult& result, qint64& balance, const QString& label, qint64 amount) {
    balance = satSub(balance, amount);
    result.lines.append(BalanceEntry{label, satNeg(amount), balance});
}

qsizetype _lineCount(const MonthSnapshot& snapshot) {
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
    result.lines.append(BalanceEntry{openingBalanceLabel(), 0, balance});

    for (const PaycheckSnapshot& paycheck : snapshot.paychecks) {
        balance = satAdd(balance, paycheck.amountCents);
        result.lines.append(BalanceEntry{paycheck.label, paycheck.amountCents, balance});
        for (const ItemSnapshot& item : paycheck.items) {
            _addCharge(result, balance, item.label, item.amountCents);
        }
    }
    for (const ItemSnapshot& event : snapshot.importantEvents) {
        _addCharge(result, balance, event.label, event.amountCents);
    }
    for (const BillSnapshot& bill : snapshot.bills) {
        _addCharge(result, balance, bill.label, bill.amountCents);
    }
    result.balanceBeforeNotableCents = balance;

    for (const ItemSnapshot& event : snapshot.notableEvents) {
        _addCharge(result, balance, event.label, event.amountCents);
    }
    result.remainingCents = balance;
    return result;
}

}  // namespace engine
