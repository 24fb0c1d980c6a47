#pragma once

#include <QList>
#include <QString>

// The ledger's running balance over a flattened month, in a fixed section order.
namespace engine {

// One ledger line: its signed effect on the balance and the balance after it.
struct BalanceEntry {
    QString label;
    qint64 amountCents = 0;
    qint64 balanceCents = 0;

    bool operator==(const BalanceEntry&) const = default;
};

struct BalanceResult {
    QList<BalanceEntry> lines;  // the opening line first
    qint64 remainingCents = 0;
    qint64 balanceBeforeNotableCents = 0;

    bool operator==(const BalanceResult&) const = default;
};

// A charge of a pay period, an important or notable event.
struct ItemSnapshot {
    QString label;
    qint64 amountCents = 0;

    bool operator==(const ItemSnapshot&) const = default;
};

struct BillSnapshot {
    QString label;
    qint64 amountCents = 0;

    bool operator==(const BillSnapshot&) const = default;
};

struct PaycheckSnapshot {
    QString label;
    qint64 amountCents = 0;  // the income
    QList<ItemSnapshot> items;

    bool operator==(const PaycheckSnapshot&) const = default;
};

struct MonthSnapshot {
    qint64 openingBalanceCents = 0;
    QList<PaycheckSnapshot> paychecks;
    QList<ItemSnapshot> importantEvents;
    QList<BillSnapshot> bills;
    QList<ItemSnapshot> notableEvents;

    bool operator==(const MonthSnapshot&) const = default;
};

// Label of the first line of every result: "Opening Balance".
QString openingBalanceLabel();

// Opening line, then each paycheck followed by its items, the important events, the bills and
// the notable events. Incomes are positive line amounts, charges negated ones.
BalanceResult computeBalance(const MonthSnapshot& snapshot);

}  // namespace engine
