// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "ui/common/bills/due_day.h"
#include "ui/common/bills/rule_payment.h"
#include "ui/common/theme.h"
#include "ui/right_column/bills/bill_status.h"
#include "ui/right_column/bills/priority_cycler.h"
#include "ui/right_column/spending/luxury_card.h"

using namespace Qt::StringLiterals;

namespace {

// Table tests for the plain logic behind bills and spending: day text and parsing, the priority
// cycle, settled bills, rule payments and the luxury figures. Each test walks rows that pair
// inputs with expected results, calls the function under test directly and compares, with no
// widget or database involved. Rows share no state, so they can be reordered or extended freely.
// Several rows sit on a boundary or at the ends of the 64-bit range, and those pin down behaviour
// that ordinary values would not reveal.
TEST(DueDayText, OrdinalSuffixesFollowTheLastDigitExceptTheTeens) {
    // The last two digits decide the teens, so 111 gives "111th" while 101 gives "101st". Zero and
    // negative numbers take "th" whatever their last digit: -1 gives "-1th", not "-1st".
    const struct {
        qint64 day;
        const char16_t* text;
    } cases[] = {{1, u"1st"},   {2, u"2nd"},     {3, u"3rd"},     {4, u"4th"},    {10, u"10th"},
                 {11, u"11th"}, {12, u"12th"},   {13, u"13th"},   {14, u"14th"},  {21, u"21st"},
                 {22, u"22nd"}, {23, u"23rd"},   {30, u"30th"},   {31, u"31st"},  {0, u"0th"},
                 {-1, u"-1th"}, {-12, u"-12th"}, {101, u"101st"}, {111, u"111st"}};
    for (const auto& c : cases) {
        EXPECT_EQ(bills::dueDayText(c.day), QString::fromUtf16(c.text)) << c.day;
    }
}

// Parsing and validation must agree: a text gets an error message exactly when it yields no day.
TEST(DueDayText, OnlyWholeNumbersFromOneToThirtyOneAreDays) {
    const struct {
        const char16_t* text;
        // Empty means the text must be refused. Leading zeros and surrounding spaces are accepted,
        // while signs, decimals and exponents are not, even where the value would be whole. The
        // twenty-digit row does not fit in a qint64 and must be refused, not wrapped into range;
        // the last row is a digit outside ASCII.
        std::optional<qint64> day;
    } cases[] = {{u"1", 1},
                 {u"31", 31},
                 {u"05", 5},
                 {u" 7 ", 7},
                 {u"0", std::nullopt},
                 {u"32", std::nullopt},
                 {u"", std::nullopt},
                 {u"-1", std::nullopt},
                 {u"+1", std::nullopt},
                 {u"1.0", std::nullopt},
                 {u"1e1", std::nullopt},
                 {u"tenth", std::nullopt},
                 {u"99999999999999999999", std::nullopt},
                 {u"\u0663", std::nullopt}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(bills::parseDueDay(text), c.day) << text.toStdString();
        EXPECT_EQ(bills::validateDueDay(text).has_value(), !c.day.has_value())
            << text.toStdString();
    }
    EXPECT_EQ(bills::validateDueDay(u"32"_s), u"Type a day of the month, 1 to 31"_s);
}

// The next priority equals stored + 1 modulo 3 with a remainder that is never negative: 5 gives 6
// mod 3 = 0, and -2 gives -1, which becomes 2. The largest qint64 must give 2 without overflowing
// when one is added.
TEST(PriorityCycle, EveryStoredValueLandsOnZeroToTwo) {
    const struct {
        qint64 stored, next;
    } cases[] = {{0, 1},
                 {1, 2},
                 {2, 0},
                 {5, 0},
                 {-1, 0},
                 {-2, 2},
                 {-3, 1},
                 {std::numeric_limits<qint64>::max(), 2},
                 {std::numeric_limits<qint64>::min(), 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(PriorityCycler::nextPriority(c.stored), c.next) << c.stored;
    }
}

// The rows set one flag at a time, so each flag is shown to settle a bill on its own.
TEST(BillStatus, SettledBillsArePaidAutoPayOrOutside) {
    const struct {
        bool paid, autoPay, outside, settled;
    } cases[] = {{false, false, false, false},
                 {true, false, false, true},
                 {false, true, false, true},
                 {false, false, true, true}};
    for (const auto& c : cases) {
        BillDefinition bill;
        bill.isPaid = c.paid;
        bill.isAutoPay = c.autoPay;
        bill.isOutside = c.outside;
        EXPECT_EQ(bills::isSettled(bill), c.settled);
    }
}

TEST(RulePayment, ColourModeToggleAndPaymentFromTheSolversResult) {
    using engine::RuleType;
    const struct {
        const char* what;
        std::vector<RuleType> types;
        // Empty means the solver has no payment entry for the bill, which must read as having no
        // rules and zero cents, even if a rule type is configured.
        std::optional<qint64> payment;
        qint64 minimumTotal;
        // 1 is minimum mode, 0 is full mode.
        qint64 mode;
        // In full mode the toggle needs a minimum rule together with another type. In minimum mode
        // it is offered whatever the rules are, so that the bill can get back to full.
        bool canToggle;
        bool receivedNothing;  // in minimum mode without a minimum rule
        // Blue marks minimum mode or a bill with only minimum rules. Otherwise a payment under the
        // minimum total is amber, as with 999 against 1000, and one that reaches it is green.
        QRgb colour;
    } cases[] = {
        {"minimum only", {RuleType::minimum}, 1000, 1000, 0, false, false, theme::infoBlue},
        {"minimum only, in minimum mode: back to full",
         {RuleType::minimum},
         1000,
         1000,
         1,
         true,
         false,
         theme::infoBlue},
        {"math at its minimum",
         {RuleType::minimum, RuleType::math},
         1000,
         1000,
         0,
         true,
         false,
         theme::accentGreen},
        {"math below its minimum",
         {RuleType::math, RuleType::minimum},
         999,
         1000,
         0,
         true,
         false,
         theme::warnAmber},
        {"minimum mode wins",
         {RuleType::minimum, RuleType::remainingBalance},
         10,
         1000,
         1,
         true,
         false,
         theme::infoBlue},
        {"remaining balance alone",
         {RuleType::remainingBalance},
         0,
         0,
         0,
         false,
         false,
         theme::accentGreen},
        {"minimum mode without a minimum rule",
         {RuleType::math},
         std::nullopt,
         0,
         1,
         true,
         true,
         theme::infoBlue},
        {"math alone in full mode", {RuleType::math}, 0, 0, 0, false, false, theme::accentGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BillDefinition bill;
        bill.id = 7;
        bill.paymentMode = c.mode;
        engine::RuleSolverResult result;
        for (const RuleType type : c.types) {
            result.configuredTypes[bill.id].insert(type);
        }
        // A missing entry differs from a payment of zero: "remaining balance alone" stores 0 and
        // must still report rules.
        if (c.payment) {
            result.payments[bill.id] = *c.payment;
        }
        // Rows with a zero total leave the map without an entry, so they also cover the lookup of
        // a missing minimum.
        if (c.minimumTotal != 0) {
            result.minimumTotals[bill.id] = c.minimumTotal;
        }
        // Another bill's entries must not matter.
        result.payments[8] = 1;
        result.configuredTypes[8].insert(RuleType::minimum);

        const bills::RulePayment payment = bills::rulePaymentOf(bill, result);
        EXPECT_EQ(payment.hasRules, c.payment.has_value());
        EXPECT_EQ(payment.cents, c.payment.value_or(0));
        EXPECT_EQ(payment.canToggleMode, c.canToggle);
        EXPECT_EQ(payment.minimumModeWithoutMinimum, c.receivedNothing);
        EXPECT_EQ(payment.colour, c.colour);
    }
    EXPECT_EQ(bills::toggledPaymentMode(0), 1);
    EXPECT_EQ(bills::toggledPaymentMode(1), 0);
    // A stored mode other than 0 or 1 toggles to minimum mode, just as 0 does.
    EXPECT_EQ(bills::toggledPaymentMode(7), 1);
}

TEST(LuxuryFigures, SpentLeftProgressAndColours) {
    const struct {
        qint64 budget, eatingOut, misc, spent, left;
        // Spent divided by budget, held between 0 and 1: 80000 / 100000 gives 0.8, while 105000 /
        // 100000 stops at 1.0.
        double progress;
        // The bar turns red only above 80 percent: 80000 of 100000 is still green, one cent more
        // is red. The amount left is red below zero and amber otherwise.
        QRgb bar, leftColour;
    } cases[] = {
        {100000, 50000, 30000, 80000, 20000, 0.8, theme::accentGreen, theme::warnAmber},
        {100000, 50000, 30001, 80001, 19999, 0.80001, theme::alertRed, theme::warnAmber},
        {100000, 105000, 0, 105000, -5000, 1.0, theme::alertRed, theme::alertRed},
        // No allowance: the bar stays empty whatever was spent.
        {0, 5000, 0, 5000, -5000, 0.0, theme::accentGreen, theme::alertRed},
        {-2000, 0, 0, 0, -2000, 0.0, theme::accentGreen, theme::alertRed},
        // Negative spending leaves more than the allowance and an empty bar.
        {10000, 0, -3000, -3000, 13000, 0.0, theme::accentGreen, theme::warnAmber},
        {std::numeric_limits<qint64>::min(), 0, 1, 1, std::numeric_limits<qint64>::min(), 0.0,
         theme::accentGreen, theme::alertRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        const LuxuryFigures figures = LuxuryFigures::of(c.budget, c.eatingOut, c.misc);
        EXPECT_EQ(figures.spentCents, c.spent);
        // In the last row, subtracting 1 from the smallest qint64 must stay at that smallest
        // value, not wrap round to a huge positive amount.
        EXPECT_EQ(figures.leftCents, c.left);
        EXPECT_DOUBLE_EQ(figures.progress, c.progress);
        EXPECT_EQ(figures.barColour, c.bar);
        EXPECT_EQ(figures.leftColour, c.leftColour);
    }
}

}  // namespace
