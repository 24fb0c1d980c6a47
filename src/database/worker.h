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

#include "database/change_tracker.h"
#include "database/database_error.h"
#include "database/job.h"
#include "database/watch_registry.h"

namespace database_detail {

class ChangeSession;

// The one worker thread with the one connection: runs the queued jobs one at a time in arrival
// order, opening the file for the first, and runs the watches of the tables a job changed.
// Everything but enqueue, startWatch and stop runs on the worker thread.
class Worker {
public:
    using WriteFailureReport = std::function<void(FailureCause, QString)>;
    // Called with the changeset of every recorded job that changed the file, after its commit
    // and before its caller hears of the result.
    using ChangeReport = std::function<void(QByteArray)>;

    Worker(QString filePath, std::chrono::milliseconds busyTimeout,
           WriteFailureReport reportWriteFailure, ChangeReport reportChange);
    ~Worker();

    const QString& filePath() const { return _filePath; }
    const std::shared_ptr<WatchRegistry>& registry() const { return _registry; }

    void enqueue(std::unique_ptr<Job> job);
    // Queues the first evaluation of a new watch as a job of its own.
    void startWatch(std::shared_ptr<WatchState> state);
    // Lets the queued jobs finish, then closes the file and ends the thread.
    void stop();

private:
    class WatchStart;

    void _loop();
    void _runOne(Job& job);
    void _forgetLockFailureWhenIdle();
    void _open();
    void _recordChange(const ChangeSession& session);
    void _notifyWatches();

    const QString _filePath;
    const std::chrono::milliseconds _busyTimeout;
    const WriteFailureReport _reportWriteFailure;
    const ChangeReport _reportChange;
    const std::shared_ptr<WatchRegistry> _registry = std::make_shared<WatchRegistry>();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::unique_ptr<Job>> _jobs;
    bool _stopping = false;
    std::unique_ptr<QThread> _thread;

    // Worker thread only.
    std::unique_ptr<SQLite::Database> _db;
    ChangeTracker _changes;
    std::exception_ptr _openError;
    bool _openFailedOnLock = false;
    std::vector<std::shared_ptr<WatchState>> _unstartedWatches;
};

}  // namespace database_detail
