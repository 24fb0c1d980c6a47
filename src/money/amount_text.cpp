#include "money/amount_text.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "money/money_format.h"

using namespace Qt::StringLiterals;

namespace money {

namespace {

const QRegularExpression& amountGrammar() {
    static const QRegularExpression grammar(
        uR"(\A[+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?\z)"_s);
    return grammar;
}

qint64 saturatedRound(double value) {
    // 2^63 is exact in a double; anything at or beyond it cannot be held.
    constexpr double limit = 9223372036854775808.0;
    const double rounded = std::round(value);  // halves away from zero
    if (rounded >= limit) {
        return std::numeric_limits<qint64>::max();
    }
    if (rounded <= -limit) {
        return std::numeric_limits<qint64>::min();
    }
    return static_cast<qint64>(rounded);
}

}  // namespace

bool isAmountText(const QString& text) {
    return amountGrammar().match(text.trimmed()).hasMatch();
}

std::optional<qint64> parseAmountCents(const QString& text) {
    const QString trimmed = text.trimmed();
    if (!amountGrammar().match(trimmed).hasMatch()) {
        return std::nullopt;
    }
    // The C locale reads the grammar's texts whatever the user's locale; values beyond the
    // double range come back infinite (and saturate below), tiny ones as zero.
    const double value = QLocale::c().toDouble(trimmed);
    return saturatedRound(value * 100.0);
}

std::optional<QString> validateAmount(const QString& text) {
    if (isAmountText(text)) {
        return std::nullopt;
    }
    return QString::fromUtf16(invalidMessage);
}

QString amountEditText(qint64 cents) {
    const quint64 mag = magnitude(cents);
    const QString text = u"%1.%2"_s.arg(mag / 100).arg(mag % 100, 2, 10, QChar(u'0'));
    return cents < 0 ? u'-' + text : text;
}

}  // namespace money
