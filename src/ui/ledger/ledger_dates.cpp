// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/ledger_dates.h"

#include <QStringList>
#include <limits>

#include "ui/common/text/month_names.h"

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

// "Dec 3", "3 Dec", "December 3": a month named on either side of the day, with the day's text.
std::optional<std::pair<qint64, QString>> namedMonthAndDay(const QString& text) {
    // simplified() trims the text and reduces inner blanks to one, so "Dec   3" still splits into
    // two words. "Dec3" is a single word and is not recognised.
    const QStringList words = text.simplified().split(u' ');
    if (words.size() != 2) {
        return std::nullopt;
    }
    // The other word is returned unparsed; the callers run it through parseInteger and check its
    // range.
    if (const auto month = monthNumberOf(words[0])) {
        return std::pair{*month, words[1]};
    }
    if (const auto month = monthNumberOf(words[1])) {
        return std::pair{*month, words[0]};
    }
    return std::nullopt;
}

}  // namespace

QString formatDayMonth(const QDate& date) {
    return shortMonthName(date.month()) + u' ' + QString::number(date.day());
}

QString formatDate(const QDate& date) {
    return formatDayMonth(date).toUpper();
}

QString dateEditText(const QDate& date) {
    return QString::number(date.month()) + u'/' + QString::number(date.day());
}

// Reads optional sign, optional 0x prefix and digits, in that order: "-12" gives -12 and "0x1F"
// gives 31. Anything else, including a value outside qint64, gives none.
std::optional<qint64> parseInteger(const QString& text) {
    QStringView rest = QStringView(text).trimmed();
    bool negative = false;
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        negative = rest.front() == u'-';
        // Blanks were trimmed before the sign was removed, so "- 5" still has one here and fails
        // the digit check.
        rest = rest.sliced(1);
    }
    int base = 10;
    if (rest.startsWith(u"0x"_s, Qt::CaseInsensitive)) {
        base = 16;
        rest = rest.sliced(2);
    }
    if (rest.isEmpty()) {
        return std::nullopt;
    }
    // Digits only: toULongLong alone would also take blanks and a sign here.
    for (const QChar c : rest) {
        // isDigit() also accepts digits of other scripts, hence the extra limit to ASCII.
        const bool digit = base == 10 ? c.isDigit() && c.unicode() < 128
                                      : QStringView(u"0123456789abcdefABCDEF").contains(c);
        if (!digit) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qulonglong magnitude = rest.toULongLong(&ok, base);
    constexpr qulonglong limit = std::numeric_limits<qint64>::max();
    // The negative range reaches one further than the positive: 9223372036854775808 is accepted
    // only with a minus.
    if (!ok || magnitude > limit + (negative ? 1 : 0)) {
        return std::nullopt;
    }
    if (negative) {
        // That one magnitude does not fit a positive qint64, so the minimum is returned directly
        // instead of by negation.
        return magnitude == limit + 1 ? std::numeric_limits<qint64>::min()
                                      : -static_cast<qint64>(magnitude);
    }
    return static_cast<qint64>(magnitude);
}

// Accepts a named month with a day, "month/day", or a bare day, then picks the year from the
// plan's month. Both reference dates must be valid, as each may supply a part.
std::optional<QDate> parseDate(const QString& text, const QDate& current, const QDate& planMonth) {
    if (!current.isValid() || !planMonth.isValid()) {
        return std::nullopt;
    }
    const QStringList pieces = text.split(u'/');
    if (pieces.size() > 2) {
        return std::nullopt;
    }
    // A bare day falls in the month of the row's own date, which need not be the plan's: "7" on a
    // row dated Feb 3 means Feb 7 even in a January plan.
    std::optional<qint64> month = current.month();
    std::optional<qint64> day;
    // The named form goes first because "Jan 5" has no slash and would otherwise be read as a bare
    // day and refused.
    if (const auto named = namedMonthAndDay(text)) {
        month = named->first;
        day = parseInteger(named->second);
    } else if (pieces.size() == 2) {
        month = parseInteger(pieces[0]);
        day = parseInteger(pieces[1]);
    } else {
        day = parseInteger(pieces[0]);
    }
    if (!month || !day || *month < 1 || *month > 12) {
        return std::nullopt;
    }
    // The year that puts the month nearest the plan's: January typed in a December plan is the
    // next January, December in a January plan the one before. Half a year away stays in the
    // plan's year.
    const qint64 monthsAfterPlan = *month - planMonth.month();
    // In a plan for January 2025, July is 6 months after and stays in 2025, while August is 7
    // after and becomes August 2024.
    int year = planMonth.year();
    if (monthsAfterPlan > 6) {
        --year;
    } else if (monthsAfterPlan < -6) {
        ++year;
    }
    const QDate first(year, static_cast<int>(*month), 1);
    // The length is that of the month in the chosen year, so "2/29" needs a leap year. Without
    // this bound addDays would run on into the next month.
    if (*day < 1 || *day > first.daysInMonth()) {
        return std::nullopt;
    }
    const QDate date = first.addDays(*day - 1);
    // The date is stored as the start of its day, and a time zone change that skips a whole day
    // leaves that day without one.
    if (!date.startOfDay().isValid()) {
        return std::nullopt;
    }
    return date;
}

// Reads a bare day or a day with a named month, which must be the given one. Only 1 to 31 is
// checked, not the month's length: 31 passes for April.
std::optional<qint64> parseDayOfMonth(const QString& text, qint64 month) {
    std::optional<qint64> day;
    if (const auto named = namedMonthAndDay(text)) {
        if (named->first != month) {
            return std::nullopt;
        }
        day = parseInteger(named->second);
    } else {
        day = parseInteger(text);
    }
    if (!day || *day < 1 || *day > 31) {
        return std::nullopt;
    }
    return day;
}

QDate firstOfMonth(qint64 year, qint64 month) {
    // The year is checked before it is narrowed to int, where 4294969321 would otherwise wrap
    // round to 2025. Anything out of range gives an invalid date.
    if (year < std::numeric_limits<int>::min() || year > std::numeric_limits<int>::max() ||
        month < 1 || month > 12) {
        return {};
    }
    return QDate(static_cast<int>(year), static_cast<int>(month), 1);
}

}  // namespace ledger
