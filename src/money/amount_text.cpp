// SPDX-License-Identifier: GPL-3.0-or-later
#include "money/amount_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "money/money_format.h"

using namespace Qt::StringLiterals;

namespace money {

namespace {

// Captures: sign (before a dollar sign or without one), sign after the dollar sign, whole digits
// (plain, or grouped by commas after a first group that does not start with 0, since "0,123" is
// a decimal comma rather than a grouping), fraction digits (after a point with or without whole
// digits), exponent.
const QRegularExpression& amountGrammar() {
    static const QRegularExpression grammar(
        uR"(\A(?:([+-]?)\$?|\$([+-])))"
        uR"((?:([1-9][0-9]{0,2}(?:,[0-9]{3})+|[0-9]+)(?:\.([0-9]*))?|\.([0-9]+)))"
        uR"((?:[eE]([+-]?[0-9]+))?\z)"_s);
    return grammar;
}

// The exponent, held within a bound far beyond any text's length, so that clamping it changes
// no result: with a larger magnitude every value saturates or rounds to zero all the same.
qint64 exponentOf(QStringView text) {
    constexpr qint64 bound = 1'000'000'000'000;
    const bool negative = text.startsWith(u'-');
    qint64 value = 0;
    for (const QChar digit : text) {
        if (digit.isDigit()) {
            value = std::min(bound, value * 10 + digit.digitValue());
        }
    }
    return negative ? -value : value;
}

// Whole cents of the decimal number digits × 10^scale, halves away from zero. Any result
// above 2^63 stands for "beyond the 64-bit range" and saturates either sign.
quint64 centsMagnitude(QStringView digits, qint64 scale) {
    qsizetype firstSignificant = 0;
    while (firstSignificant < digits.size() && digits[firstSignificant] == u'0') {
        ++firstSignificant;
    }
    digits = digits.sliced(firstSignificant);
    if (digits.isEmpty()) {
        return 0;
    }
    // Digits of the whole number of cents, before rounding.
    const qint64 wholeDigits = digits.size() + scale;
    if (wholeDigits > 19) {
        return std::numeric_limits<quint64>::max();  // at least 10^19 cents
    }
    if (wholeDigits < 0) {
        return 0;  // below a tenth of a cent
    }
    quint64 cents = 0;  // below 10^19, which fits
    for (qint64 i = 0; i < wholeDigits; ++i) {
        const int digit = i < digits.size() ? digits[i].digitValue() : 0;
        cents = cents * 10 + static_cast<quint64>(digit);
    }
    if (wholeDigits < digits.size() && digits[wholeDigits].digitValue() >= 5) {
        ++cents;  // the first digit dropped is worth at least half a cent
    }
    return cents;
}

}  // namespace

bool isAmountText(const QString& text) {
    return amountGrammar().match(text.trimmed()).hasMatch();
}

std::optional<qint64> parseAmountCents(const QString& text) {
    const auto match = amountGrammar().match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The number exactly as typed: its digits without the point, and the power of ten that
    // turns them into cents.
    const QString whole = match.captured(3).remove(u',');
    const QString fraction = match.hasCaptured(4) ? match.captured(4) : match.captured(5);
    const qint64 scale = exponentOf(match.capturedView(6)) + 2 - fraction.size();
    const quint64 magnitude = centsMagnitude(whole + fraction, scale);

    if (match.capturedView(1) == u"-" || match.capturedView(2) == u"-") {
        if (magnitude >= quint64{1} << 63) {
            return std::numeric_limits<qint64>::min();
        }
        return -static_cast<qint64>(magnitude);
    }
    if (magnitude > static_cast<quint64>(std::numeric_limits<qint64>::max())) {
        return std::numeric_limits<qint64>::max();
    }
    return static_cast<qint64>(magnitude);
}

std::optional<QString> validateAmount(const QString& text) {
    if (isAmountText(text)) {
        return std::nullopt;
    }
    return QString::fromUtf16(invalidMessage);
}

std::optional<QString> validateOptionalAmount(const QString& text) {
    return text.trimmed().isEmpty() ? std::nullopt : validateAmount(text);
}

QString amountEditText(qint64 cents) {
    const quint64 mag = magnitude(cents);
    const QString text = u"%1.%2"_s.arg(mag / 100).arg(mag % 100, 2, 10, QChar(u'0'));
    return cents < 0 ? u'-' + text : text;
}

}  // namespace money
