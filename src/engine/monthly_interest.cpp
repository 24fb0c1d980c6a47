// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/monthly_interest.h"

#include "engine/saturating.h"

namespace engine {

namespace {
__extension__ typedef __int128 Wide;
}  // namespace

qint64 monthlyInterestCents(qint64 balanceCents, qint64 rateBasisPoints) {
    // Basis points per year to a fraction per month: 10000 × 12.
    constexpr Wide perMonth = 120'000;
    const Wide product = Wide{balanceCents} * Wide{rateBasisPoints};
    const bool negative = product < 0;
    const Wide magnitude = negative ? -product : product;
    const Wide rounded = (magnitude + perMonth / 2) / perMonth;
    const Wide result = negative ? -rounded : rounded;
    if (result > Wide{maxCents}) {
        return maxCents;
    }
    if (result < Wide{minCents}) {
        return minCents;
    }
    return static_cast<qint64>(result);
}

}  // namespace engine
