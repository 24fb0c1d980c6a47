// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The ledger's date texts and the reading of typed dates.
namespace ledger {

// "Mar 5".
QString formatDayMonth(const QDate& date);
// "MAR 5".
QString formatDate(const QDate& date);
// "3/5": the form a date is edited in.
QString dateEditText(const QDate& date);

// An optional sign and decimal digits, or hexadecimal digits after "0x"; blanks around are
// ignored. None for anything else, and for numbers beyond 64 bits.
std::optional<qint64> parseInteger(const QString& text);

// "day", "month/day" or the shown form with the month's name ("Dec 3", "3 December", in any
// case). A day alone takes the month of the row's current date. The year is the one that puts
// the month nearest the plan's month (`planMonth`, any day of it), so a date typed without a year
// lands in the plan's neighbourhood. None for any other text and for a date the calendar does not
// have: month outside 1 to 12, day 0 or past the month's end ("Jan 45", "Feb 29" in a common
// year).
std::optional<QDate> parseDate(const QString& text, const QDate& current, const QDate& planMonth);

// A day from 1 to 31 of the given month: "day", or the shown form naming that month ("Dec 3"
// in December). None for anything else.
std::optional<qint64> parseDayOfMonth(const QString& text, qint64 month);

// The first day of a plan's month, or an invalid date for a plan out of range.
QDate firstOfMonth(qint64 year, qint64 month);

}  // namespace ledger
