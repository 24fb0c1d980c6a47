// SPDX-License-Identifier: GPL-3.0-or-later
#include "money/amount_text.h"

#include <gtest/gtest.h>

#include <QList>
#include <limits>

#include "money/money_format.h"

using namespace Qt::StringLiterals;

namespace {

// Checks the conversion between amount texts and qint64 cents, in both directions. Rows of the two
// parse tables go through expectParse, which puts the same text to parseAmountCents, isAmountText
// and validateAmount, so a disagreement between the three shows up. The later tests start from
// cents instead: formatCents, formatCharge or amountEditText writes the text and the parser must
// return the same number. maxCents and minCents serve both as inputs and as the results expected
// beyond the 64-bit range.
constexpr qint64 maxCents = std::numeric_limits<qint64>::max();
constexpr qint64 minCents = std::numeric_limits<qint64>::min();

// The cents are optional so that a refusal stays apart from zero: "-0" expects 0, while "-"
// expects no value.
struct ParseCase {
    const char16_t* text;
    std::optional<qint64> cents;  // no value: refused
};

// A row without cents means refusal, and the three functions must then agree: no cents, not an
// amount, and the message for the user. A verdict without a value means accepted. Each check
// prints the text, because the calling loops do not say which row failed.
void expectParse(const ParseCase& c) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(money::parseAmountCents(text), c.cents) << text.toStdString();
    EXPECT_EQ(money::isAmountText(text), c.cents.has_value()) << text.toStdString();
    const auto verdict = money::validateAmount(text);
    if (c.cents) {
        EXPECT_FALSE(verdict.has_value()) << text.toStdString();
    } else {
        EXPECT_EQ(verdict, u"Type an amount such as 1,250.00"_s) << text.toStdString();
    }
}

// The expected cents are the typed decimal times 100, rounded, then held to the qint64 range. For
// 123456789012345678901234567890e-28 that is 12.3456... dollars or 1234.56... cents, so 1235. For
// 92233720368547758.075 rounding up lands one above maxCents, so the result is maxCents.
const ParseCase acceptedCases[] = {
    ParseCase{u"12", 1200}, ParseCase{u"12.5", 1250}, ParseCase{u".5", 50}, ParseCase{u"5.", 500},
    ParseCase{u"-3.25", -325}, ParseCase{u"+7", 700}, ParseCase{u"1e3", 100000},
    ParseCase{u"1E-2", 1}, ParseCase{u"+.5e+2", 5000}, ParseCase{u"  42.5  ", 4250},
    ParseCase{u"\t-5\n", -500}, ParseCase{u"19.99", 1999}, ParseCase{u"0.5", 50},
    ParseCase{u"0", 0}, ParseCase{u"-0", 0},
    // The decimal as typed: half a cent rounds away from zero every time, including the
    // texts whose binary double lies just under the half.
    ParseCase{u"1.005", 101}, ParseCase{u"2.675", 268}, ParseCase{u"0.575", 58},
    ParseCase{u"1.015", 102}, ParseCase{u"0.125", 13}, ParseCase{u"-0.125", -13},
    ParseCase{u"0.005", 1}, ParseCase{u"-0.005", -1}, ParseCase{u"-2.675", -268},
    ParseCase{u"0.00499999999999999999999", 0}, ParseCase{u"0.00500000000000000000001", 1},
    ParseCase{u"0.5e-2", 1}, ParseCase{u"4.9e-3", 0}, ParseCase{u"1e-400", 0},
    ParseCase{u"0e400", 0}, ParseCase{u"000000000000000000000012.34", 1234},
    ParseCase{u"123456789012345678901234567890e-28", 1235},
    // More digits than a double holds, still exact.
    ParseCase{u"90071992547409.93", 9007199254740993},
    ParseCase{u"-92233720368547758.07", minCents + 1},
    // Beyond the 64-bit range the result saturates.
    ParseCase{u"92233720368547758.07", maxCents}, ParseCase{u"92233720368547758.075", maxCents},
    ParseCase{u"92233720368547758.08", maxCents}, ParseCase{u"-92233720368547758.08", minCents},
    ParseCase{u"-92233720368547758.085", minCents}, ParseCase{u"1e17", maxCents},
    ParseCase{u"-1e17", minCents}, ParseCase{u"1e400", maxCents}, ParseCase{u"-1e400", minCents},
    ParseCase{u"1e99999999999999999999", maxCents},
    // The forms the program displays: a dollar sign with the sign on either side of it, and
    // commas between groups of three whole digits.
    ParseCase{u"$5", 500}, ParseCase{u"$60", 6000}, ParseCase{u"$1500", 150000},
    ParseCase{u"-$5.00", -500}, ParseCase{u"$-5.00", -500}, ParseCase{u"+$12.50", 1250},
    ParseCase{u"$+12.50", 1250}, ParseCase{u"$.5", 50}, ParseCase{u"1,000", 100000},
    ParseCase{u"1,500", 150000}, ParseCase{u"1,250.00", 125000},
    ParseCase{u"$1,234,567.89", 123456789}, ParseCase{u"-$99,999.99", -9999999},
    ParseCase{u"  $12,345.67 ", 1234567}, ParseCase{u"999,999", 99999900},
    ParseCase{u"100,250", 10025000}, ParseCase{u"1,000,000", 100000000},
    ParseCase{u"1,250", 125000}, ParseCase{u"0123", 12300}};

