// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SQLiteCpp/Database.h>

#include <QList>
#include <optional>

#include "database/month_data.h"
#include "database/records.h"

// Everything of one month read on the worker's connection, as MonthDao::loadMonthData delivers
// it (which it serves); throws when no plan has that id.
MonthData selectMonthData(SQLite::Database& db, qint64 monthPlanId);

// The plan of that calendar month, or none.
std::optional<MonthPlan> selectMonthPlan(SQLite::Database& db, qint64 year, qint64 month);

// The payment rules of one month in the order the solver applies them (ascending sort order).
QList<PaymentRule> selectPaymentRules(SQLite::Database& db, qint64 monthPlanId);
