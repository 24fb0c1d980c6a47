// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/bills/due_day.h"

#include "ui/common/cells/refusals.h"

using namespace Qt::StringLiterals;

namespace bills {

// Writes due days as ordinals and reads typed days back. validateDueDay rests on parseDueDay and
// returns a refusal exactly when parsing gives no day, so the two cannot disagree.
QString ordinalSuffix(qint64 day) {
    if (day == 11 || day == 12 || day == 13) {
        return u"th"_s;
    }
    // A C++ remainder keeps the sign of the dividend; adding 10 brings -1 to 9, within the digits
    // 0 to 9.
    switch ((day % 10 + 10) % 10) {
        case 1:
            return u"st"_s;
        case 2:
            return u"nd"_s;
        case 3:
            return u"rd"_s;
        default:
            return u"th"_s;
    }
}

QString dueDayText(qint64 day) {
    return QString::number(day) + ordinalSuffix(day);
}

std::optional<qint64> parseDueDay(const QString& text) {
    const QString trimmed = text.trimmed();
    // ASCII digits only: no sign, no fraction, no exponent.
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    // A long run of digits passes the loop but overflows here, which clears ok; 007 reads as 7.
    const qint64 day = trimmed.toLongLong(&ok);
    if (!ok || day < 1 || day > 31) {
        return std::nullopt;
    }
    return day;
}

std::optional<QString> validateDueDay(const QString& text) {
    if (parseDueDay(text)) {
        return std::nullopt;
    }
    return QString::fromUtf16(dayOfMonthRefusal);
}

}  // namespace bills
