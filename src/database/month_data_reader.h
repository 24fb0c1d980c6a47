// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SQLiteCpp/Database.h>

#include <QList>
#include <optional>

#include "database/month_data.h"
#include "database/records.h"

// Everything of one month read on the worker's connection, as MonthDao::loadMonthData delivers
// it; throws when no plan has that id.
MonthData selectMonthData(SQLite::Database& db, qint64 monthPlanId);
// The same, brought up to date from the month read before when the worker keeps one on this
// thread (month_read_cache.h); the read that MonthDao::loadMonthData serves.
MonthData readMonthData(SQLite::Database& db, qint64 monthPlanId);

// A paycheck's items in the month's order (bound: the paycheck's id). Each list of the month is
// ordered by its sort order, then by id, so that a list put together row by row comes out the
// same as the whole read.
inline constexpr const char* selectItemsOfPaycheckSql =
    R"(SELECT * FROM "pay_period_items" WHERE "paycheck_id" = ? ORDER BY "sort_order" ASC, "id" ASC;)";

// The plan of that calendar month, or none.
std::optional<MonthPlan> selectMonthPlan(SQLite::Database& db, qint64 year, qint64 month);

// The payment rules of one month in the order the solver applies them (ascending sort order).
QList<PaymentRule> selectPaymentRules(SQLite::Database& db, qint64 monthPlanId);
