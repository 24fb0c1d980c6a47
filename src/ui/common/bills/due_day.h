// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// The due day cell's texts and its check.
namespace bills {

// "st", "nd", "rd" or "th": 11, 12 and 13 take "th", other days follow their last digit.
QString ordinalSuffix(qint64 day);

// The day with its suffix: 1st, 22nd, 13th.
QString dueDayText(qint64 day);

// The day of a whole decimal number from 1 to 31; none for anything else.
std::optional<qint64> parseDueDay(const QString& text);

// Why the text is refused (ui/common/cells/refusals.h) unless parseDueDay accepts the text.
std::optional<QString> validateDueDay(const QString& text);

}  // namespace bills
