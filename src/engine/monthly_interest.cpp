// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/monthly_interest.h"

#include "engine/saturating.h"

namespace engine {

namespace {
// Named apart from the decimal multiplier's unsigned one: a unity build may compile both at once.
__extension__ typedef __int128 SignedWide;
}  // namespace

qint64 monthlyInterestCents(qint64 balanceCents, qint64 rateBasisPoints) {
    // Basis points per year to a fraction per month: 10000 × 12.
    constexpr SignedWide perMonth = 120'000;
    const SignedWide product = SignedWide{balanceCents} * SignedWide{rateBasisPoints};
    const bool negative = product < 0;
    const SignedWide magnitude = negative ? -product : product;
    const SignedWide rounded = (magnitude + perMonth / 2) / perMonth;
    const SignedWide result = negative ? -rounded : rounded;
    if (result > SignedWide{maxCents}) {
        return maxCents;
    }
    if (result < SignedWide{minCents}) {
        return minCents;
    }
    return static_cast<qint64>(result);
}

}  // namespace engine
