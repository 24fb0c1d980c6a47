// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SQLiteCpp/Database.h>

#include <QString>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "database/backup_files.h"
#include "database/change_tracker.h"
#include "database/database_error.h"
#include "database/job.h"
#include "database/month_read_cache.h"
#include "database/outside_changes.h"
#include "database/statement_time_limit.h"
#include "database/watch_registry.h"

namespace database_detail {

class ChangeSession;

// What the worker tells the program about the file, besides the jobs' own results.
enum class FileEvent {
    writeSucceeded,    // a job that writes committed
    changedElsewhere,  // another program committed to the file; the watches ran again
    reopened,          // another file was opened at the path, under a new generation
    lost,              // no file is at the path any more; jobs fail until one is there again
};

// What the worker tells, each from the worker thread.
struct WorkerReports {
    std::function<void(FailureCause, QString)> writeFailure;
    // The changeset of every recorded job that changed the file, with the generation of the
    // file it changed, after its commit and before its caller hears of the result.
    std::function<void(QByteArray, quint64 generation)> change;
    std::function<void(FileEvent, quint64 generation)> fileEvent;
    std::function<void(QString)> backupFailure;
    // A recorded job ended, whatever its outcome, after its change was reported.
    std::function<void()> recordedJobEnded;
    // A job committed its change to a file that, by then, another had replaced at the path: the
    // change the user will not see.
    std::function<void(QByteArray)> changeMissedPath;
};

// The one worker thread with the one connection: runs the queued jobs one at a time in arrival
// order, opening the file for the first, and runs the watches of the tables a job changed.
// Before every job, and every `outsideCheckInterval` while idle, it looks for changes that other
// programs made to the file, and for a file put back at the path after it was lost. Each file
// it opens at the path gets the next generation (the first is 1); a job built for another
// generation fails without running. Everything but enqueue, startWatch and stop runs on the
// worker thread.
class Worker {
public:
    static constexpr std::chrono::milliseconds outsideCheckInterval{1000};
    static constexpr quint64 firstGeneration = 1;

    Worker(QString filePath, std::chrono::milliseconds busyTimeout, WorkerReports reports);
    ~Worker();

    const QString& filePath() const { return _filePath; }
    const std::shared_ptr<WatchRegistry>& registry() const { return _registry; }

    void enqueue(std::unique_ptr<Job> job);
    // Queues the first evaluation of a new watch as a job of its own.
    void startWatch(std::shared_ptr<WatchState> state);
    // Lets the queued jobs finish, then closes the file and ends the thread.
    void stop();

    // Worker thread only, from jobs that look after the file.
    // Takes a verified backup of the file, opening it first if need be; a failure is reported
    // and thrown.
    backups::BackupInfo backUp(backups::Reason reason);
    // Takes the day's first backup if it is still due for the file open now.
    void backUpDayStartIfDue();
    // Checks a copy of the backup beside the file, makes sure no other connection has the file
    // open, backs up the current file (or keeps it as damaged when that fails), puts the checked
    // copy at the path and opens it; the watches start anew. Nothing is pruned before the restore
    // has succeeded, and the backup restored from never. Returns the copy of the file as it was.
    backups::BackupInfo restore(const QString& backupPath);

private:
    class WatchStart;

    void _loop();
    void _runOne(Job& job);
    // Whether the job may run on the file open now; fails it when it was built for another.
    bool _admit(Job& job);
    bool _waitsForFileToComeBack() const;
    void _openIfBack();
    // Each tells with the generation of the file open now.
    void _reportWriteFailure(FailureCause cause, const QString& reason) const;
    void _reportFileEvent(FileEvent event) const;
    void _reportBackupFailure(const QString& reason) const;
    void _forgetPassingFailureWhenIdle();
    void _open();
    // Reports the job's change and returns it (empty when there was none or it cannot be read).
    QByteArray _recordChange(const ChangeSession& session);
    void _close();
    void _checkOutside();
    void _openIfClosed();
    backups::BackupInfo _takeBackup(const backups::Reason& reason);
    void _prune();
    // Runs a job that only reads with the connection refusing writes.
    std::exception_ptr _executeReading(Job& job);
    void _notifyWatches();

    const QString _filePath;
    const std::chrono::milliseconds _busyTimeout;
    const WorkerReports _reports;
    const std::shared_ptr<WatchRegistry> _registry = std::make_shared<WatchRegistry>();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::unique_ptr<Job>> _jobs;
    bool _stopping = false;
    std::unique_ptr<QThread> _thread;

    // Worker thread only.
    std::unique_ptr<SQLite::Database> _db;
    ChangeTracker _changes;
    MonthReadCache _monthReads;
    OutsideChanges _outside;
    StatementTimeLimit _timeLimit;
    // The file open now was opened on a day without a backup: one is taken before anything
    // may write to it.
    bool _dayStartBackupDue = false;
    // A restore is running: no copy is pruned until it has succeeded.
    bool _restoring = false;
    // The backup last restored from, never pruned.
    QString _restoredFrom;
    std::exception_ptr _openError;
    // The opening failed for a cause that passes (another program's lock, no file at the path):
    // once the queue has run dry, the next job tries again.
    bool _openFailurePasses = false;
    // Once the file has been opened, a file missing at the path is not created again.
    bool _openedBefore = false;
    // Every value in the file open now was checked or written by this program (checked_file.h).
    bool _onlyOwnWritesSinceOpen = false;
    // The generation of the file open now, or of the last one opened.
    quint64 _generation = 0;
    // Another program's file was found in place of the one open: the first job made for the
    // one before tells the user. (A restore, or a file back after it was lost, is no news.)
    bool _replacementUntold = false;
    std::vector<std::shared_ptr<WatchState>> _unstartedWatches;
};

}  // namespace database_detail
