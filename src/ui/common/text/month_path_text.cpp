// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/text/month_path_text.h"

#include <QStringList>

#include "engine/saturating.h"
#include "money/money_format.h"
#include "ui/common/text/month_names.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

QString pathDayText(qint64 month, int day) {
    return shortMonthName(month) + u' ' + QString::number(day);
}

QString lowestPointText(const engine::MonthPath& path, qint64 month) {
    // A lowestDay below 1 marks a path without days, where lowestCents has no day to go with.
    if (path.lowestDay < 1) {
        return {};
    }
    return u"Lowest: %1 on %2"_s.arg(money::formatCents(path.lowestCents),
                                     pathDayText(month, path.lowestDay));
}

QString daysUnderBufferText(const engine::MonthPath& path) {
    const qsizetype count = path.daysUnderBuffer.size();
    if (count == 0) {
        return {};
    }
    return count == 1 ? u"1 day under the buffer"_s
                      : u"%1 days under the buffer"_s.arg(QString::number(count));
}

QString dayRunsText(const QList<int>& days, qint64 month) {
    QStringList runs;
    // Each pass takes one run and jumps past it. For 3, 12, 13, 14 the first pass ends where it
    // starts and gives one day; the second starts at index 1, stretches to index 3 and gives "12
    // to 14". The days must come in ascending order: a repeated or earlier day starts a new run.
    for (qsizetype start = 0; start < days.size();) {
        qsizetype end = start;
        // The bound is tested before days[end + 1] is read, so the last run stops at the end of
        // the list.
        while (end + 1 < days.size() && days[end + 1] == days[end] + 1) {
            ++end;
        }
        runs.append(end == start ? pathDayText(month, days[start])
                                 : pathDayText(month, days[start]) + u" to "_s +
                                       pathDayText(month, days[end]));
        start = end + 1;
    }
    return runs.join(u", "_s);
}

QString balanceCurveText(const engine::MonthPath& path, qint64 month) {
    if (path.lowestDay < 1) {
        return u"Balance curve"_s;
    }
    QString text = u"Balance curve: lowest %1 on %2"_s.arg(money::formatCents(path.lowestCents),
                                                           pathDayText(month, path.lowestDay));
    if (!path.daysUnderBuffer.isEmpty()) {
        text += u"; under the buffer "_s + dayRunsText(path.daysUnderBuffer, month);
    }
    return text;
}

QString monthAnswersText(qint64 netBalanceCents, const engine::MonthPath& path, qint64 month,
                         qint64 bufferCents) {
    QString text = u"Net balance "_s + money::formatCents(netBalanceCents);
    // The buffer's status and margin as its chip shows them; no buffer, no chip.
    if (bufferCents > 0) {
        // A balance equal to the buffer counts as OK. The plus is added here, while a negative
        // margin brings its own minus from formatCents(): 192750 against a buffer of 200000 is LOW
        // with a margin of -7250 cents.
        const bool ok = netBalanceCents >= bufferCents;
        text += u", buffer %1 %2%3"_s.arg(
            ok ? u"OK"_s : u"LOW"_s, ok ? u"+"_s : QString(),
            money::formatCents(engine::satSub(netBalanceCents, bufferCents)));
    }
    if (path.lowestDay < 1) {
        return text;
    }
    text += u"; lowest %1 on %2"_s.arg(money::formatCents(path.lowestCents),
                                       pathDayText(month, path.lowestDay));
    if (path.lowestCents < 0) {
        text += u", under zero"_s;
    }
    // Without a buffer the days are left out even if the path lists some, in step with the buffer
    // part above.
    if (bufferCents > 0 && !path.daysUnderBuffer.isEmpty()) {
        text += u", "_s + daysUnderBufferText(path);
    }
    return text;
}

QRgb pathColour(const engine::MonthPath& path, qint64 bufferCents) {
    // Zero is tested first, because a path under zero is also under a positive buffer and would
    // otherwise turn amber. A lowest point exactly at the buffer stays calm, and with a buffer of
    // 0 amber cannot occur.
    if (path.lowestCents < 0) {
        return theme::alertRed;
    }
    if (path.lowestCents < bufferCents) {
        return theme::warnAmber;
    }
    return theme::textLabel;
}
