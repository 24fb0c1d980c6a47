// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/balance_calculator.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine_test_util.h"

using namespace Qt::StringLiterals;
using engine::BalanceEntry;
using engine::BalanceResult;
using engine::computeBalance;
using engine::MonthSnapshot;

namespace {

// Checks how computeBalance turns a MonthSnapshot into a running ledger: an opening line, then
// each paycheck followed by its own items, then important events, bills and notable events. The
// tests fill a snapshot, run the walk and compare its lines and two totals with cents worked out
// by hand. Charges go in as positive amounts and come out with the sign turned, so a line's amount
// is what was added to the balance. The limits below drive the last test, where sums would leave
// the 64-bit range.
constexpr qint64 maxCents = std::numeric_limits<qint64>::max();
constexpr qint64 minCents = std::numeric_limits<qint64>::min();

TEST(ComputeBalance, WalksTheSectionsInOrderAndRecordsBothTotals) {
    MonthSnapshot snapshot;
    snapshot.openingBalanceCents = 10000;
    // Sections are filled in an order different from the walk to show the walk is fixed.
    snapshot.notableEvents = {{u"Vacation"_s, 5000}, {u"Gift"_s, 700}};
    snapshot.bills = {{u"Rent"_s, 90000}, {u"Phone (family plan)"_s, 4500}};
    snapshot.importantEvents = {{u"Car repair"_s, 30000}};
    snapshot.paychecks = {
        {u"Paycheck #1"_s, 150000, {{u"Groceries"_s, 12000}, {u"Refund"_s, -2500}}},
        {u"Paycheck #2"_s, 150000, {}},
    };

    const BalanceResult result = computeBalance(snapshot);

    const QList<BalanceEntry> expected = {
        {u"Opening Balance"_s, 0, 10000},
        {u"Paycheck #1"_s, 150000, 160000},
        {u"Groceries"_s, -12000, 148000},
        {u"Refund"_s, 2500, 150500},  // a negative charge raises the balance
        {u"Paycheck #2"_s, 150000, 300500},
        {u"Car repair"_s, -30000, 270500},
        {u"Rent"_s, -90000, 180500},
        {u"Phone (family plan)"_s, -4500, 176000},
        {u"Vacation"_s, -5000, 171000},
        {u"Gift"_s, -700, 170300},
    };
    EXPECT_EQ(result.lines, expected);
    EXPECT_EQ(result.balanceBeforeNotableCents, 176000);
    EXPECT_EQ(result.remainingCents, 170300);
}

TEST(ComputeBalance, EdgeSnapshots) {
    struct Case {
        const char* name;
        MonthSnapshot snapshot;
        qint64 beforeNotable;
        qint64 remaining;
        qsizetype lineCount;
    };
    // The initializers are positional: opening balance first, paychecks second, bills fourth,
    // notable events fifth. The line count is one for the opening plus one for each entry, so two
    // notable events give 3.
    const Case cases[] = {
        {"empty", MonthSnapshot{-4200, {}, {}, {}, {}}, -4200, -4200, 1},
        {"empty at zero", MonthSnapshot{}, 0, 0, 1},
        {"only notable events", MonthSnapshot{5000, {}, {}, {}, {{u"A"_s, 1200}, {u"B"_s, 300}}},
         5000, 3500, 3},
        {"only bills", MonthSnapshot{5000, {}, {}, {{u"Rent"_s, 6000}}, {}}, -1000, -1000, 2},
        {"paycheck without items", MonthSnapshot{0, {{u"Paycheck #3"_s, 800, {}}}, {}, {}, {}}, 800,
         800, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BalanceResult result = computeBalance(c.snapshot);
        // Ends the test on a wrong size, because first() and last() below need a list that is not
        // empty.
        ASSERT_EQ(result.lines.size(), c.lineCount);
        EXPECT_EQ(result.lines.first(),
                  (BalanceEntry{u"Opening Balance"_s, 0, c.snapshot.openingBalanceCents}));
        EXPECT_EQ(result.balanceBeforeNotableCents, c.beforeNotable);
        EXPECT_EQ(result.remainingCents, c.remaining);
        EXPECT_EQ(result.lines.last().balanceCents, result.remainingCents);
    }
}

TEST(ComputeBalance, SaturatesAtTheEndsInsteadOfOverflowing) {
    MonthSnapshot snapshot;
    snapshot.openingBalanceCents = maxCents - 10;
    snapshot.paychecks = {{u"Paycheck #1"_s, 100, {{u"Small"_s, 5}}}};
    snapshot.importantEvents = {{u"Refund of everything"_s, minCents}};
    // The first huge bill takes the balance from maxCents to 0 and the second to -maxCents, still
    // one cent above minCents, so it takes the late fee to reach the bottom.
    snapshot.bills = {{u"Huge"_s, maxCents}, {u"Huger"_s, maxCents}, {u"Late fee"_s, 10}};
    snapshot.notableEvents = {{u"Gift"_s, 1}};

    const BalanceResult result = computeBalance(snapshot);

    // Clamping happens at each line and the excess is lost: 90 cents of the paycheck are cut off,
    // and the next 5 come off maxCents, not off the unclamped sum.
    const QList<BalanceEntry> expected = {
        {u"Opening Balance"_s, 0, maxCents - 10},
        {u"Paycheck #1"_s, 100, maxCents},  // held at the top
        {u"Small"_s, -5, maxCents - 5},
        // Negating the most negative charge gives the largest amount; the balance stays on top.
        {u"Refund of everything"_s, maxCents, maxCents},
        {u"Huge"_s, -maxCents, 0},
        {u"Huger"_s, -maxCents, -maxCents},
        {u"Late fee"_s, -10, minCents},  // held at the bottom
        {u"Gift"_s, -1, minCents},
    };
    EXPECT_EQ(result.lines, expected);
    EXPECT_EQ(result.balanceBeforeNotableCents, minCents);
    EXPECT_EQ(result.remainingCents, minCents);
}

}  // namespace
