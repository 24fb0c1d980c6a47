// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/month_path.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/month_assembler.h"
#include "engine/month_totals.h"
#include "engine_test_util.h"

using namespace Qt::StringLiterals;
using engine_test::localDay;

namespace {

// A positive amount is money spent and lowers the balance; the paid flag and comment keep their
// defaults.
PayPeriodItem item(qint64 id, const QString& description, qint64 amount, const QDateTime& date) {
    return PayPeriodItem{.id = id, .description = description, .amountCents = amount, .date = date};
}

// The sequence doubles as id and sort order, so paychecks of one month need different sequences. A
// positive amount raises the balance, while the items lower it.
PaycheckWithItems paycheck(qint64 sequence, const QDateTime& date, qint64 amount,
                           QList<PayPeriodItem> items = {}) {
    return PaycheckWithItems{PaycheckDefinition{.id = sequence,
                                                .sequence = sequence,
                                                .date = date,
                                                .amountCents = amount,
                                                .sortOrder = sequence},
                             std::move(items)};
}

// Takes a day of the month, from which the assembler works out the date within the plan's month.
BillDefinition bill(qint64 id, const QString& name, qint64 dueDay, qint64 amount) {
    return BillDefinition{.id = id, .name = name, .dueDay = dueDay, .defaultAmountCents = amount};
}

// A month with nothing but its plan; the eating-out budget and the lists keep their defaults until
// a case fills them.
MonthData month(int year, int monthNumber, qint64 opening, qint64 buffer) {
    MonthData data;
    data.plan = MonthPlan{.id = 1,
                          .year = year,
                          .month = monthNumber,
                          .openingBalanceCents = opening,
                          .bufferAmountCents = buffer};
    return data;
}

// Both ends are included, so dayRange(5, 7) is 5, 6, 7. A first day after the last gives an empty
// list.
QList<int> dayRange(int first, int last) {
    QList<int> days;
    for (int day = first; day <= last; ++day) {
        days.append(day);
    }
    return days;
}

struct PathCase {
    const char* name;
    // Builds the month; called under the zone in force, since dates depend on it.
    std::function<MonthData()> build;
    qint64 lowestCents;
    // Counted from 1, as are the days in the lists below; the first day wins when several share
    // the lowest balance.
    int lowestDay;
    QList<int> daysUnderBuffer;
    QList<int> daysUnderZero;
    // Some end-of-day balances worth pinning: (day, balance).
    QList<std::pair<int, qint64>> dayEnds;
};

// Test names and failures say which case it is.
void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

// Every month here is April 2025, as the test expects 30 days. The empty month shows that a
// balance of exactly 0 is under the buffer of 30000 but not under zero.
const PathCase pathCases[] = {
    {"an empty month",
     [] { return month(2025, 4, 0, 30000); },
     0,
     1,
     dayRange(1, 30),
     {},
     {{1, 0}, {30, 0}}},
    {"only an opening balance",
     [] { return month(2025, 4, 50000, 30000); },
     50000,
     1,
     {},
     {},
     {{1, 50000}, {30, 50000}}},
    {"a dip under the buffer inside one pay period that recovers",
     [] {
         // The 1st ends at 40000 + 200000 = 240000. Rent leaves 90000 on the 3rd and the repair
         // 20000 on the 12th, below the buffer of 30000 until the second paycheck lifts it to
         // 120000 on the 15th.
         MonthData data = month(2025, 4, 40000, 30000);
         data.paychecks = {paycheck(1, localDay(2025, 4, 1), 200000,
                                    {item(1, u"Rent"_s, 150000, localDay(2025, 4, 3)),
                                     item(2, u"Car repair"_s, 70000, localDay(2025, 4, 12))}),
                           paycheck(2, localDay(2025, 4, 15), 100000)};
         return data;
     },
     20000,
     12,
     {12, 13, 14},
     {},
     {{2, 240000}, {11, 90000}, {14, 20000}, {15, 120000}}},
    {"ties for the lowest: the first day wins",
     [] {
         // Shoes bring 10000 down to 0 on the 5th, the paycheck lifts it to 5000 on the 8th, and
         // books bring it back to 0 on the 20th. Both stretches at 0 are under the buffer of 1000,
         // and neither is under zero.
         MonthData data = month(2025, 4, 10000, 1000);
         data.paychecks = {paycheck(1, localDay(2025, 4, 8), 5000,
                                    {item(1, u"Shoes"_s, 10000, localDay(2025, 4, 5)),
                                     item(2, u"Books"_s, 5000, localDay(2025, 4, 20))})};
         return data;
     },
     0,
     5,
     dayRange(5, 7) + dayRange(20, 30),
     {},
     {{4, 10000}, {8, 5000}, {30, 0}}},
    {"negative all month",
     [] {
         // Already below zero before the bill, so both lists hold the whole month, while the
         // lowest point waits for the 10th.
         MonthData data = month(2025, 4, -5000, 30000);
         data.bills = {bill(1, u"Phone"_s, 10, 5000)};
         return data;
     },
     -10000,
     10,
     dayRange(1, 30),
     dayRange(1, 30),
     {{9, -5000}, {10, -10000}}},
    {"lines dated outside the month show at its edges",
     [] {
         // The March item counts on the 1st: 10000 - 2000 = 8000. The paycheck makes it 9000 on
         // the 10th, and both May lines fall on the 30th: 9000 - 3000 - 4000 = 2000.
         MonthData data = month(2025, 4, 10000, 5000);
         data.paychecks = {paycheck(1, localDay(2025, 4, 10), 1000,
                                    {item(1, u"Early"_s, 2000, localDay(2025, 3, 28)),
                                     item(2, u"Late"_s, 3000, localDay(2025, 5, 3))})};
         // Day 31 of April is May 1.
         data.bills = {bill(1, u"Insurance"_s, 31, 4000)};
         return data;
     },
     2000,
     30,
     {30},
     {},
     {{1, 8000}, {10, 9000}, {29, 9000}, {30, 2000}}},
};

class MonthPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(MonthPathTest, LowestPointAndDaysUnderTheBufferAndZero) {
    const PathCase& c = GetParam();
    for (const engine_test::ZoneCase& zone : engine_test::testZones) {
        SCOPED_TRACE(zone.zone);
        // Must come before build(), because localDay reads the zone in force. Dates made under
        // another zone could land on a neighbouring day.
        TimeZoneGuard guard(zone.zone);
        const engine::MonthPath path = engine::assembleMonth(c.build(), {}).path;
        EXPECT_EQ(path.lowestCents, c.lowestCents);
        EXPECT_EQ(path.lowestDay, c.lowestDay);
        EXPECT_EQ(path.daysUnderBuffer, c.daysUnderBuffer);
        EXPECT_EQ(path.daysUnderZero, c.daysUnderZero);
        // Stops the test before the indexing below if the path has the wrong number of days.
        ASSERT_EQ(path.dayEndCents.size(), 30);
        for (const auto& [day, balance] : c.dayEnds) {
            // Days count from 1 and the list from 0.
            EXPECT_EQ(path.dayEndCents[day - 1], balance) << "day " << day;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Months, MonthPathTest, testing::ValuesIn(pathCases));

// A positive amount is spending. No date means the amount belongs to no particular day.
MiscItem misc(qint64 id, qint64 amount, std::optional<QDateTime> date, bool enabled = true) {
    return MiscItem{.id = id, .amountCents = amount, .date = date, .isEnabled = enabled};
}

// Spending that is no ledger line (the eating-out budget, misc items) counts in the path as it
// does in the net balance: without a day from the 1st, dated misc on its day. So the last day
// ends at the net balance, the lowest point is never above it, and a buffer chip saying LOW
// always has days under the buffer beside it.
TEST(MonthPath, CountsWhatTheNetBalanceCounts) {
    const struct {
        const char* name;
        std::function<MonthData()> build;
        qint64 lowestCents;
        int lowestDay;
        QList<int> daysUnderBuffer;
        QList<std::pair<int, qint64>> dayEnds;
    } cases[] = {
        {"no spending",
         [] {
             // The baseline: without spending the net balance is simply the ledger's end, 150000.
             MonthData data = month(2025, 4, 100000, 30000);
             data.paychecks = {paycheck(1, localDay(2025, 4, 15), 50000)};
             return data;
         },
         100000,
         1,
         {},
         {{14, 100000}, {15, 150000}}},
        {"eating out only: taken off from the 1st",
         [] {
             // No ledger line changes, yet 100000 - 80000 = 20000 holds from the 1st, so the whole
             // month is under the buffer of 30000.
             MonthData data = month(2025, 4, 100000, 30000);
             data.plan.eatingOutBudgetCents = 80000;
             return data;
         },
         20000,
         1,
         dayRange(1, 30),
         {{1, 20000}, {30, 20000}}},
        {"undated and dated misc, disabled ones and dates outside the month",
         [] {
             // The 1st takes the budget, the undated item and the March one: 100000 - 3000 - 5000
             // - 2000 = 90000. The 10th takes 20000 and, despite its late hour, 400, leaving
             // 69600. The May item falls on the 30th and leaves 68600. The disabled 99999 never
             // counts.
             MonthData data = month(2025, 4, 100000, 10000);
             data.plan.eatingOutBudgetCents = 3000;
             data.miscItems = {misc(1, 5000, std::nullopt),
                               misc(2, 20000, localDay(2025, 4, 10)),
                               misc(3, 99999, localDay(2025, 4, 20), false),
                               misc(4, 1000, localDay(2025, 5, 3)),
                               misc(5, 2000, localDay(2025, 3, 28)),
                               misc(6, 400, localDay(2025, 4, 10, 23))};
             return data;
         },
         68600,
         30,
         {},
         {{1, 90000}, {9, 90000}, {10, 69600}, {29, 69600}, {30, 68600}}},
        {"a dip under the buffer caused only by misc",
         [] {
             // The ledger alone never drops below 50000. The misc item takes it to 20000 on the
             // 5th, and the paycheck ends the dip on the 10th at 60000.
             MonthData data = month(2025, 4, 50000, 30000);
             data.paychecks = {paycheck(1, localDay(2025, 4, 10), 40000)};
             data.miscItems = {misc(1, 30000, localDay(2025, 4, 5))};
             return data;
         },
         20000,
         5,
         dayRange(5, 9),
         {{4, 50000}, {5, 20000}, {10, 60000}, {30, 60000}}},
        {"misc on the last day takes the month under the buffer",
         [] {
             // A drop on the last day must still enter the lowest point and the list: 40000 -
             // 15000 = 25000, under 30000.
             MonthData data = month(2025, 4, 40000, 30000);
             data.miscItems = {misc(1, 15000, localDay(2025, 4, 30))};
             return data;
         },
         25000,
         30,
         {30},
         {{29, 40000}, {30, 25000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const engine_test::ZoneCase& zone : engine_test::testZones) {
            SCOPED_TRACE(zone.zone);
            TimeZoneGuard guard(zone.zone);
            // Kept in a variable because netOfSpending needs the same month that was assembled.
            const MonthData data = c.build();
            const engine::ComputedMonth computed = engine::assembleMonth(data, {});
            const engine::MonthPath& path = computed.path;
            ASSERT_EQ(path.dayEndCents.size(), 30);
            for (const auto& [day, balance] : c.dayEnds) {
                EXPECT_EQ(path.dayEndCents[day - 1], balance) << "day " << day;
            }
            EXPECT_EQ(path.lowestCents, c.lowestCents);
            EXPECT_EQ(path.lowestDay, c.lowestDay);
            EXPECT_EQ(path.daysUnderBuffer, c.daysUnderBuffer);

            // The ledger's end less the spending that has no line in it, found without the path
            // and so a separate check on its last day.
            const qint64 net = engine::netOfSpending(computed.balance.remainingCents, data);
            EXPECT_EQ(path.dayEndCents.last(), net);
            EXPECT_LE(path.lowestCents, net);
            const bool chipLow = net < data.plan.bufferAmountCents;
            // Checked both ways: a LOW chip needs the 30th in the list, and a chip that is not LOW
            // needs it absent. Both sides must treat a balance equal to the buffer alike.
            EXPECT_EQ(chipLow, path.daysUnderBuffer.contains(30));
            if (chipLow) {
                EXPECT_LT(path.lowestCents, data.plan.bufferAmountCents);
            }
        }
    }
}

TEST(MonthPath, ADayWithoutMidnightHoldsItsOwnLines) {
    // In Santiago the clocks jump from 00:00 to 01:00 on 7 September 2025: the day starts at
    // 01:00, and a line late on the 6th stays on the 6th.
    TimeZoneGuard guard("America/Santiago");
    // Proves that the zone data in use has this clock change; without it the rest would pass
    // without testing a day that lacks midnight.
    ASSERT_EQ(localDay(2025, 9, 7).time().hour(), 1);
    // With a buffer of 0 the days under the buffer and the days under zero must be the same.
    MonthData data = month(2025, 9, 10000, 0);
    data.paychecks = {paycheck(1, localDay(2025, 9, 8), 20000,
                               {item(1, u"Dinner"_s, 1000, localDay(2025, 9, 6, 23)),
                                item(2, u"Tyres"_s, 15000, localDay(2025, 9, 7))})};
    const engine::ComputedMonth computed = engine::assembleMonth(data, {});
    const engine::MonthPath& path = computed.path;
    ASSERT_EQ(path.dayEndCents.size(), 30);
    // Index 5 is the 6th: 10000 - 1000 = 9000. Tyres take the 7th to -6000, and the paycheck
    // brings the 8th to 14000. Were the late dinner moved to the 7th, the 6th would still end at
    // 10000.
    EXPECT_EQ(path.dayEndCents[5], 9000);
    EXPECT_EQ(path.dayEndCents[6], -6000);
    EXPECT_EQ(path.dayEndCents[7], 14000);
    EXPECT_EQ(path.lowestCents, -6000);
    EXPECT_EQ(path.lowestDay, 7);
    EXPECT_EQ(path.daysUnderBuffer, QList<int>{7});
    EXPECT_EQ(path.daysUnderZero, QList<int>{7});
    // firstLineOfDay holds an index into the balance lines, not a day or an amount.
    EXPECT_EQ(computed.balance.lines[path.firstLineOfDay[6]].label, u"Tyres"_s);
    // A day without lines holds -1; the opening balance does not count as a line of the 1st.
    EXPECT_EQ(path.firstLineOfDay[0], -1);
}

// Calls computeMonthPath directly, with lines and their times in two lists that match by position.
// Each entry is a label, an amount and the running balance after it: 500, then 500 - 450 = 50,
// then 50 - 20 = 30.
TEST(MonthPath, UndatedLinesCountBeforeTheFirstDay) {
    const MonthPlan plan{.year = 2025, .month = 2, .bufferAmountCents = 100};
    const QList<engine::BalanceEntry> lines = {
        {u"Opening Balance"_s, 0, 500}, {u"Stranger"_s, -450, 50}, {u"Rent"_s, -20, 30}};
    const engine::MonthPath path = engine::computeMonthPath(
        plan, lines, {std::nullopt, std::nullopt, localDay(2025, 2, 3).toMSecsSinceEpoch()});
    // The start is the balance after the last undated line, not the opening 500.
    EXPECT_EQ(path.startCents, 50);
    // February 2025 has 28 days: two at the start balance, then 26 at 30 once the rent is paid on
    // the 3rd.
    EXPECT_EQ(path.dayEndCents, (QList<qint64>{50, 50} + QList<qint64>(26, 30)));
    EXPECT_EQ(path.firstLineOfDay[2], 2);
    EXPECT_EQ(path.daysUnderBuffer, dayRange(1, 28));

    // A plan that is no calendar month has no days; its lowest point is the start.
    const engine::MonthPath noDays =
        engine::computeMonthPath(MonthPlan{.year = 2025, .month = 13}, lines, {});
    EXPECT_TRUE(noDays.dayEndCents.isEmpty());
    // With no times given, the start is the balance after the last line, 30.
    EXPECT_EQ(noDays.lowestCents, 30);
    // 0 stands for no day, as real days begin at 1; a caller must check for it before using day -
    // 1 as an index.
    EXPECT_EQ(noDays.lowestDay, 0);
}

}  // namespace
