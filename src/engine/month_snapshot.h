// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/month_data.h"
#include "engine/balance_calculator.h"
#include "engine/ordered_map.h"

namespace engine::detail {

// Flattens the month for the balance calculator. A bill's charge is its amount in force;
// outside bills are left out.
MonthSnapshot buildSnapshot(const MonthData& data, const OrderedMap<qint64, qint64>& payments);

}  // namespace engine::detail
