// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "database/records.h"
#include "engine/debt_plan.h"

// The words of the debt plan: months by name, when an order is debt-free, and how the orders
// differ. Months count from the shown month (`plan`), 0 being that month.
namespace debt_text {

// "as planned", "snowball", "avalanche".
QString orderName(engine::DebtOrder order);

// "Apr 2029".
QString monthText(const MonthPlan& plan, int month);

// "Apr 2029", "never at this pace: grows $12.40 a month", "never at this pace: nothing comes
// off" or "not within 50 years".
QString debtFreeText(const engine::OrderOutcome& outcome, const MonthPlan& plan);

// The interest of a debt or an order: "$46.60" once paid off, "no total" for one never paid off,
// whose fifty years of interest are no figure to plan by.
QString interestText(std::optional<int> paidOffMonth, qint64 interestCents);

// The top bar's words: "debt-free in Apr 2029 as planned", "never debt-free at this pace: grows
// $12.40 a month"; empty without debts.
QString plannedSummary(const engine::DebtPlan& debts, const MonthPlan& plan);

// How `other` compares with the plan: "avalanche: 3 months sooner, $412.18 less interest",
// "snowball: the same month, $2.10 more interest".
QString differenceText(const engine::OrderOutcome& other, const engine::OrderOutcome& planned,
                       const MonthPlan& plan);

// What "Use this order" does for `order`: it puts the month's remaining-balance rules in that
// order, where they still share their source evenly, so it says what the month's rules give
// then ("Using it, the month's rules give: debt-free in Sep 2026, $0.00 interest."), and when
// that is not the order's own outcome, why. Also when there is nothing to order.
QString useOrderText(const engine::DebtPlan& debts, engine::DebtOrder order, const MonthPlan& plan);

// The chart's words: "Total owed month by month. Debt-free as planned Apr 2029, snowball ...".
QString chartText(const engine::DebtPlan& debts, const MonthPlan& plan);

}  // namespace debt_text
