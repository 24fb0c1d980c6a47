// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/ledger_dates.h"

#include <gtest/gtest.h>

#include <optional>

#include "ui/ledger/ledger_cells.h"

using namespace Qt::StringLiterals;

namespace {

// A typed date is read against the row's stored date and the plan's month: the year is the one
// nearest the plan, and a date the calendar does not have is refused.
TEST(TypedDates, LandNearThePlansMonthOrAreRefused) {
    // The row's date matters when a day is typed alone: "4" on a row of Feb 3 gives Feb 4, even
    // though the plan is for January. With a month typed, the plan decides the year. From a plan
    // of March 2026, Sep 1 is six months away in either direction and stays in 2026, while Oct 1
    // is seven months after but five months before, so it becomes 2025.
    const struct {
        const char* name;
        QDate row;
        QDate plan;
        QString typed;
        std::optional<QDate> stored;  // none: refused
    } cases[] = {
        {"Jan 2 on a row of Dec 20 is next January", QDate(2026, 12, 20), QDate(2026, 12, 1),
         u"Jan 2"_s, QDate(2027, 1, 2)},
        {"1/2 the same way", QDate(2026, 12, 20), QDate(2026, 12, 1), u"1/2"_s, QDate(2027, 1, 2)},
        {"Dec 30 in January is the December before", QDate(2027, 1, 5), QDate(2027, 1, 1),
         u"Dec 30"_s, QDate(2026, 12, 30)},
        {"Feb 3 in January is a date after the month", QDate(2027, 1, 15), QDate(2027, 1, 1),
         u"Feb 3"_s, QDate(2027, 2, 3)},
        {"a day alone keeps the row's month", QDate(2027, 1, 15), QDate(2027, 1, 1), u"20"_s,
         QDate(2027, 1, 20)},
        {"a day alone on a row dated after the month", QDate(2027, 2, 3), QDate(2027, 1, 1), u"4"_s,
         QDate(2027, 2, 4)},
        {"a day alone on a row dated last year", QDate(2026, 12, 31), QDate(2027, 1, 1), u"29"_s,
         QDate(2026, 12, 29)},
        {"the row's year does not matter", QDate(2030, 6, 1), QDate(2026, 3, 1), u"Mar 5"_s,
         QDate(2026, 3, 5)},
        {"half a year after stays in the plan's year", QDate(2026, 3, 1), QDate(2026, 3, 1),
         u"Sep 1"_s, QDate(2026, 9, 1)},
        {"seven months after is last year", QDate(2026, 3, 1), QDate(2026, 3, 1), u"Oct 1"_s,
         QDate(2025, 10, 1)},
        {"Feb 29 in a leap year", QDate(2028, 2, 1), QDate(2028, 2, 1), u"Feb 29"_s,
         QDate(2028, 2, 29)},
        {"Feb 29 in a common year", QDate(2027, 2, 1), QDate(2027, 2, 1), u"Feb 29"_s,
         std::nullopt},
        {"Jan 45", QDate(2027, 1, 15), QDate(2027, 1, 1), u"Jan 45"_s, std::nullopt},
        {"Apr 31", QDate(2027, 4, 15), QDate(2027, 4, 1), u"4/31"_s, std::nullopt},
        {"day 0", QDate(2027, 1, 15), QDate(2027, 1, 1), u"Jan 0"_s, std::nullopt},
        {"a negative day", QDate(2027, 1, 15), QDate(2027, 1, 1), u"-3"_s, std::nullopt},
        {"month 13", QDate(2027, 1, 15), QDate(2027, 1, 1), u"13/1"_s, std::nullopt},
        {"month 0", QDate(2027, 1, 15), QDate(2027, 1, 1), u"0/1"_s, std::nullopt},
        {"an unknown month name", QDate(2027, 1, 15), QDate(2027, 1, 1), u"Jum 3"_s, std::nullopt},
        {"no plan month", QDate(2027, 1, 15), QDate(), u"5"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are optionals, so a refusal matches only an empty result: an invalid QDate
        // handed back inside the optional would fail the case.
        EXPECT_EQ(ledger::parseDate(c.typed, c.row, c.plan), c.stored);
    }
}

// A date outside the plan's month says where it counts: the month's first or last day.
TEST(TypedDates, ADateOutsideTheMonthSaysWhereItCounts) {
    // The plan's month is given by its first day, as in the cases of the test above.
    const QDate january(2027, 1, 1);
    // The first and the last day of the month are the edges, and both belong to it, so they expect
    // no note. An expected QString() matches a null or an empty result, since Qt compares the two
    // as equal.
    const struct {
        QDate date;
        QString note;
    } cases[] = {
        {QDate(2027, 2, 3), u"Feb 3 \u2014 after this month; counted on Jan 31"_s},
        {QDate(2026, 12, 30), u"Dec 30 \u2014 before this month; counted on Jan 1"_s},
        {QDate(2027, 1, 1), QString()},
        {QDate(2027, 1, 31), QString()},
    };
    // The rows have no name here, so a failure prints the date instead. EXPECT lets the remaining
    // dates run after one has failed.
    for (const auto& c : cases) {
        EXPECT_EQ(ledger::outsideMonthNote({c.date, january}), c.note)
            << c.date.toString().toStdString();
    }
}

}  // namespace
