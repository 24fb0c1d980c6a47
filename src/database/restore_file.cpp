// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/restore_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "database/backup_copy.h"
#include "database/database_error.h"
#include "database/file_trust.h"
#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace backups {

namespace {

// What SQLite keeps beside a file: played back into whatever file is at the path next.
const QStringList companionSuffixes = {u"-journal"_s, u"-wal"_s, u"-shm"_s};

std::string shown(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

// The system's own words for what went wrong, with SQLite's code for a full disk so that the
// window says so.
[[noreturn]] void throwSystemError(const std::string& what, int systemErrno) {
    // A used-up disk quota (EDQUOT) is reported like a full disk.
    const bool full = systemErrno == ENOSPC || systemErrno == EDQUOT;
    const int code = full ? SQLITE_FULL : SQLITE_CANTOPEN;
    // The text comes from the number passed in, not from errno, so callers can save errno before
    // clean-up calls overwrite it.
    throw DatabaseError(what + ": " + std::strerror(systemErrno), code, code, systemErrno);
}

// Copies byte for byte and syncs; a file left half-written is removed.
void copyFile(const QString& from, const QString& to) {
    // Clears a leftover of an earlier run, which would make the O_EXCL open below fail. The two
    // paths must differ, since the target goes first.
    QFile::remove(to);
    const int source = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        throwSystemError("cannot read " + shown(from), errno);
    }
    const int target =
        ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (target < 0) {
        // Saved first, because close may set errno itself.
        const int error = errno;
        ::close(source);
        throwSystemError("cannot write " + shown(to), error);
    }
    int error = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t read = ::read(source, buffer, sizeof buffer);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file, a negative count a failure.
        if (read <= 0) {
            error = read < 0 ? errno : 0;
            break;
        }
        // One write may take fewer bytes than asked. If 65536 were read and 40000 written, the
        // next turn writes the other 25536 from offset 40000. An interrupted write changes neither
        // count, so it is simply tried again.
        for (ssize_t written = 0; written < read && error == 0;) {
            const ssize_t step = ::write(target, buffer + written, read - written);
            if (step < 0 && errno != EINTR) {
                error = errno;
            } else if (step > 0) {
                written += step;
            }
        }
        if (error != 0) {
            break;
        }
    }
    // The copy may later be renamed over the budget file. Without the sync, a crash after that
    // rename could leave the new name on data that never reached the disk.
    if (error == 0 && ::fsync(target) != 0) {
        error = errno;
    }
    ::close(source);
    // Closing can be the first call to report a failed write. An earlier error is kept, as it is
    // the cause.
    if (::close(target) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        QFile::remove(to);
        throwSystemError("cannot copy " + shown(from) + " to " + shown(to), error);
    }
}

[[noreturn]] void throwDamaged(const std::string& detail) {
    throw DatabaseError(
        "This backup is damaged (" + detail + "); the budget file was left as it is.",
        SQLITE_CORRUPT, SQLITE_CORRUPT);
}

// Opens the copy read-only and goes from general to specific: version, integrity, then contents.
// SQLite's own failures, such as a file that is no database, end in the same "damaged" message as
// a failed check.
void check(const QString& copyPath) {
    try {
        SQLite::Database copy(copyPath.toUtf8().constData(), SQLite::OPEN_READONLY);
        trust::harden(copy);
        const int version = schema::readVersion(copy);
        // Not damaged, only too new: the same words as opening such a file.
        schema::refuseNewer(version);
        // SQLite answers with the single row "ok" or with one row per problem. Only the first row
        // is read, so the message names the first problem.
        const std::string integrity = copy.execAndGet("PRAGMA integrity_check;").getString();
        if (integrity != "ok") {
            throwDamaged(integrity);
        }
        // An empty database passes the integrity check with version 0, and schema::prepare would
        // take it for a new file and fill it with defaults.
        if (version == 0) {
            throwDamaged("it holds no budget");
        }
        trust::refuseForeignObjects(copy);
        // Older layouts rightly differ from the current one: a version 5 file has no interest rate
        // column until it is upgraded.
        if (version == schema::currentVersion) {
            trust::refuseForeignLayout(copy);
        }
    } catch (const SQLite::Exception& error) {
        throwDamaged(error.what());
    } catch (const trust::UntrustedFileError& error) {
        throwDamaged(error.what());
    }
}

}  // namespace

QString copyBesideChecked(const QString& backupPath, const QString& budgetPath) {
    // The same folder means the same file system, which rename needs: it cannot move a file to
    // another one.
    const QString beside = budgetPath + u".restoring"_s;
    // Outside the try block, since copyFile removes its own unfinished target.
    copyFile(backupPath, beside);
    try {
        check(beside);
    } catch (...) {
        QFile::remove(beside);
        throw;
    }
    return beside;
}

void holdAlone(SQLite::Database& db) {
    if (db.execAndGet("PRAGMA journal_mode;").getString() != "wal") {
        return;
    }
    try {
        db.exec("PRAGMA journal_mode = DELETE;");
    } catch (const SQLite::Exception& error) {
        // Either code means that another connection stands in the way. Other failures, such as a
        // full disk, pass on unchanged.
        if (error.getErrorCode() == SQLITE_BUSY || error.getErrorCode() == SQLITE_LOCKED) {
            throw DatabaseError(
                "Another program has the budget file open; close it, then restore again.",
                SQLITE_BUSY, SQLITE_BUSY);
        }
        throw;
    }
}

// Copies rather than moves, so the budget file stays at its path if a later step fails.
QString keepDamaged(const QString& budgetPath, const QString& folder, const QDateTime& now) {
    if (!QDir().mkpath(folder)) {
        throw DatabaseError("cannot create the backups folder " + shown(folder), SQLITE_CANTOPEN,
                            SQLITE_CANTOPEN);
    }
    const QString kept = QDir(folder).filePath(damagedName(folder, now));
    copyFile(budgetPath, kept);
    for (const QString& suffix : companionSuffixes) {
        // The shared-memory file is only an index that SQLite rebuilds from the WAL. The others
        // keep their suffix after the new name, because SQLite looks for them by the database's
        // full name.
        if (suffix != u"-shm"_s && QFileInfo::exists(budgetPath + suffix)) {
            copyFile(budgetPath + suffix, kept + suffix);
        }
    }
    syncFolder(folder);
    return kept;
}

void putInPlace(const QString& checkedCopy, const QString& budgetPath) {
    // Done before the rename, so that the old companions never lie beside the restored file, even
    // after a crash between the two steps.
    for (const QString& suffix : companionSuffixes) {
        QFile::remove(budgetPath + suffix);
    }
    // The system call replaces an existing file, which QFile::rename refuses to do.
    if (::rename(QFile::encodeName(checkedCopy).constData(),
                 QFile::encodeName(budgetPath).constData()) != 0) {
        const int error = errno;
        QFile::remove(checkedCopy);
        throwSystemError("cannot put the backup in place of " + shown(budgetPath), error);
    }
    syncFolder(QFileInfo(budgetPath).absolutePath());
}

}  // namespace backups
