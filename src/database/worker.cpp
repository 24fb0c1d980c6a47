// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/worker.h"

#include <QFileInfo>
#include <optional>
#include <utility>

#include "database/backup_copy.h"
#include "database/change_session.h"
#include "database/checked_file.h"
#include "database/companions.h"
#include "database/file_opener.h"
#include "database/recorded_change.h"

using namespace Qt::StringLiterals;

namespace database_detail {

namespace {

// A change set refused by its own check before any statement ran: a write all the same.
bool isRefusedChangeSet(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const InvalidDataError&) {
        return true;
    } catch (...) {
        return false;
    }
}

FailureCause causeOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return failureCause(error);
    } catch (...) {
        return FailureCause::other;
    }
}

QString reasonOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return u"unknown failure"_s;
    }
}

// A recorded change that no longer fits the file is told by whoever applied it, who knows what
// the change was.
bool isChangeConflict(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ChangeConflictError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// A watch's first evaluation. When the file cannot be opened it waits for the next opening that
// succeeds, so a watch started while another program held the file still delivers.
class Worker::WatchStart final : public Job {
public:
    WatchStart(Worker& worker, std::shared_ptr<WatchState> state)
        : _worker(worker), _state(std::move(state)) {}

    std::exception_ptr execute(SQLite::Database& db) override {
        _worker._registry->deliver(_state, db, true);
        return nullptr;
    }
    void fail(std::exception_ptr) override { _worker._unstartedWatches.push_back(_state); }
    bool isTransaction() const override { return false; }
    bool readsOnly() const override { return true; }

private:
    Worker& _worker;
    std::shared_ptr<WatchState> _state;
};

Worker::Worker(QString filePath, std::chrono::milliseconds busyTimeout, WorkerReports reports)
    : _filePath(std::move(filePath)), _busyTimeout(busyTimeout), _reports(std::move(reports)) {
    _thread.reset(QThread::create([this] { _loop(); }));
    _thread->setObjectName(u"tally-nest database"_s);
    _thread->start();
}

Worker::~Worker() {
    stop();
}

void Worker::enqueue(std::unique_ptr<Job> job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void Worker::startWatch(std::shared_ptr<WatchState> state) {
    enqueue(std::make_unique<WatchStart>(*this, std::move(state)));
}

void Worker::stop() {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) {
            return;
        }
        _stopping = true;
    }
    _wake.notify_one();
    _thread->wait();
}

void Worker::_loop() {
    _monthReads.serveThisThread();
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(_mutex);
            const auto ready = [this] { return _stopping || !_jobs.empty(); };
            if (_db) {
                if (!_wake.wait_for(lock, outsideCheckInterval, ready)) {
                    lock.unlock();
                    _checkOutside();
                    continue;
                }
            } else if (_waitsForFileToComeBack()) {
                if (!_wake.wait_for(lock, outsideCheckInterval, ready)) {
                    lock.unlock();
                    _openIfBack();
                    continue;
                }
            } else {
                _wake.wait(lock, ready);
            }
            if (_jobs.empty()) {
                break;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        _runOne(*job);
        if (job->recording() == Recording::recorded) {
            _reports.recordedJobEnded();
        }
        _forgetPassingFailureWhenIdle();
    }
    // A start that ended before the window asked for it still leaves the day's copy.
    backUpDayStartIfDue();
    // The next start need not read every value again when no other program wrote since the
    // open; the log is looked at first, so that a commit just now is not taken for ours.
    if (_db && _onlyOwnWritesSinceOpen && _outside.check() == OutsideChanges::Finding::none) {
        trust::rememberChecked(_filePath);
    }
    _close();
}

void Worker::_runOne(Job& job) {
    // Never a job on a file that is no longer at the path, nor on figures older than the file's.
    _checkOutside();
    if (!job.readsOnly()) {
        backUpDayStartIfDue();
    }
    if (job.runWithoutFile()) {
        return;
    }
    _openIfClosed();
    if (_openError) {
        job.fail(_openError);
        return;
    }
    if (!_admit(job)) {
        return;
    }
    // Opened by this job just now.
    if (!job.readsOnly()) {
        backUpDayStartIfDue();
    }
    _changes.beginJob();
    _timeLimit.restart();
    std::optional<ChangeSession> session;
    if (job.recording() == Recording::recorded) {
        try {
            session.emplace(_db->getHandle());
        } catch (...) {
            job.fail(std::current_exception());
            return;
        }
    }
    std::exception_ptr failure = job.readsOnly() ? _executeReading(job) : job.execute(*_db);
    _changes.settleAfterJob();
    // A failed job changed nothing: a transaction rolled back, a single statement undid itself.
    QByteArray changeset;
    if (session && !failure) {
        changeset = _recordChange(*session);
    }
    job.finish();
    _notifyWatches();
    const bool writes = job.isTransaction() || _changes.jobWrites();
    if (failure && (writes || isRefusedChangeSet(failure)) && !isChangeConflict(failure)) {
        _reportWriteFailure(causeOf(failure), reasonOf(failure));
    } else if (!failure && writes) {
        _reportFileEvent(FileEvent::writeSucceeded);
        // Another file renamed over the path while the job ran: the commit went to the file
        // that was replaced, which no one sees any more. The next look reopens the path.
        if (!changeset.isEmpty() && !_outside.stillAtPath()) {
            _reports.changeMissedPath(changeset);
        }
    }
}

