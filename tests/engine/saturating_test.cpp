// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/saturating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::maxCents;
using engine::minCents;

// Checks the saturating cent arithmetic with two tables of inputs and expected results, one for
// integer operations and one for rounding doubles. Each row is independent, and a result beyond
// the qint64 range is expected to stop at minCents or maxCents instead of wrapping.
TEST(Saturating, AddSubtractMultiplyStopAtTheEnds) {
    enum class Op { add, sub, mul };
    struct Case {
        Op op;
        qint64 a;
        qint64 b;
        qint64 expected;
    };
    // The negative end reaches one further than the positive one, so 0 - minCents is one too large
    // and clamps, while -1 - minCents lands exactly on maxCents.
    const Case cases[] = {
        {Op::add, 2, 3, 5},
        {Op::add, maxCents, 1, maxCents},
        {Op::add, maxCents - 1, 1, maxCents},
        {Op::add, minCents, -1, minCents},
        {Op::add, maxCents, minCents, -1},
        {Op::sub, 2, 3, -1},
        {Op::sub, minCents, 1, minCents},
        {Op::sub, 0, minCents, maxCents},
        {Op::sub, -1, minCents, maxCents},
        {Op::sub, maxCents, -1, maxCents},
        {Op::sub, minCents, minCents, 0},
        {Op::mul, -4, 5, -20},
        {Op::mul, maxCents, 2, maxCents},
        {Op::mul, maxCents, -2, minCents},
        {Op::mul, minCents, -1, maxCents},
        {Op::mul, minCents, 1, minCents},
    };
    for (const Case& c : cases) {
        // Names the failing row; the scoped enum has no stream output, hence the cast (0 add, 1
        // sub, 2 mul).
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.op) << ' ' << c.a << ' ' << c.b);
        switch (c.op) {
            case Op::add:
                EXPECT_EQ(engine::satAdd(c.a, c.b), c.expected);
                break;
            case Op::sub:
                EXPECT_EQ(engine::satSub(c.a, c.b), c.expected);
                break;
            case Op::mul:
                EXPECT_EQ(engine::satMul(c.a, c.b), c.expected);
                break;
        }
    }
    // Negating minCents would give maxCents + 1, so it clamps; negating maxCents fits.
    EXPECT_EQ(engine::satNeg(minCents), maxCents);
    EXPECT_EQ(engine::satNeg(maxCents), minCents + 1);
}

TEST(Saturating, RoundsHalvesAwayFromZeroAndHoldsTheEnds) {
    struct Case {
        double value;
        qint64 expected;
    };
    // 9.3e18 lies past 2^63 (about 9.22e18) and clamps, NaN gives 0, and the last row must convert
    // exactly, 1024 below 2^63, without clamping.
    const Case cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {0.5, 1},
        {-0.5, -1},
        {12.5, 13},
        {-12.5, -13},
        {28.7, 29},
        {2.4999, 2},
        {-0.4, 0},
        {9.3e18, maxCents},
        {-9.3e18, minCents},
        {std::numeric_limits<double>::infinity(), maxCents},
        {-std::numeric_limits<double>::infinity(), minCents},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {9223372036854774784.0, 9223372036854774784},  // the largest double below 2^63
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::satRound(c.value), c.expected) << c.value;
    }
}

}  // namespace
