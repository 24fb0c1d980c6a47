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
// case), read against the row's current date: the missing parts come from it, and the numbers
// are not range-checked but counted the calendar way (month 13 is January of the next year, day
// 0 the last day of the month before). None for any other text, and for a date too far off to
// form.
std::optional<QDate> parseDate(const QString& text, const QDate& current);

// A day from 1 to 31 of the given month: "day", or the shown form naming that month ("Dec 3"
// in December). None for anything else.
std::optional<qint64> parseDayOfMonth(const QString& text, qint64 month);

// The first day of a plan's month, or an invalid date for a plan out of range.
QDate firstOfMonth(qint64 year, qint64 month);

}  // namespace ledger
