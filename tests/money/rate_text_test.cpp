// SPDX-License-Identifier: GPL-3.0-or-later
#include "money/rate_text.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks that a typed yearly rate becomes basis points and that a stored rate is written back as
// text. Here one percent is 100 basis points, so 19.99 is 1999. The table puts each text to
// parseRate and validateRate, which must give the same verdict; the second test starts from basis
// points and reads both written forms back through parseRate.
struct RateCase {
    const char16_t* text;
    bool valid;
    // No value has two meanings, told apart by valid: an empty text is a valid "no rate", while
    // "abc" is refused. A rate of 0 is a third case and does have a value.
    std::optional<qint64> basisPoints;
};

const RateCase rateCases[] = {
    // Accepted: with or without the percent sign, one or two decimals, white space around.
    {u"19.99", true, 1999},
    {u"19.99%", true, 1999},
    {u" 19.99 % ", true, 1999},
    {u"7", true, 700},
    {u"7%", true, 700},
    {u"0.5", true, 50},
    {u".5", true, 50},
    {u"5.", true, 500},
    {u"0", true, 0},
    {u"007.25", true, 725},
    {u"1000", true, 100000},
    {u"1000.00%", true, 100000},
    // The empty text is "no rate".
    {u"", true, std::nullopt},
    {u"   ", true, std::nullopt},
    // Refused: signs, a decimal comma, a third decimal (not kept exactly), words, above 1000 %,
    // a lone sign, and digits long enough to overflow a naive reading.
    {u"-5", false, std::nullopt},
    {u"+5", false, std::nullopt},
    {u"19,99", false, std::nullopt},
    {u"19.999", false, std::nullopt},
    {u"abc", false, std::nullopt},
    {u"5%%", false, std::nullopt},
    {u"%5", false, std::nullopt},
    {u"%", false, std::nullopt},
    {u".", false, std::nullopt},
    {u"1000.01", false, std::nullopt},
    {u"99999999999999999999999", false, std::nullopt},
    {u"1e2", false, std::nullopt},
    {u"$5", false, std::nullopt},
};

TEST(RateTextTest, ParsesAndValidatesEachForm) {
    for (const auto& c : rateCases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const money::RateEntry entry = money::parseRate(text);
        // Both members are compared, since basisPoints alone would not tell a blank text from a
        // refused one.
        EXPECT_EQ(entry.valid, c.valid);
        EXPECT_EQ(entry.basisPoints, c.basisPoints);
        const auto verdict = money::validateRate(text);
        if (c.valid) {
            EXPECT_FALSE(verdict.has_value());
        } else {
            EXPECT_EQ(verdict, u"Type a yearly rate such as 19.99%, up to 1000%"_s);
        }
    }
}

TEST(RateTextTest, ShownInItsShortestExactFormAndReadBackAsItself) {
    const struct {
        qint64 basisPoints;
        const char16_t* edit;
    } cases[] = {{1999, u"19.99"}, {700, u"7"},     {50, u"0.5"},     {5, u"0.05"},
                 {0, u"0"},        {1210, u"12.1"}, {100000, u"1000"}};
    // Trailing zeros and a bare point are dropped: 1210 is written 12.1 and 700 is written 7, but
    // 5 keeps both decimals as 0.05. rateText is the same text with a percent sign, and the parser
    // must take either.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basisPoints);
        EXPECT_EQ(money::rateEditText(c.basisPoints), QString::fromUtf16(c.edit));
        EXPECT_EQ(money::rateText(c.basisPoints), QString::fromUtf16(c.edit) + u'%');
        EXPECT_EQ(money::parseRate(money::rateText(c.basisPoints)).basisPoints, c.basisPoints);
        EXPECT_EQ(money::parseRate(money::rateEditText(c.basisPoints)).basisPoints, c.basisPoints);
    }
}

}  // namespace