// No row here has a value, so expectParse takes its refusal branch. A text such as "1,25" must not
// be guessed at: read as 1.25 or as 125 it would differ by a factor of 100.
const ParseCase refusedCases[] = {
    ParseCase{u"", std::nullopt}, ParseCase{u"   ", std::nullopt}, ParseCase{u".", std::nullopt},
    ParseCase{u"-", std::nullopt}, ParseCase{u"5$", std::nullopt},
    ParseCase{u"1 000", std::nullopt},
    // Commas only between groups of three whole digits.
    ParseCase{u"1,25", std::nullopt}, ParseCase{u"12,50", std::nullopt},
    ParseCase{u"1,5", std::nullopt}, ParseCase{u",500", std::nullopt},
    ParseCase{u"1,0000", std::nullopt}, ParseCase{u"1234,567", std::nullopt},
    ParseCase{u"1,,000", std::nullopt}, ParseCase{u"1,000,00", std::nullopt},
    ParseCase{u"1,000.000,1", std::nullopt}, ParseCase{u"1,", std::nullopt},
    // A first group of 0, or one starting with 0, is a decimal comma, not a grouping.
    ParseCase{u"0,123", std::nullopt}, ParseCase{u"0,5", std::nullopt},
    ParseCase{u"01,250", std::nullopt}, ParseCase{u"0,000", std::nullopt},
    ParseCase{u"$0,123.00", std::nullopt}, ParseCase{u"-00,250", std::nullopt},
    // One dollar sign before the digits, one sign at most.
    ParseCase{u"$", std::nullopt}, ParseCase{u"-$", std::nullopt}, ParseCase{u"$$5", std::nullopt},
    ParseCase{u"-$-5", std::nullopt}, ParseCase{u"$ 5", std::nullopt},
    ParseCase{u"--$5", std::nullopt}, ParseCase{u"5.00$", std::nullopt},
    ParseCase{u"$5e", std::nullopt}, ParseCase{u"ten", std::nullopt},
    ParseCase{u"12abc", std::nullopt}, ParseCase{u"1e", std::nullopt},
    ParseCase{u"e5", std::nullopt}, ParseCase{u"--5", std::nullopt}, ParseCase{u"5-", std::nullopt},
    ParseCase{u"1.2.3", std::nullopt}, ParseCase{u"0x10", std::nullopt},
    ParseCase{u"nan", std::nullopt}, ParseCase{u"NaN", std::nullopt},
    ParseCase{u"-nan", std::nullopt}, ParseCase{u"inf", std::nullopt},
    ParseCase{u"+Infinity", std::nullopt}, ParseCase{u"-inf", std::nullopt},
    ParseCase{u"\u0661\u0662", std::nullopt}};

