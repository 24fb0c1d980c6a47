// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <QString>

#include "engine/month_path.h"

// The words and colour the top bar and the balance curve give the month's path.

// "Dec 14": a day of the plan's month.
QString pathDayText(qint64 month, int day);

// "Lowest: $212.40 on Dec 14"; empty for a month without days.
QString lowestPointText(const engine::MonthPath& path, qint64 month);

// "3 days under the buffer", "1 day under the buffer"; empty when there are none.
QString daysUnderBufferText(const engine::MonthPath& path);

// "Dec 3, Dec 12 to Dec 14": runs of days joined.
QString dayRunsText(const QList<int>& days, qint64 month);

// "Balance curve: lowest $212.40 on Dec 14; under the buffer Dec 12 to Dec 14", what a screen
// reader hears for the curve.
QString balanceCurveText(const engine::MonthPath& path, qint64 month);

// What an edit moved, in the words a screen reader speaks: "Net balance $1,927.50, buffer LOW
// -$72.50; lowest -$12.50 on Dec 10, under zero, 3 days under the buffer". Without a buffer the
// buffer is not named; a month without days says the net balance only.
QString monthAnswersText(qint64 netBalanceCents, const engine::MonthPath& path, qint64 month,
                         qint64 bufferCents);

// alertRed when the path goes under zero, warnAmber under the buffer, else the calm label
// colour.
QRgb pathColour(const engine::MonthPath& path, qint64 bufferCents);
