// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// One month's interest on a balance at a yearly rate in basis points: balance × rate / 12,
// in whole cents, half a cent away from zero. Worked in 128 bits, so that no balance or rate a
// file can hold overflows before the result is held at the 64-bit ends.
namespace engine {

qint64 monthlyInterestCents(qint64 balanceCents, qint64 rateBasisPoints);

}  // namespace engine
