// SPDX-License-Identifier: GPL-3.0-or-later
#include "money/rate_text.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace money {

namespace {

// Captures: whole digits, decimals (one or two, after a point with or without whole digits).
const QRegularExpression& rateGrammar() {
    static const QRegularExpression grammar(
        uR"(\A(?:([0-9]+)(?:\.([0-9]{0,2}))?|\.([0-9]{1,2}))\s*%?\z)"_s);
    return grammar;
}

}  // namespace

RateEntry parseRate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return {true, std::nullopt};
    }
    const auto match = rateGrammar().match(trimmed);
    if (!match.hasMatch()) {
        return {};
    }
    const QString whole = match.captured(1);
    // Group 2 takes part whenever a point follows whole digits, even with nothing after it as in
    // "7."; group 3 holds the decimals of ".5". With neither, as in "7", the string is empty.
    QString decimals = match.hasCaptured(2) ? match.captured(2) : match.captured(3);
    // Padding on the right turns the decimals into hundredths: "5" becomes "50", so "19.5" gives
    // 1950 and not 1905.
    decimals = decimals.leftJustified(2, u'0');
    // More whole digits than any allowed rate has: refused before the number could overflow.
    QString digits = whole;
    while (digits.size() > 1 && digits.startsWith(u'0')) {
        digits.remove(0, 1);
    }
    if (digits.size() > 4) {
        return {};
    }
    // An empty whole part, as in ".5", converts to 0, which leaves 50.
    const qint64 basisPoints = digits.toLongLong() * 100 + decimals.toLongLong();
    // Four whole digits still admit 9999.99, so the limit itself is checked here: "1000.01" makes
    // 100001 and is refused.
    if (basisPoints > maxRateBasisPoints) {
        return {};
    }
    return {true, basisPoints};
}

std::optional<QString> validateRate(const QString& text) {
    if (parseRate(text).valid) {
        return std::nullopt;
    }
    return QString::fromUtf16(invalidRateMessage);
}

QString rateEditText(qint64 basisPoints) {
    const qint64 whole = basisPoints / 100;
    const qint64 rest = basisPoints % 100;
    if (rest == 0) {
        return QString::number(whole);
    }
    // Padding keeps the zero of 1905 ("05", so "19.05"); for 1950 the last zero of "50" is then
    // cut, giving "19.5".
    QString decimals = u"%1"_s.arg(rest, 2, 10, QChar(u'0'));
    if (decimals.endsWith(u'0')) {
        decimals.chop(1);
    }
    return QString::number(whole) + u'.' + decimals;
}

QString rateText(qint64 basisPoints) {
    return rateEditText(basisPoints) + u'%';
}

}  // namespace money
