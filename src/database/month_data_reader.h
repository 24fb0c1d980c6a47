#pragma once

#include <SQLiteCpp/Database.h>

#include "database/month_data.h"

// Everything of one month read on the worker's connection, as MonthDao::loadMonthData delivers
// it (which it serves); throws when no plan has that id.
MonthData selectMonthData(SQLite::Database& db, qint64 monthPlanId);
