// SPDX-License-Identifier: GPL-3.0-or-later
// The worker's care of the file itself: backups, restore, and the changes other programs make
// to it. The queue, the jobs and the opening are in worker.cpp.

#include <SQLiteCpp/Statement.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <utility>

#include "database/backup_copy.h"
#include "database/backup_rotation.h"
#include "database/restore_file.h"
#include "database/worker.h"

namespace database_detail {

namespace {

bool heldByAnother(const std::exception_ptr& openError) {
    try {
        std::rethrow_exception(openError);
    } catch (const std::exception& error) {
        return failureCause(error) == FailureCause::locked;
    } catch (...) {
        return false;
    }
}

// The month a plan stands for, named in the copy taken before it is deleted; none when the
// plan is gone already. Read on a connection of its own: the delete's own statements are the
// only ones its job runs on the program's.
QDate monthOfPlan(const QString& filePath, qint64 monthPlanId) {
    SQLite::Database db(filePath.toUtf8().constData(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, R"(SELECT "year", "month" FROM "month_plans" WHERE "id" = ?;)");
    query.bind(1, static_cast<std::int64_t>(monthPlanId));
    if (!query.executeStep()) {
        return {};
    }
    return QDate(query.getColumn(0).getInt(), query.getColumn(1).getInt(), 1);
}

}  // namespace

backups::BackupInfo Worker::backUp(backups::Reason reason) {
    _openIfClosed();
    if (!_db) {
        std::rethrow_exception(_openError);
    }
    // The day's copy, when due, comes first, as it would before any other write.
    backUpDayStartIfDue();
    try {
        if (reason.monthPlanId != 0 && !reason.month.isValid()) {
            reason.month = monthOfPlan(_filePath, reason.monthPlanId);
        }
        return _takeBackup(reason);
    } catch (const std::exception& error) {
        _reportBackupFailure(QString::fromUtf8(error.what()));
        throw;
    }
}

void Worker::backUpDayStartIfDue() {
    if (!_db || !std::exchange(_dayStartBackupDue, false)) {
        return;
    }
    try {
        _takeBackup({backups::Purpose::dayStart});
    } catch (const std::exception& error) {
        _reportBackupFailure(QString::fromUtf8(error.what()));
    }
    // The copy read every page of the file through this connection's cache: only the month
    // shown needs to stay there.
    sqlite3_db_release_memory(_db->getHandle());
    // And the heap gives the freed pages back to the system, not only to later allocations.
    malloc_trim(0);
}

backups::BackupInfo Worker::_takeBackup(const backups::Reason& reason) {
    backups::BackupInfo taken = backups::takeVerified(*_db, backups::folderFor(_filePath),
                                                      QDateTime::currentDateTime(), reason);
    _prune();
    return taken;
}

void Worker::_prune() {
    if (!_restoring) {
        backups::prune(backups::folderFor(_filePath), QDate::currentDate(), {_restoredFrom});
    }
}

backups::BackupInfo Worker::restore(const QString& backupPath) {
    // Checked before anything changes: a damaged backup leaves the file and the folder as they
    // were.
    const QString checked = backups::copyBesideChecked(backupPath, _filePath);
    const QString folder = backups::folderFor(_filePath);
    _restoring = true;
    const auto stopRestoring = qScopeGuard([this] { _restoring = false; });
    backups::BackupInfo kept;
    try {
        _openIfClosed();
        if (_db) {
            backups::holdAlone(*_db);
        } else if (heldByAnother(_openError)) {
            std::rethrow_exception(_openError);
        }
        // What is there now can be gone back to: as a backup, or, when it cannot be copied as
        // one, kept whole under a name of its own.
        bool copied = false;
        if (_db) {
            try {
                kept = backups::takeVerified(*_db, folder, QDateTime::currentDateTime(),
                                             {backups::Purpose::restore});
                copied = true;
            } catch (const std::exception&) {
                copied = false;
            }
        }
        if (!copied && QFileInfo::exists(_filePath)) {
            kept.path = backups::keepDamaged(_filePath, folder, QDateTime::currentDateTime());
            kept.damaged = true;
        }
    } catch (...) {
        QFile::remove(checked);
        throw;
    }
    _close();
    backups::putInPlace(checked, _filePath);
    _openError = nullptr;
    _openFailurePasses = false;
    _open();
    if (!_db) {
        std::rethrow_exception(_openError);
    }
    _restoring = false;
    _restoredFrom = backupPath;
    _prune();
    // Over a file that never opened, the copy is the first file shown: the screens start too.
    if (_generation == firstGeneration) {
        _reportFileEvent(FileEvent::reopened);
    }
    return kept;
}

void Worker::_checkOutside() {
    if (!_db) {
        return;
    }
    // The watches it may run get the whole time limit.
    _timeLimit.restart();
    switch (_outside.check()) {
        case OutsideChanges::Finding::none:
            return;
        case OutsideChanges::Finding::changed:
            _onlyOwnWritesSinceOpen = false;
            _monthReads.forget();
            for (const auto& state : _registry->started()) {
                _registry->deliver(state, *_db, false);
            }
            _reportFileEvent(FileEvent::changedElsewhere);
            return;
        case OutsideChanges::Finding::replaced:
            // The old connection would go on writing to a file no one sees any more. A new file
            // that cannot be opened fails the jobs as any such file does.
            _close();
            _open();
            _replacementUntold = _db != nullptr;
            return;
        case OutsideChanges::Finding::missing:
            // Each job tries the path again, and fails with FileMovedError while it is empty.
            _close();
            _reportFileEvent(FileEvent::lost);
            return;
    }
}

}  // namespace database_detail
