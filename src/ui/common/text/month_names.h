// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// English month names by month number (1 = January); empty outside 1 to 12.
QString fullMonthName(qint64 month);
QString shortMonthName(qint64 month);

// The month a full or three-letter English name stands for, in any case ("dec", "December");
// none for anything else.
std::optional<qint64> monthNumberOf(QStringView name);
