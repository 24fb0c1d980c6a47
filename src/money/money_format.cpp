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
    const QString text =
        u"$"_s + addCommas(mag / 100) + u'.' + u"%1"_s.arg(mag % 100, 2, 10, QChar(u'0'));
    return cents < 0 ? u'-' + text : text;
}

QString formatCharge(qint64 cents) {
    return cents > 0 ? u'+' + formatCents(cents) : formatCents(cents);
}

}  // namespace money
