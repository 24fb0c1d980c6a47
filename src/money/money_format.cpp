// SPDX-License-Identifier: GPL-3.0-or-later
#include "money/money_format.h"

using namespace Qt::StringLiterals;

namespace money {

quint64 magnitude(qint64 cents) {
    // Negating in unsigned arithmetic is defined for every value, the most negative included.
    const auto bits = static_cast<quint64>(cents);
    return cents < 0 ? 0 - bits : bits;
}

QString addCommas(quint64 n) {
    const QString digits = QString::number(n);
    QString result;
    result.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const qsizetype remaining = digits.size() - i;
        if (i > 0 && remaining % 3 == 0) {
            result += u',';
        }
        result += digits[i];
    }
    return result;
}

QString formatCents(qint64 cents) {
    const quint64 mag = magnitude(cents);
    const auto digit = [](quint64 n) { return QChar(static_cast<char16_t>(u'0' + n)); };
    // Built in one string: a reload formats the running balance of every row again.
    QString text;
    text.reserve(32);
    if (cents < 0) {
        text += u'-';
    }
    text += u'$';
    text += addCommas(mag / 100);
    text += u'.';
    text += digit(mag % 100 / 10);
    text += digit(mag % 10);
    return text;
}

QString formatCharge(qint64 cents) {
    return cents > 0 ? u'+' + formatCents(cents) : formatCents(cents);
}

}  // namespace money
