// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

// The ledger's running balance over a flattened month, in a fixed section order.
namespace engine {

// The row a line belongs to: its table and its id there. Labels may repeat (two "Groceries" in
// two pay periods), so rows find their lines, and lines their dates, by this key alone.
struct LineKey {
    enum class Kind { opening, paycheck, item, payout, bill };
    Kind kind = Kind::opening;
    qint64 id = 0;

    bool operator==(const LineKey&) const = default;
};

inline size_t qHash(const LineKey& key, size_t seed = 0) {
    return qHashMulti(seed, static_cast<int>(key.kind), key.id);
}

// One ledger line: its signed effect on the balance and the balance after it.
struct BalanceEntry {
    QString label;
    qint64 amountCents = 0;
    qint64 balanceCents = 0;
    LineKey key{};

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
    LineKey key{};

    bool operator==(const ItemSnapshot&) const = default;
};

struct BillSnapshot {
    QString label;
    qint64 amountCents = 0;
    LineKey key{};

    bool operator==(const BillSnapshot&) const = default;
};

struct PaycheckSnapshot {
    QString label;
    qint64 amountCents = 0;  // the income
    QList<ItemSnapshot> items;
    LineKey key{};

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
// the notable events. Incomes are positive line amounts, charges negated ones. Each line keeps
// the key of what it was made from; the opening line has the default key.
BalanceResult computeBalance(const MonthSnapshot& snapshot);

}  // namespace engine
