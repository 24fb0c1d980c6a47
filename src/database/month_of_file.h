// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "database/month_data.h"
#include "database/records.h"

// One month read from a budget file by a reader beside the program (an export from the command
// line): the file is opened read-only and copied into memory, where an older layout is brought up
// to date, so nothing is written to it and no running program's lock is taken.
struct MonthOfFile {
    MonthData data;
    QList<PaymentRule> rules;  // in the order the solver applies them

    bool operator==(const MonthOfFile&) const = default;
};

// The month of that year and month (1 to 12), or none when the file has no such month. Throws
// DatabaseError, naming the file or what was found in it, when the file is missing, empty,
// damaged, of a newer version or no budget file of this program.
std::optional<MonthOfFile> readMonthOfFile(const QString& filePath, qint64 year, qint64 month);
