// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "support/test_support.h"
#include "ui/settings/rule_texts.h"

using namespace Qt::StringLiterals;
using engine::RuleStep;
using engine::RuleType;

namespace {

// Pins how percents are typed, checked and shown, and how a rule step is put into words.
// parsePercent and validatePercent must agree on each text, and percentText is tested alone and
// then fed back into parsePercent. The step() and capped() builders serve the description test at
// the end.
TEST(RuleTextsTest, PercentTyped) {
    // The typed decimal over 100, read as the nearest double: the very double of the literal.
    const struct {
        QString text;
        std::optional<double> multiplier;
    } cases[] = {
        {u"12.5"_s, 0.125},
        {u"12.55"_s, 0.1255},
        {u"0.7"_s, 0.007},  // not 0.7 / 100, which lies below
        {u" 10 "_s, 0.10},
        {u"5."_s, 0.05},
        {u".5"_s, 0.005},
        {u"-20"_s, -0.20},
        {u"+20"_s, 0.20},
        {u"1e2"_s, 1.0},
        {u"12%"_s, 0.12},
        {u"33.333 %"_s, 0.33333},
        {u"12,5"_s, std::nullopt},
        {u"%"_s, std::nullopt},
        {u"."_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"nan"_s, std::nullopt},
        {u"1e400"_s, std::nullopt},
        {u"1e999999999"_s, std::nullopt},
        {u"1e9999999999"_s, std::nullopt},
        {u"$5"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(settings::parsePercent(c.text), c.multiplier);
        // The validator's value is its complaint, so it must be present just where the parser
        // gives nothing: "12,5" has one, "12.5" has none.
        EXPECT_EQ(settings::validatePercent(c.text).has_value(), !c.multiplier.has_value());
    }
}

// Null and zero read alike as "0.0", and a whole percent keeps one decimal. 0.7 / 100 lies just
// below 0.007 yet still shows as "0.7", so the text is rounded rather than giving that double's
// exact digits.
TEST(RuleTextsTest, PercentShownWithEveryDecimalItHas) {
    const struct {
        std::optional<double> multiplier;
        QString text;
    } cases[] = {
        {std::nullopt, u"0.0"_s}, {0.0, u"0.0"_s},           {0.125, u"12.5"_s},
        {0.1255, u"12.55"_s},     {0.005, u"0.5"_s},         {0.33333, u"33.333"_s},
        {1.0, u"100.0"_s},        {0.1, u"10.0"_s},          {1.5, u"150.0"_s},
        {0.0004, u"0.04"_s},      {0.7 / 100, u"0.7"_s},     {-0.2, u"-20.0"_s},
        {1e300, u"1.0e302"_s},    {1.5e-300, u"1.5e-298"_s}, {std::nan(""), u"nan"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(settings::percentText(c.multiplier), c.text);
    }
}

TEST(RuleTextsTest, AShownPercentReadsBackAsTheStoredValue) {
    for (const double stored : {0.1255, 0.005, 0.33333, 1.0, 0.007, 1e300, 1.5e-300, -0.2}) {
        SCOPED_TRACE(stored);
        // Equality without a tolerance: 0.33333 shows as "33.333" and must come back as the same
        // double. 0.7 / 100 could not join this list, because its text "0.7" reads back as 0.007.
        EXPECT_EQ(settings::parsePercent(settings::percentText(stored)), stored);
    }
}

// Amounts are in cents, so 5000 is told as $50.00. An omitted multiplier or addition stays null,
// which a math step describes as 0.0% and $0.00.
RuleStep step(RuleType type, qint64 requested, std::optional<double> multiplier = {},
              std::optional<qint64> additionCents = {}) {
    RuleStep result;
    result.type = type;
    result.requested = requested;
    result.multiplier = multiplier;
    result.additionCents = additionCents;
    return result;
}

RuleStep capped(RuleStep step) {
    step.cappedAtOwed = true;
    return step;
}

TEST(RuleTextsTest, StepDescriptions) {
    const struct {
        RuleStep step;
        QString text;
    } cases[] = {
        {step(RuleType::minimum, 5000), u"Minimum $50.00"_s},
        {step(RuleType::math, 0, 0.25, 1000), u"\u00D7 25.0% + $10.00"_s},
        {step(RuleType::math, 0), u"\u00D7 0.0% + $0.00"_s},
        {step(RuleType::remainingBalance, 700), u"Remaining balance"_s},
        {capped(step(RuleType::minimum, 5000)), u"Minimum $50.00, capped at what is owed"_s},
        {capped(step(RuleType::math, 0, 0.5, 0)),
         u"\u00D7 50.0% + $0.00, capped at what is owed"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings::stepDescription(c.step), c.text);
    }
}

}  // namespace
