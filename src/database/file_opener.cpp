#include "database/file_opener.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

#include "database/database_error.h"
#include "database/schema.h"

namespace database_detail {

std::unique_ptr<SQLite::Database> openBudgetFile(
    const QString& filePath, std::chrono::milliseconds busyTimeout, MissingFile missing,
    const std::function<void(SQLite::Database&)>& beforeUpgrade) {
    if (filePath.isEmpty()) {
        throw DatabaseError("no application data folder is available for the database");
    }
    if (missing == MissingFile::fail && !QFileInfo::exists(filePath)) {
        throw FileMovedError();
    }
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw DatabaseError(
            "cannot create the database folder " + QDir::toNativeSeparators(folder).toStdString(),
            SQLITE_CANTOPEN, SQLITE_CANTOPEN);
    }
    std::unique_ptr<SQLite::Database> db;
    try {
        db = std::make_unique<SQLite::Database>(filePath.toUtf8().constData(),
                                                SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    } catch (const SQLite::Exception& error) {
        throw DatabaseError(
            std::string(error.what()) + ": " + QDir::toNativeSeparators(filePath).toStdString(),
            error.getErrorCode(), error.getExtendedErrorCode());
    }
    db->setBusyTimeout(static_cast<int>(busyTimeout.count()));
    schema::prepare(*db, [&] {
        if (beforeUpgrade) {
            beforeUpgrade(*db);
        }
    });
    return db;
}

}  // namespace database_detail
