// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/month_of_file.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

#include "database/database_error.h"
#include "database/file_opener.h"
#include "database/month_data_reader.h"

namespace {

// How long the copy waits for a running program's write to end.
constexpr int busyTimeoutMs = 5000;

std::string shownPath(const QString& filePath) {
    return QDir::toNativeSeparators(filePath).toStdString();
}

}  // namespace

std::optional<MonthOfFile> readMonthOfFile(const QString& filePath, qint64 year, qint64 month) {
    // SQLite would take an empty name for a new temporary database.
    if (filePath.isEmpty()) {
        throw DatabaseError("no application data folder is available for the budget file");
    }
    // SQLite reads an empty file as an empty database, which is no budget.
    if (QFileInfo(filePath).isFile() && QFileInfo(filePath).size() == 0) {
        throw DatabaseError(
            "This is not a budget file: the file at " + shownPath(filePath) + " is empty.",
            SQLITE_NOTADB, SQLITE_NOTADB);
    }
    SQLite::Database copy(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    try {
        SQLite::Database file(filePath.toUtf8().constData(), SQLite::OPEN_READONLY);
        file.setBusyTimeout(busyTimeoutMs);
        SQLite::Backup backup(copy, file);
        backup.executeStep();
    } catch (const SQLite::Exception& error) {
        throw DatabaseError(std::string(error.what()) + ": " + shownPath(filePath),
                            error.getErrorCode(), error.getExtendedErrorCode());
    }
    database_detail::prepareOpenedBudget(copy);
    const std::optional<MonthPlan> plan = selectMonthPlan(copy, year, month);
    if (!plan) {
        return std::nullopt;
    }
    return MonthOfFile{selectMonthData(copy, plan->id), selectPaymentRules(copy, plan->id)};
}
