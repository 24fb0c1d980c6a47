// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <cmath>
#include <limits>

// Amount text saturates at the 64-bit ends, so sums of user amounts can leave the range. The
// engine adds and subtracts through these helpers, which stop at the ends instead of
// overflowing (signed overflow would be undefined behaviour).
namespace engine {

inline constexpr qint64 maxCents = std::numeric_limits<qint64>::max();
inline constexpr qint64 minCents = std::numeric_limits<qint64>::min();

constexpr qint64 satAdd(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_add_overflow(a, b, &result)) {
        return b > 0 ? maxCents : minCents;
    }
    return result;
}

constexpr qint64 satSub(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_sub_overflow(a, b, &result)) {
        return b < 0 ? maxCents : minCents;
    }
    return result;
}

constexpr qint64 satMul(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_mul_overflow(a, b, &result)) {
        return (a < 0) == (b < 0) ? maxCents : minCents;
    }
    return result;
}

constexpr qint64 satNeg(qint64 a) {
    return satSub(0, a);
}

// Nearest whole number, halves away from zero (2.5 -> 3, -2.5 -> -3), held at the 64-bit ends.
// NaN has no sensible amount and counts as 0.
inline qint64 satRound(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exact in a double; every double at or beyond it is out of range.
    constexpr double limit = 9223372036854775808.0;
    const double rounded = std::round(value);
    if (rounded >= limit) {
        return maxCents;
    }
    if (rounded <= -limit) {
        return minCents;
    }
    return static_cast<qint64>(rounded);
}

}  // namespace engine
