#include <gtest/gtest.h>

#include <cmath>

#include "support/test_support.h"
#include "ui/settings/rule_texts.h"

using namespace Qt::StringLiterals;
using engine::RuleStep;
using engine::RuleType;

namespace {

TEST(RuleTextsTest, PercentTyped) {
    const struct {
        QString text;
        std::optional<double> multiplier;
    } cases[] = {
        {u"12.5"_s, 0.125},        {u" 10 "_s, 0.10},          {u"5."_s, 0.05},
        {u".5"_s, 0.005},          {u"-20"_s, -0.20},          {u"1e2"_s, 1.0},
        {u"12,5"_s, std::nullopt}, {u"12%"_s, std::nullopt},   {u""_s, std::nullopt},
        {u"nan"_s, std::nullopt},  {u"1e400"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto parsed = settings::parsePercent(c.text);
        ASSERT_EQ(parsed.has_value(), c.multiplier.has_value());
        if (parsed) {
            EXPECT_DOUBLE_EQ(*parsed, *c.multiplier);
        }
    }
}

TEST(RuleTextsTest, PercentShownWithOneDecimal) {
    const struct {
        std::optional<double> multiplier;
        QString text;
    } cases[] = {{std::nullopt, u"0.0"_s}, {0.125, u"12.5"_s}, {0.1, u"10.0"_s},
                 {0.25, u"25.0"_s},        {1.5, u"150.0"_s},  {0.0004, u"0.0"_s}};
    for (const auto& c : cases) {
        EXPECT_EQ(settings::percentText(c.multiplier), c.text);
    }
}

RuleStep step(RuleType type, qint64 requested, std::optional<double> multiplier = {},
              std::optional<qint64> additionCents = {}) {
    RuleStep result;
    result.type = type;
    result.requested = requested;
    result.multiplier = multiplier;
    result.additionCents = additionCents;
    return result;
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings::stepDescription(c.step), c.text);
    }
}

}  // namespace
