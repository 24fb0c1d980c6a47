// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "database/month_data.h"
#include "database/records.h"
#include "engine/debt_plan.h"

// When each debt is gone, month after month from the shown one: every bill owing at least a
// cent gets its month's interest (rate / 12 on the balance, half a cent away from zero), then
// its month's payment comes off, never below 0. Three orders pay the same money: as planned,
// snowball and avalanche (debt_orders.h). It stops when every debt is paid or after 50 years.
namespace engine {

// rules: all payment rules of the month in the order the solver applies them.
DebtPlan projectDebts(const MonthData& data, const QList<PaymentRule>& rules);

}  // namespace engine