TEST(AmountText, AcceptsTheGrammarAndConvertsToCents) {
    for (const ParseCase& c : acceptedCases) {
        expectParse(c);
    }
}

TEST(AmountText, RefusesEverythingElse) {
    for (const ParseCase& c : refusedCases) {
        expectParse(c);
    }
}

TEST(AmountText, TheEmptyTextIsNoAmountWhereOneIsOptional) {
    const struct {
        const char16_t* text;
        bool accepted;
    } cases[] = {{u"", true},      {u"  ", true},     {u"1,500", true},
                 {u"$1500", true}, {u"-$0.50", true}, {u"1,5", false},
                 {u"abc", false},  {u"$", false},     {u"12,50", false}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // validateOptionalAmount returns a message for a refusal, so no value means accepted and
        // the result is negated. Blank texts pass here although refusedCases holds them too.
        EXPECT_EQ(!money::validateOptionalAmount(text).has_value(), c.accepted)
            << text.toStdString();
    }
}

TEST(AmountText, EveryDisplayedAmountReadsBackToItsCents) {
    // The list reaches past the point where commas begin: 99 is shown as $0.99 but 100000 as
    // $1,000.00, so the parser must accept the grouping that the formatter writes.
    const qint64 amounts[] = {0,      5,       -7,      99,        100000,   123456,      -123456,
                              999999, 1234567, 9999999, 100000000, maxCents, minCents + 1};
    for (const qint64 cents : amounts) {
        EXPECT_EQ(money::parseAmountCents(money::formatCents(cents)), cents) << cents;
        // A positive charge is shown with a plus, such as +$1,234.56 for 123456, so this also
        // reads back a sign before the dollar sign.
        EXPECT_EQ(money::parseAmountCents(money::formatCharge(cents)), cents) << cents;
    }
}

// Unlike formatCents, this text has no dollar sign and no commas. For -5 the whole dollars are -5
// / 100 = 0, so the minus cannot come from them. The magnitude of minCents is one above maxCents,
// so negating it as a qint64 would overflow.
TEST(AmountEditText, WritesPlainDollarsWithTwoDecimals) {
    const struct {
        qint64 cents;
        const char16_t* text;
    } cases[] = {{123450, u"1234.50"},
                 {-1200, u"-12.00"},
                 {5, u"0.05"},
                 {0, u"0.00"},
                 {-5, u"-0.05"},
                 {100000000, u"1000000.00"},
                 {maxCents, u"92233720368547758.07"},
                 {minCents, u"-92233720368547758.08"}};
    for (const auto& c : cases) {
        EXPECT_EQ(money::amountEditText(c.cents), QString::fromUtf16(c.text)) << c.cents;
    }
}

TEST(AmountEditText, EveryAmountRoundTripsThroughTheParser) {
    QList<qint64> amounts = {0,
                             1,
                             -1,
                             1999,
                             -123456,
                             100000000,
                             maxCents,
                             maxCents - 1,
                             maxCents - 99,
                             minCents,
                             minCents + 1,
                             minCents + 100};
    // Both sides of every power of two and of ten, where a double loses cents first.
    for (int bit = 1; bit < 63; ++bit) {
        // The loop ends at bit 62, the highest power of two a qint64 holds; power + 1 and -power -
        // 1 still fit there.
        const qint64 power = qint64{1} << bit;
        amounts += {power - 1, power, power + 1, -power - 1, -power, -power + 1};
    }
    // The bound keeps the multiplication from overflowing: the last pass has 10^17, and the step
    // to 10^18 still fits in a qint64 and ends the loop.
    for (qint64 power = 10; power <= maxCents / 10; power *= 10) {
        amounts += {power - 1, power + 1, -power - 1, -power + 1};
    }
    for (const qint64 cents : amounts) {
        EXPECT_EQ(money::parseAmountCents(money::amountEditText(cents)), cents) << cents;
    }
}

}  // namespace
