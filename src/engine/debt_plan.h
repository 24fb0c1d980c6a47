// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <optional>

// What the debt projection finds: when each debt is gone and what it cost, for three orders of
// paying the same money. Months count from the shown month: 0 is the shown month itself.
namespace engine {

// How long a projection runs before it gives up: 50 years.
inline constexpr int projectionMonths = 50 * 12;

enum class DebtOrder {
    asPlanned,  // the month's own payment rules, solved again every month
    snowball,   // beyond each minimum, the smallest balance first
    avalanche,  // beyond each minimum, the highest rate first (ties: the smaller balance)
};

// A bill with an outstanding balance of at least one cent, as the shown month holds it.
struct Debt {
    qint64 billId = 0;
    QString name{};                           // the bill's name as the month shows it
    qint64 balanceCents = 0;                  // what is owed now
    std::optional<qint64> rateBasisPoints{};  // yearly rate; no rate counts as 0 %
    qint64 paymentCents = 0;                  // what this month's plan pays it
    qint64 minimumCents = 0;                  // what its minimum rules give it this month

    bool operator==(const Debt&) const = default;
};

struct DebtOutcome {
    std::optional<int> paidOffMonth{};  // the month it reaches 0; none within 50 years
    qint64 interestCents = 0;           // interest added until then

    bool operator==(const DebtOutcome&) const = default;
};

struct OrderOutcome {
    DebtOrder order = DebtOrder::asPlanned;
    QList<DebtOutcome> debts{};          // one per debt, in the plan's order of debts
    std::optional<int> debtFreeMonth{};  // the month the last debt reaches 0
    qint64 totalInterestCents = 0;
    // When the money does not get there: how much the total owed grew in the first month it
    // grew ("never at this pace: grows $12.40 a month"); none when it only shrinks too slowly.
    std::optional<qint64> growthCents{};
    // Total owed month by month: [0] now, [k + 1] at the end of month k; it ends with the
    // debt-free month, or after 50 years.
    QList<qint64> owedCents{};

    bool operator==(const OrderOutcome&) const = default;
};

struct DebtPlan {
    QList<Debt> debts{};           // in the month's order of bills
    qint64 monthlyTotalCents = 0;  // the money this month's plan puts into debts, every order's
    OrderOutcome asPlanned{};
    OrderOutcome snowball{};
    OrderOutcome avalanche{};
    // "Use this order" puts the month's remaining-balance rules in an order; it needs two of them.
    bool rulesCanBeOrdered = false;
    // What the month's own rules give once their remaining-balance rules are in the snowball or
    // avalanche order: rules of one source still share it evenly, so this is seldom that order's
    // own outcome. None when the rules are in that order already, or cannot be ordered.
    std::optional<OrderOutcome> asPlannedInSnowballOrder{};
    std::optional<OrderOutcome> asPlannedInAvalancheOrder{};

    const OrderOutcome& outcome(DebtOrder order) const;
    // asPlannedInSnowballOrder or asPlannedInAvalancheOrder; none for as planned.
    const std::optional<OrderOutcome>& asPlannedInOrder(DebtOrder order) const;

    bool operator==(const DebtPlan&) const = default;
};

}  // namespace engine
