// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SQLiteCpp/Database.h>

#include <QDate>
#include <optional>

// One month as a household keeps it: 3 paychecks of 8 items, 15 bills, 4 payment rules,
// 6 payouts (3 in each section) and 5 misc items, starting on `first`. Returns the plan's id.
qint64 writeHouseholdMonth(SQLite::Database& db, QDate first, std::optional<qint64> clonedFrom);
