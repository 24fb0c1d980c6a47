// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/decimal_multiplier.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/saturating.h"

namespace engine {

namespace {

// 15 significant digits times a 64-bit amount stays below 10^35, within 128 bits.
__extension__ typedef unsigned __int128 Wide;

// The result fits only up to 10^38, since 128 bits end near 3.4 × 10^38; multiplyCents turns
// larger powers away before calling.
constexpr Wide _tenTo(int power) {
    Wide value = 1;
    for (int i = 0; i < power; ++i) {
        value *= 10;
    }
    return value;
}

quint64 _digitsValue(const QString& digits) {
    quint64 value = 0;
    for (const QChar digit : digits) {
        value = value * 10 + static_cast<quint64>(digit.digitValue());
    }
    return value;
}

}  // namespace

std::optional<DecimalValue> decimalOf(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // 15 significant digits, in the form "d.dddddddddddddde±xx".
    constexpr int fractionDigits = 14;
    // The longest text has a sign, 15 digits, a point and an exponent such as e-308, 22 characters
    // in all, so the conversion cannot run out of room.
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific, fractionDigits);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(written.ptr - buffer.data()));
    DecimalValue decimal;
    std::size_t at = 0;
    if (text[at] == '-') {
        decimal.negative = true;
        ++at;
    }
    const std::size_t mark = text.find('e');
    for (; at < mark; ++at) {
        if (text[at] != '.') {
            decimal.digits.append(QChar::fromLatin1(text[at]));
        }
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(mark + 1);
    // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over.
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    // Reading the digits as a whole number moves the point 14 places: 0.007 is written
    // 7.00000000000000e-03, so the exponent is -3 - 14 = -17. The loop then drops 14 zeros and
    // ends at digits 7, exponent -3.
    decimal.exponent = exponent - (decimal.digits.size() - 1);
    while (decimal.digits.size() > 1 && decimal.digits.endsWith(u'0')) {
        decimal.digits.chop(1);
        ++decimal.exponent;
    }
    if (decimal.digits == u"0") {
        return DecimalValue{false, decimal.digits, 0};  // -0.0 too
    }
    return decimal;
}

qint64 multiplyCents(double multiplier, qint64 cents) {
    const std::optional<DecimalValue> decimal = decimalOf(multiplier);
    if (!decimal) {
        return satRound(multiplier * static_cast<double>(cents));
    }
    const bool negative = decimal->negative != (cents < 0);
    // Negating after the cast to unsigned also works for the lowest 64-bit amount, whose magnitude
    // 2^63 has no signed counterpart.
    const quint64 magnitude =
        cents < 0 ? quint64{0} - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    Wide product = Wide{_digitsValue(decimal->digits)} * magnitude;

    // Anything at or beyond 2^63 saturates either sign.
    constexpr Wide limit = Wide{1} << 63;
    if (decimal->exponent >= 0) {
        // The product is tested before each step, so it is below 2^63 when multiplied and cannot
        // overflow 128 bits.
        for (qint64 i = 0; i < decimal->exponent && product < limit; ++i) {
            product *= 10;
        }
    } else if (decimal->exponent < -38) {
        product = 0;  // the product is below 10^35: far under half a cent
    } else {
        const Wide divisor = _tenTo(static_cast<int>(-decimal->exponent));
        const Wide remainder = product % divisor;
        product /= divisor;
        // For 0.7 % of 500 cents, 7 × 500 = 3500 over 1000 gives 3 with remainder 500; doubled
        // that is 1000, so the result is 4. The doubled remainder stays below 2 × 10^38, which 128
        // bits hold.
        if (remainder * 2 >= divisor) {
            ++product;  // halves away from zero
        }
    }
    if (negative) {
        return product >= limit ? minCents : -static_cast<qint64>(product);
    }
    return product >= limit ? maxCents : static_cast<qint64>(product);
}

}  // namespace engine