bool Worker::_admit(Job& job) {
    if (!job.builtFor() || *job.builtFor() == _generation) {
        return true;
    }
    // Its row ids and values belong to another file: whatever they would name here is not
    // what the user meant.
    auto failure = std::make_exception_ptr(FileReplacedError());
    job.fail(failure);
    if (std::exchange(_replacementUntold, false)) {
        _reportWriteFailure(FailureCause::replaced, reasonOf(failure));
    }
    return false;
}

// A lock is another program's, and a missing file may come back: such a failure fails the jobs
// that were already waiting, and once the queue has run dry the next job tries to open the file
// again.
void Worker::_forgetPassingFailureWhenIdle() {
    if (!_openFailurePasses) {
        return;
    }
    std::lock_guard lock(_mutex);
    if (_jobs.empty()) {
        _openError = nullptr;
        _openFailurePasses = false;
    }
}

void Worker::_openIfClosed() {
    if (!_db && !_openError) {
        _open();
    }
}

void Worker::_open() {
    const bool reopening = _openedBefore;
    _replacementUntold = false;
    const QString folder = backups::folderFor(_filePath);
    try {
        std::unique_ptr<SQLite::Database> db = openBudgetFile(
            _filePath, _busyTimeout, reopening ? MissingFile::fail : MissingFile::create,
            [&](SQLite::Database& older) {
                // A copy in the older layout, to go back to if the upgrade goes wrong.
                try {
                    backups::takeVerified(older, folder, QDateTime::currentDateTime(),
                                          {backups::Purpose::upgrade});
                } catch (const std::exception& error) {
                    _reportBackupFailure(QString::fromUtf8(error.what()));
                }
            });
        _changes.install(db->getHandle());
        _timeLimit.install(db->getHandle());
        _outside.start(*db, _filePath);
        _db = std::move(db);
    } catch (...) {
        _openError = failureFrom(std::current_exception());
        const FailureCause cause = causeOf(_openError);
        _openFailurePasses = cause == FailureCause::locked || cause == FailureCause::moved;
        return;
    }
    _openedBefore = true;
    _onlyOwnWritesSinceOpen = true;
    ++_generation;
    // The first start of a day keeps a copy of the file as it was before any write of that day;
    // jobs that only read (the month shown first) go ahead of it.
    _dayStartBackupDue = backups::dueToday(folder, QDateTime::currentDateTime());
    // Whatever was shown and recorded belongs to the file before: the program starts over, and
    // every watch delivers what the new file holds. Told before the watches deliver, so that
    // nothing the window builds from the new file's rows carries the old file's generation.
    if (reopening) {
        _reportFileEvent(FileEvent::reopened);
        for (const auto& state : _registry->started()) {
            _registry->deliver(state, *_db, true);
        }
    }
    for (const auto& state : std::exchange(_unstartedWatches, {})) {
        _registry->deliver(state, *_db, true);
    }
}

// A file that went from the path is looked for while idle, as other programs' commits are, so
// that one put back is shown without waiting for the user to try again.
bool Worker::_waitsForFileToComeBack() const {
    return _openedBefore && (!_openError || causeOf(_openError) == FailureCause::moved);
}

void Worker::_openIfBack() {
    if (!QFileInfo::exists(_filePath)) {
        return;
    }
    _openError = nullptr;
    _openFailurePasses = false;
    _open();
}

void Worker::_reportWriteFailure(FailureCause cause, const QString& reason) const {
    _reports.writeFailure(cause, reason);
}

void Worker::_reportFileEvent(FileEvent event) const {
    _reports.fileEvent(event, _generation);
}

void Worker::_reportBackupFailure(const QString& reason) const {
    _reports.backupFailure(reason);
}

QByteArray Worker::_recordChange(const ChangeSession& session) {
    QByteArray changeset;
    try {
        changeset = session.changeset();
    } catch (...) {
        // The write stands; only its way back is lost: the user hears of it.
        _reportWriteFailure(
            causeOf(std::current_exception()),
            u"the change was saved but cannot be undone: "_s + reasonOf(std::current_exception()));
        return {};
    }
    if (!changeset.isEmpty()) {
        _reports.change(changeset, _generation);
    }
    return changeset;
}

std::exception_ptr Worker::_executeReading(Job& job) {
    _changes.refuseWrites(true);
    std::exception_ptr failure = job.execute(*_db);
    _changes.refuseWrites(false);
    return failure;
}

void Worker::_close() {
    _monthReads.forget();
    _dayStartBackupDue = false;
    _outside.stop();
    _db.reset();
}

void Worker::_notifyWatches() {
    const ChangedRows changed = _changes.takeCommitted();
    if (changed.isEmpty()) {
        return;
    }
    _monthReads.follow(changed);
    for (const auto& state : _registry->watching(changed.tables())) {
        _registry->deliver(state, *_db, false);
    }
}

}  // namespace database_detail
