// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/decimal_multiplier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/saturating.h"

using namespace Qt::StringLiterals;

namespace {

// These special values have no decimal form, so decimalOf must return nothing for them, while
// multiplyCents must still answer: NaN counts as 0, and an infinity goes to the cent limit of its
// sign.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(DecimalOf, ReadsADoubleAsTheDecimalItStandsFor) {
    struct Case {
        double value;
        bool negative;
        QString digits;
        // Power of ten that scales the digits: 1255 with exponent -4 is 0.1255. Trailing zeros
        // move into it, so 1500 is 15 with exponent 2.
        qint64 exponent;
    };
    const Case cases[] = {
        {0.007, false, u"7"_s, -3},
        {0.7 / 100, false, u"7"_s, -3},  // the binary quotient lies below 0.007
        {0.1255, false, u"1255"_s, -4},
        {0.33333, false, u"33333"_s, -5},
        {1.0, false, u"1"_s, 0},
        {1500.0, false, u"15"_s, 2},
        {0.1 * 3, false, u"3"_s, -1},  // 0.30000000000000004 in binary
        {-0.125, true, u"125"_s, -3},
        {0.0, false, u"0"_s, 0},
        {1e300, false, u"1"_s, 300},
        {123456789012345.0, false, u"123456789012345"_s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto decimal = engine::decimalOf(c.value);
        // Must stop the test on failure, because the lines below dereference the optional.
        ASSERT_TRUE(decimal.has_value());
        EXPECT_EQ(decimal->negative, c.negative);
        EXPECT_EQ(decimal->digits, c.digits);
        EXPECT_EQ(decimal->exponent, c.exponent);
    }
    EXPECT_FALSE(engine::decimalOf(nan).has_value());
    EXPECT_FALSE(engine::decimalOf(inf).has_value());
    EXPECT_FALSE(engine::decimalOf(-inf).has_value());
}

// Ties go away from zero on both sides: 0.125 x 100 is 12.5 and gives 13, while -0.007 x 500 is
// -3.5 and gives -4.
TEST(MultiplyCents, RoundsTheExactDecimalProductHalfAwayFromZero) {
    struct Case {
        double multiplier;
        qint64 cents;
        qint64 expected;
    };
    // Products beyond the range stop at maxCents or minCents, and the sign of the product picks
    // the limit, so -1.0 x minCents gives maxCents. Zero cents stay 0 even against an infinite
    // multiplier.
    const Case cases[] = {
        {0.007, 500, 4},      // 3.5 cents
        {0.7 / 100, 500, 4},  // 0.7 % as the binary quotient used to store it
        {0.007, -500, -4},
        {-0.007, 500, -4},
        {0.015, 100, 2},  // 1.5 cents; 1.4999... in binary
        {0.125, 100, 13},
        {0.1255, 38258, 4801},  // 4801.379
        {0.005, 100, 1},        // 0.5 %
        {0.33333, 300, 100},    // 99.999
        {1.0, 12345, 12345},
        {0.0, 12345, 0},
        {0.4, 1, 0},
        {0.5, 1, 1},
        {1e-300, engine::maxCents, 0},
        {2.0, engine::maxCents, engine::maxCents},
        {2.0, engine::minCents, engine::minCents},
        {-1.0, engine::minCents, engine::maxCents},
        {1.0, engine::minCents, engine::minCents},
        {1e300, 1, engine::maxCents},
        {-1e300, 1, engine::minCents},
        {nan, 500, 0},
        {inf, 500, engine::maxCents},
        {-inf, 500, engine::minCents},
        {inf, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multiplier << " x " << c.cents);
        EXPECT_EQ(engine::multiplyCents(c.multiplier, c.cents), c.expected);
    }
}

}  // namespace
