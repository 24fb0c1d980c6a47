// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/backup_copy.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "database/database_error.h"
#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace backups {

namespace {

const QString partialSuffix = u".partial"_s;
constexpr int busyAttempts = 250;
constexpr int busyPauseMs = 20;
// The copy and its check go through every page once: a small cache (in KiB) serves them as well
// as a large one, and keeps a start's memory low.
constexpr const char* smallPageCache = "PRAGMA cache_size = -64;";

std::string nativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

// A copy killed half-way leaves its partial file and, when killed inside its write, the
// journal SQLite kept beside it. Names are compared as they are: a wildcard filter would compile
// a regular expression on every day's first start.
void removeLeftovers(QDir folder) {
    const QString partial = u".sqlite"_s + partialSuffix;
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (name.startsWith(u"tally_nest-"_s) && name.contains(partial)) {
            folder.remove(name);
        }
    }
}

void copyInto(SQLite::Database& source, const QString& target) {
    SQLite::Database copy(target.toUtf8().constData(),
                          SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    copy.exec(smallPageCache);
    sqlite3_backup* backup =
        sqlite3_backup_init(copy.getHandle(), "main", source.getHandle(), "main");
    if (backup == nullptr) {
        throw DatabaseError(
            "cannot start the backup: " + std::string(sqlite3_errmsg(copy.getHandle())),
            sqlite3_errcode(copy.getHandle()), sqlite3_extended_errcode(copy.getHandle()));
    }
    // All pages in one step, read under one lock, so the copy is one consistent state of the file;
    // while another program commits, the step is tried again a little later.
    for (int attempt = 0; attempt < busyAttempts; ++attempt) {
        const int step = sqlite3_backup_step(backup, -1);
        if (step != SQLITE_BUSY && step != SQLITE_LOCKED) {
            break;
        }
        sqlite3_sleep(busyPauseMs);
    }
    const int result = sqlite3_backup_finish(backup);
    if (result != SQLITE_OK) {
        throw DatabaseError("the backup copy failed: " + std::string(sqlite3_errstr(result)),
                            result & 0xff, result);
    }
}

// Returns the copy's months.
qint64 verify(const QString& target, int expectedVersion) {
    SQLite::Database copy(target.toUtf8().constData(), SQLite::OPEN_READONLY);
    copy.exec(smallPageCache);
    const std::string check = copy.execAndGet("PRAGMA integrity_check;").getString();
    if (check != "ok") {
        throw DatabaseError("the backup copy failed its integrity check (" + check + ")",
                            SQLITE_CORRUPT, SQLITE_CORRUPT);
    }
    const int version = schema::readVersion(copy);
    if (version != expectedVersion) {
        throw DatabaseError("the backup copy reads back version " + std::to_string(version) +
                                " instead of " + std::to_string(expectedVersion),
                            SQLITE_CORRUPT, SQLITE_CORRUPT);
    }
    return copy.execAndGet(R"(SELECT COUNT(*) FROM "month_plans";)").getInt64();
}

}  // namespace

BackupInfo takeVerified(SQLite::Database& source, const QString& folder, const QDateTime& now,
                        const Reason& reason) {
    if (!QDir().mkpath(folder)) {
        throw DatabaseError("cannot create the backups folder " + nativePath(folder),
                            SQLITE_CANTOPEN, SQLITE_CANTOPEN);
    }
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
        const int error = errno;
        throw DatabaseError("the backups folder " + nativePath(folder) +
                                " cannot be written: " + std::strerror(error),
                            SQLITE_CANTOPEN, SQLITE_CANTOPEN, error);
    }
    const QDir dir(folder);
    removeLeftovers(dir);
    const QString name = freeName(folder, now, reason);
    const QString finalPath = dir.filePath(name);
    const QString partialPath = finalPath + partialSuffix;
    const int version = schema::readVersion(source);
    qint64 months = 0;
    try {
        copyInto(source, partialPath);
        months = verify(partialPath, version);
    } catch (const SQLite::Exception& error) {
        QFile::remove(partialPath);
        throw DatabaseError(std::string("the backup copy failed: ") + error.what(),
                            error.getErrorCode(), error.getExtendedErrorCode());
    } catch (...) {
        QFile::remove(partialPath);
        throw;
    }
    if (::rename(QFile::encodeName(partialPath).constData(),
                 QFile::encodeName(finalPath).constData()) != 0) {
        QFile::remove(partialPath);
        throw DatabaseError("cannot name the backup copy " + nativePath(finalPath));
    }
    syncFolder(folder);
    BackupInfo info;
    info.path = finalPath;
    info.takenAt = *timeOfName(name);
    info.reason = reason;
    info.version = version;
    info.months = months;
    info.sizeBytes = QFileInfo(finalPath).size();
    return info;
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace backups
