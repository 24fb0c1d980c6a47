// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/app_database.h"

#include <QStandardPaths>

#include "database/worker.h"

using namespace Qt::StringLiterals;

// Turns calls made on this object's thread into jobs for one worker, and turns the worker's
// reports back into signals. Jobs on the budget's rows pass through _queue, which stamps them with
// a generation; backup, listing and restore pass through _careForFile, which sets none. Reports
// come back as queued calls, so _generation and _recordedJobsInFlight are touched on one thread
// and need no lock. The constructor wires the reports up, and the destructor stops the worker
// while they can still reach a whole object.
QString AppDatabase::defaultFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Joined to an empty folder, the name would become "/tally_nest.sqlite", a file in the root
    // folder.
    if (folder.isEmpty()) {
        return {};
    }
    return folder + u"/tally_nest.sqlite"_s;
}

AppDatabase::AppDatabase(QObject* parent) : AppDatabase(defaultFilePath(), parent) {}

AppDatabase::AppDatabase(QString filePath, QObject* parent)
    : AppDatabase(std::move(filePath), defaultBusyTimeout, parent) {}

AppDatabase::AppDatabase(QString filePath, std::chrono::milliseconds busyTimeout, QObject* parent)
    : QObject(parent),
      // The worker stops before this object goes, and Qt drops calls still on their way to an
      // object that is gone.
      _worker(std::make_unique<database_detail::Worker>(
          std::move(filePath), busyTimeout,
          database_detail::WorkerReports{
              .writeFailure =
                  [this](FailureCause cause, QString reason) {
                      QMetaObject::invokeMethod(
                          this, [this, cause, reason] { Q_EMIT writeFailed(cause, reason); },
                          Qt::QueuedConnection);
                  },
              .change =
                  [this](QByteArray changeset, quint64 generation) {
                      // The bytes are moved into the change here, since the callback's own
                      // arguments are gone when the queued call runs. The generation travels along
                      // because it names the file the job wrote to, which may differ from
                      // _generation by then.
                      QMetaObject::invokeMethod(
                          this,
                          [this, change = RecordedChange(std::move(changeset)), generation] {
                              Q_EMIT changeRecorded(change, generation);
                          },
                          Qt::QueuedConnection);
                  },
              .fileEvent =
                  [this](database_detail::FileEvent event, quint64 generation) {
                      QMetaObject::invokeMethod(
                          this, [this, event, generation] { _emitFileEvent(event, generation); },
                          Qt::QueuedConnection);
                  },
              .backupFailure =
                  [this](QString reason) {
                      QMetaObject::invokeMethod(
                          this, [this, reason] { Q_EMIT backupFailed(reason); },
                          Qt::QueuedConnection);
                  },
              .recordedJobEnded =
                  [this] {
                      // Counted down by a queued call as well, so a change the worker posted
                      // earlier is delivered before the count can reach zero.
                      QMetaObject::invokeMethod(
                          this, [this] { _endRecordedJob(); }, Qt::QueuedConnection);
                  },
              .changeMissedPath =
                  [this](QByteArray changeset) {
                      QMetaObject::invokeMethod(
                          this,
                          [this, change = RecordedChange(std::move(changeset))] {
                              Q_EMIT changeMissedFile(change);
                          },
                          Qt::QueuedConnection);
                  }})) {}

AppDatabase::~AppDatabase() {
    // Jobs that run during this call still use `this` through the callbacks, so it must come
    // before any member is destroyed.
    _worker->stop();
}

// The leading :: picks the free function; the bare name would find this method. The transaction
// undoes the rows already changed when a later one conflicts. The caller's generation replaces the
// default: a change from generation 1 fails once file 2 is open, instead of reaching unrelated
// rows.
QFuture<void> AppDatabase::applyChange(RecordedChange change, quint64 generation) {
    return _queue([change = std::move(change)](SQLite::Database& db) { ::applyChange(db, change); },
                  true, database_detail::Recording::unrecorded, generation);
}

// Without a generation argument, _queue stamps the one last announced, and as a recorded job it
// counts towards recordedJobsSettled().
QFuture<void> AppDatabase::makeAgain(RecordedChange change) {
    return _queue([change = std::move(change)](SQLite::Database& db) { ::applyChange(db, change); },
                  true, database_detail::Recording::recorded);
}

QString AppDatabase::filePath() const {
    return _worker->filePath();
}

void AppDatabase::checkForOutsideChanges() {
    // The worker looks before every job; an empty one is enough.
    read([](SQLite::Database&) {});
}

QFuture<backups::BackupInfo> AppDatabase::backUp(backups::Reason reason) {
    return _careForFile<backups::BackupInfo>(
        [worker = _worker.get(), reason] { return worker->backUp(reason); });
}

void AppDatabase::backUpDayStartIfDue() {
    _careForFile<void>([worker = _worker.get()] { worker->backUpDayStartIfDue(); });
}

QFuture<QList<backups::BackupInfo>> AppDatabase::listBackups() {
    // The folder is worked out before queueing, so the task needs neither the worker nor an open
    // budget file. It still waits its turn, and so sees the backups of jobs queued earlier.
    return _careForFile<QList<backups::BackupInfo>>(
        [folder = backups::folderFor(filePath())] { return backups::list(folder); });
}

QFuture<backups::BackupInfo> AppDatabase::restore(QString backupPath) {
    return _careForFile<backups::BackupInfo>([this, worker = _worker.get(), backupPath] {
        backups::BackupInfo kept = worker->restore(backupPath);
        // Posted before the task returns, which puts the signal ahead of the future's end. When
        // the worker's restore throws, this line is not reached and nothing is announced.
        QMetaObject::invokeMethod(
            this, [this, kept] { Q_EMIT restored(kept); }, Qt::QueuedConnection);
        return kept;
    });
}

void AppDatabase::_endRecordedJob() {
    // _queue counts up when a job is queued, not when it starts. With two queued, the first end
    // leaves 1 and stays silent, and the second reaches 0 and emits. Each recorded job therefore
    // needs exactly one end report.
    if (--_recordedJobsInFlight == 0) {
        Q_EMIT recordedJobsSettled();
    }
}

void AppDatabase::_emitFileEvent(database_detail::FileEvent event, quint64 generation) {
    using database_detail::FileEvent;
    switch (event) {
        case FileEvent::writeSucceeded:
            Q_EMIT writeSucceeded();
            return;
        case FileEvent::changedElsewhere:
            Q_EMIT changedElsewhere();
            return;
        case FileEvent::reopened:
            // Set before the signal, so that a slot queueing a job from fileReopened() stamps it
            // with the new number; the other way round, that job would be refused as made for the
            // old file.
            _generation = generation;
            Q_EMIT fileReopened();
            return;
        case FileEvent::lost:
            Q_EMIT fileLost();
            return;
    }
}

void AppDatabase::_enqueue(std::unique_ptr<database_detail::Job> job) {
    _worker->enqueue(std::move(job));
}

QObject* AppDatabase::_addWatch(QObject* owner, QStringList tables,
                                database_detail::WatchEvaluator evaluate) {
    using database_detail::WatchState;
    auto state = std::make_shared<WatchState>();
    state->tables = QSet<QString>(tables.begin(), tables.end());
    state->evaluate = std::move(evaluate);
    // The subscription gets its share of the state before the next line moves the pointer away;
    // swapped, it would be handed a null one.
    auto* subscription = new database_detail::WatchSubscription(_worker->registry(), state, owner);
    _worker->startWatch(std::move(state));
    return subscription;
}
