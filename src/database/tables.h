// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimeZone>
#include <stdexcept>

#include "database/records.h"

namespace SQLite {
class Statement;
}

// SQL table names. Column names are declared with the tables' layouts (table_layouts.h).
namespace tables {
inline constexpr auto monthPlans = u"month_plans";
inline constexpr auto paycheckDefinitions = u"paycheck_definitions";
inline constexpr auto payPeriodItems = u"pay_period_items";
inline constexpr auto billDefinitions = u"bill_definitions";
inline constexpr auto paymentRules = u"payment_rules";
inline constexpr auto payouts = u"payouts";
inline constexpr auto miscItems = u"misc_items";
inline constexpr auto appSettings = u"app_settings";
}  // namespace tables

// A result row could not be turned into a record: a NULL in a column that is not nullable.
// (A column missing from the result is SQLite::Exception from SQLiteCpp.)
class RowReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stored date-times read back in the system's zone. A local date-time in Qt keeps only the
// wall-clock reading and a daylight-saving flag, so two instants of an hour that repeats
// without a change of daylight saving (Moscow, 26 October 2014) would read back as one; a
// date-time in the zone itself keeps its offset and so the stored second. Qt consults the
// system's zone rules afresh for every conversion, so the reads of one batch share one of
// these: the zone is looked up once and each distinct stored value converted once. Keep one no
// longer than one job on the worker.
class StoredDates {
public:
    StoredDates();
    QDateTime fromSeconds(qint64 seconds);

private:
    QTimeZone _zone;
    QHash<qint64, QDateTime> _bySeconds;
};

// Reading the current row of a stepped statement into a record. Columns are taken by their SQL
// name; with an alias the result column must be named "<alias>.<column>", i.e. the query selects
// e.g. `"b"."name" AS "b.name"`. Booleans: 0 is false, anything else true. Date-times: whole Unix
// seconds, read in the system's zone, through `dates` when given (rows read one after the other
// share it). Throws RowReadError on a NULL in a column that is not nullable.
MonthPlan readMonthPlan(const SQLite::Statement& row, const QString& alias = {},
                        StoredDates* dates = nullptr);
PaycheckDefinition readPaycheckDefinition(const SQLite::Statement& row, const QString& alias = {},
                                          StoredDates* dates = nullptr);
PayPeriodItem readPayPeriodItem(const SQLite::Statement& row, const QString& alias = {},
                                StoredDates* dates = nullptr);
BillDefinition readBillDefinition(const SQLite::Statement& row, const QString& alias = {},
                                  StoredDates* dates = nullptr);
PaymentRule readPaymentRule(const SQLite::Statement& row, const QString& alias = {},
                            StoredDates* dates = nullptr);
Payout readPayout(const SQLite::Statement& row, const QString& alias = {},
                  StoredDates* dates = nullptr);
MiscItem readMiscItem(const SQLite::Statement& row, const QString& alias = {},
                      StoredDates* dates = nullptr);
AppSetting readAppSetting(const SQLite::Statement& row, const QString& alias = {},
                          StoredDates* dates = nullptr);

// The select list for an aliased read of every column of `table`, in column order:
// `"a"."id" AS "a.id", "a"."year" AS "a.year", ...`. Throws std::invalid_argument for a name
// that is not one of the tables above.
QString aliasedColumns(QStringView table, QStringView alias);
