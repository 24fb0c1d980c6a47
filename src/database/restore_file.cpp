#include "database/restore_file.h"

#include <SQLiteCpp/Database.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "database/backup_copy.h"
#include "database/database_error.h"
#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace backups {

namespace {

const QString journalSuffix = u"-journal"_s;

void syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        throw DatabaseError("cannot write " + QDir::toNativeSeparators(path).toStdString() +
                            " to the disk");
    }
    ::close(fd);
}

void copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        QFile::remove(to);
        throw DatabaseError("cannot copy " + QDir::toNativeSeparators(from).toStdString() + " to " +
                            QDir::toNativeSeparators(to).toStdString());
    }
    syncFile(to);
}

}  // namespace

void refuseUnusable(const QString& backupPath) {
    try {
        SQLite::Database copy(backupPath.toUtf8().constData(), SQLite::OPEN_READONLY);
        schema::refuseNewer(schema::readVersion(copy));
    } catch (const SQLite::Exception& error) {
        throw DatabaseError(
            std::string(error.what()) + ": " + QDir::toNativeSeparators(backupPath).toStdString(),
            error.getErrorCode(), error.getExtendedErrorCode());
    }
}

QString keepDamaged(const QString& budgetPath, const QString& folder, const QDateTime& now) {
    QDir().mkpath(folder);
    const QString kept = QDir(folder).filePath(u"damaged-"_s + fileNameFor(now));
    copyFile(budgetPath, kept);
    if (QFileInfo::exists(budgetPath + journalSuffix)) {
        copyFile(budgetPath + journalSuffix, kept + journalSuffix);
    }
    syncFolder(folder);
    return kept;
}

void replaceWith(const QString& backupPath, const QString& budgetPath) {
    const QString beside = budgetPath + u".restoring"_s;
    copyFile(backupPath, beside);
    // A journal left beside the path would be played back into the restored file.
    QFile::remove(budgetPath + journalSuffix);
    if (::rename(QFile::encodeName(beside).constData(),
                 QFile::encodeName(budgetPath).constData()) != 0) {
        QFile::remove(beside);
        throw DatabaseError("cannot put the backup in place of " +
                            QDir::toNativeSeparators(budgetPath).toStdString());
    }
    syncFolder(QFileInfo(budgetPath).absolutePath());
}

}  // namespace backups
