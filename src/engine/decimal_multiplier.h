// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// Multipliers (a math rule's percent) are stored as doubles, but what the user typed is a
// decimal: 0.7 % is 0.007, whose binary fraction lies a hair below it (and 0.7 / 100 in binary
// lies further below). Figures and texts work with the decimal a double stands for: its value to
// 15 significant digits, the most a double carries faithfully. Every decimal of up to 15
// significant digits, once read as the nearest double, comes back as itself.
namespace engine {

// value = ±digits × 10^exponent; digits has neither leading nor trailing zeros ("0" for zero).
struct DecimalValue {
    bool negative = false;
    QString digits;
    qint64 exponent = 0;

    bool operator==(const DecimalValue&) const = default;
};

// None for NaN and the infinities.
std::optional<DecimalValue> decimalOf(double value);

// multiplier × cents in exact decimal terms, rounded to whole cents half away from zero like
// typed amounts (0.7 % of 500 cents is 3.5, so 4), saturated at the 64-bit ends. A multiplier
// that is NaN counts as 0 and an infinite one saturates.
qint64 multiplyCents(double multiplier, qint64 cents);

}  // namespace engine
