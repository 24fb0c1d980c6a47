// SPDX-License-Identifier: GPL-3.0-or-later
#include "money/money_format.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Checks how cents are written for display, with one table for the two signed formats and one for
// the comma grouping. Each row of formatCases gives the same cents to formatCents and
// formatCharge, whose texts differ just by the plus that a charge above zero gets: 5 is $0.05 in
// one and +$0.05 in the other, while 0 and negative amounts read alike in both.
struct FormatCase {
    qint64 cents;
    const char16_t* cents_text;
    const char16_t* charge_text;
};

const FormatCase formatCases[] = {
    FormatCase{0, u"$0.00", u"$0.00"},
    FormatCase{5, u"$0.05", u"+$0.05"},
    FormatCase{1, u"$0.01", u"+$0.01"},
    FormatCase{-1, u"-$0.01", u"-$0.01"},
    FormatCase{-7, u"-$0.07", u"-$0.07"},
    FormatCase{99, u"$0.99", u"+$0.99"},
    FormatCase{100, u"$1.00", u"+$1.00"},
    FormatCase{-100, u"-$1.00", u"-$1.00"},
    FormatCase{1250, u"$12.50", u"+$12.50"},
    FormatCase{-1250, u"-$12.50", u"-$12.50"},
    FormatCase{99999, u"$999.99", u"+$999.99"},
    FormatCase{100000, u"$1,000.00", u"+$1,000.00"},
    FormatCase{123456, u"$1,234.56", u"+$1,234.56"},
    FormatCase{-123456, u"-$1,234.56", u"-$1,234.56"},
    FormatCase{100000000, u"$1,000,000.00", u"+$1,000,000.00"},
    FormatCase{std::numeric_limits<qint64>::max(), u"$92,233,720,368,547,758.07",
               u"+$92,233,720,368,547,758.07"},
    FormatCase{std::numeric_limits<qint64>::min(), u"-$92,233,720,368,547,758.08",
               u"-$92,233,720,368,547,758.08"}};

TEST(FormatCents, FormatsCentsAndCharges) {
    for (const FormatCase& c : formatCases) {
        EXPECT_EQ(money::formatCents(c.cents), QString::fromUtf16(c.cents_text)) << c.cents;
        EXPECT_EQ(money::formatCharge(c.cents), QString::fromUtf16(c.charge_text)) << c.cents;
    }
}

// The argument is unsigned, so the table goes up to 18,446,744,073,709,551,615. The step from 999
// to 1000 is where the first comma appears, and 123456 shows that a full leading group gets no
// comma before it.
TEST(AddCommas, GroupsDigitsInThrees) {
    const struct {
        quint64 n;
        const char16_t* text;
    } cases[] = {{0, u"0"},
                 {7, u"7"},
                 {999, u"999"},
                 {1000, u"1,000"},
                 {12345, u"12,345"},
                 {123456, u"123,456"},
                 {1234567, u"1,234,567"},
                 {std::numeric_limits<quint64>::max(), u"18,446,744,073,709,551,615"}};
    for (const auto& c : cases) {
        EXPECT_EQ(money::addCommas(c.n), QString::fromUtf16(c.text)) << c.n;
    }
}

}  // namespace
