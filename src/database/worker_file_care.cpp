// The worker's care of the file itself: backups, restore, and the changes other programs make
// to it. The queue, the jobs and the opening are in worker.cpp.

#include <QFileInfo>

#include "database/backup_copy.h"
#include "database/backup_rotation.h"
#include "database/restore_file.h"
#include "database/worker.h"

namespace database_detail {

backups::BackupInfo Worker::backUp() {
    _openIfClosed();
    if (!_db) {
        std::rethrow_exception(_openError);
    }
    try {
        return _takeBackup();
    } catch (const std::exception& error) {
        _reportBackupFailure(QString::fromUtf8(error.what()));
        throw;
    }
}

void Worker::_backUpReporting() {
    try {
        _takeBackup();
    } catch (const std::exception& error) {
        _reportBackupFailure(QString::fromUtf8(error.what()));
    }
}

backups::BackupInfo Worker::_takeBackup() {
    const QString folder = backups::folderFor(_filePath);
    const QDateTime now = QDateTime::currentDateTime();
    backups::BackupInfo taken = backups::takeVerified(*_db, folder, now);
    backups::prune(folder, now.date());
    return taken;
}

void Worker::restore(const QString& backupPath) {
    backups::refuseUnusable(backupPath);
    _openIfClosed();
    // What is there now can be gone back to: as a backup, or, when it cannot be copied as one,
    // kept whole under a name of its own.
    bool kept = false;
    if (_db) {
        try {
            _takeBackup();
            kept = true;
        } catch (const std::exception&) {
            kept = false;
        }
    }
    if (!kept && QFileInfo::exists(_filePath)) {
        backups::keepDamaged(_filePath, backups::folderFor(_filePath),
                             QDateTime::currentDateTime());
    }
    _close();
    backups::replaceWith(backupPath, _filePath);
    _openError = nullptr;
    _openFailurePasses = false;
    _open();
    if (!_db) {
        std::rethrow_exception(_openError);
    }
    // Over a file that never opened, the copy is the first file shown: the screens start too.
    if (_generation == firstGeneration) {
        _reportFileEvent(FileEvent::reopened);
    }
}

void Worker::_checkOutside() {
    if (!_db) {
        return;
    }
    switch (_outside.check()) {
        case OutsideChanges::Finding::none:
            return;
        case OutsideChanges::Finding::changed:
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
