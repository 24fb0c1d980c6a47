// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The one conversion of cents into display text.
namespace money {

// "$1,234.56", "-$0.07": always two decimals, minus before the dollar sign.
QString formatCents(qint64 cents);

// formatCents with an explicit "+" for positive amounts; zero has no sign.
QString formatCharge(qint64 cents);

// Decimal digits of n with a comma before every group of three: 1234567 -> "1,234,567".
QString addCommas(quint64 n);

// Magnitude of a signed amount; also correct for the most negative 64-bit value.
quint64 magnitude(qint64 cents);

}  // namespace money
