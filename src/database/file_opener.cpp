// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/file_opener.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

#include "database/checked_file.h"
#include "database/database_error.h"
#include "database/file_trust.h"
#include "database/schema.h"

namespace database_detail {

void prepareOpenedBudget(SQLite::Database& db,
                         const std::function<void(SQLite::Database&)>& beforeUpgrade,
                         const std::function<bool()>& unchangedSinceChecked) {
    trust::harden(db);
    // Checked before anything is written to the file; a file of an older layout once it has
    // been brought to the current one.
    trust::refuseForeignObjects(db);
    const bool current = schema::readVersion(db) == schema::currentVersion;
    if (current) {
        trust::refuseForeignLayout(db);
        // Every value is read for its kind, unless the file is as this program left it.
        if (!unchangedSinceChecked || !unchangedSinceChecked()) {
            trust::refuseWrongKinds(db);
        }
    }
    schema::prepare(db, [&] {
        if (beforeUpgrade) {
            beforeUpgrade(db);
        }
    });
    if (!current) {
        trust::refuseForeignLayout(db);
        trust::refuseWrongKinds(db);
    }
}

std::unique_ptr<SQLite::Database> openBudgetFile(
    const QString& filePath, std::chrono::milliseconds busyTimeout, MissingFile missing,
    const std::function<void(SQLite::Database&)>& beforeUpgrade) {
    if (filePath.isEmpty()) {
        throw DatabaseError("no application data folder is available for the database");
    }
    const bool existed = QFileInfo::exists(filePath);
    if (missing == MissingFile::fail && !existed) {
        throw FileMovedError();
    }
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw DatabaseError(
            "cannot create the database folder " + QDir::toNativeSeparators(folder).toStdString(),
            SQLITE_CANTOPEN, SQLITE_CANTOPEN);
    }
    // Once the file has been opened, a file gone from the path is never made again: it may be
    // on its way back (a sync tool moving it), and a new empty budget would take its place.
    const int flags = missing == MissingFile::create ? SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE
                                                     : SQLite::OPEN_READWRITE;
    std::unique_ptr<SQLite::Database> db;
    try {
        db = std::make_unique<SQLite::Database>(filePath.toUtf8().constData(), flags);
    } catch (const SQLite::Exception& error) {
        if (missing == MissingFile::fail && !QFileInfo::exists(filePath)) {
            throw FileMovedError();
        }
        throw DatabaseError(
            std::string(error.what()) + ": " + QDir::toNativeSeparators(filePath).toStdString(),
            error.getErrorCode(), error.getExtendedErrorCode());
    }
    // SQLite would take an empty file for a new one and write a new budget into it.
    if (existed && QFileInfo(filePath).size() == 0) {
        throw DatabaseError("This is not a budget file: the file at " +
                                QDir::toNativeSeparators(filePath).toStdString() +
                                " is empty (0 bytes).",
                            SQLITE_NOTADB, SQLITE_NOTADB);
    }
    db->setBusyTimeout(static_cast<int>(busyTimeout.count()));
    prepareOpenedBudget(*db, beforeUpgrade,
                        [&filePath] { return trust::unchangedSinceChecked(filePath); });
    return db;
}

}  // namespace database_detail
