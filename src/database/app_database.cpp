#include "database/app_database.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "database/companions.h"
#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace database_detail {

std::exception_ptr failureFrom(std::exception_ptr error) {
    if (!error) {
        return std::make_exception_ptr(DatabaseError("unknown database failure"));
    }
    try {
        std::rethrow_exception(error);
    } catch (const SQLite::Exception& sqliteError) {
        return std::make_exception_ptr(DatabaseError(sqliteError.what(), sqliteError.getErrorCode(),
                                                     sqliteError.getExtendedErrorCode()));
    } catch (...) {
        return error;
    }
}

struct WatchState {
    QSet<QString> tables;
    WatchEvaluator evaluate;
    // Guarded by the registry's mutex. The subscription lives on its owner's thread; the worker
    // only posts to it while holding the mutex and seeing `alive`, and the subscription clears
    // `alive` under the same mutex before it goes away.
    QObject* subscription = nullptr;
    bool alive = true;
    // Set once the first result has been computed, so that writes queued before the watch
    // started do not deliver a second time.
    bool active = false;
};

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

struct WatchRegistry {
    std::mutex mutex;
    std::vector<std::shared_ptr<WatchState>> watches;
};

class WatchSubscription final : public QObject {
public:
    WatchSubscription(std::shared_ptr<WatchRegistry> registry, std::shared_ptr<WatchState> state,
                      QObject* owner)
        : QObject(owner), _registry(std::move(registry)), _state(std::move(state)) {
        std::lock_guard lock(_registry->mutex);
        _state->subscription = this;
        _registry->watches.push_back(_state);
    }

    ~WatchSubscription() override {
        std::lock_guard lock(_registry->mutex);
        _state->alive = false;
        std::erase(_registry->watches, _state);
    }

private:
    std::shared_ptr<WatchRegistry> _registry;
    std::shared_ptr<WatchState> _state;
};

// The one worker thread with the one connection. Everything but enqueue, startWatch and stop
// runs on the worker thread.
class Worker {
public:
    using WriteFailureReport = std::function<void(FailureCause, QString)>;

    Worker(QString filePath, std::chrono::milliseconds busyTimeout,
           WriteFailureReport reportWriteFailure)
        : _filePath(std::move(filePath)),
          _busyTimeout(busyTimeout),
          _reportWriteFailure(std::move(reportWriteFailure)) {
        _thread.reset(QThread::create([this] { _loop(); }));
        _thread->setObjectName(u"tally-nest database"_s);
        _thread->start();
    }

    ~Worker() { stop(); }

    const QString& filePath() const { return _filePath; }
    const std::shared_ptr<WatchRegistry>& registry() const { return _registry; }

    void enqueue(std::unique_ptr<Job> job) {
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back(std::move(job));
        }
        _wake.notify_one();
    }

    // Queues the first evaluation of a new watch as a job of its own.
    void startWatch(std::shared_ptr<WatchState> state) {
        enqueue(std::make_unique<WatchStart>(*this, std::move(state)));
    }

    // Lets the queued jobs finish, then closes the file and ends the thread.
    void stop() {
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

private:
    // A watch's first evaluation. When the file cannot be opened it waits for the next opening
    // that succeeds, so a watch started while another program held the file still delivers.
    class WatchStart final : public Job {
    public:
        WatchStart(Worker& worker, std::shared_ptr<WatchState> state)
            : _worker(worker), _state(std::move(state)) {}

        std::exception_ptr execute(SQLite::Database& db) override {
            _worker._deliver(_state, db, true);
            return nullptr;
        }
        void fail(std::exception_ptr) override { _worker._unstartedWatches.push_back(_state); }
        bool isTransaction() const override { return false; }

    private:
        Worker& _worker;
        std::shared_ptr<WatchState> _state;
    };

    void _loop() {
        for (;;) {
            std::unique_ptr<Job> job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
                if (_jobs.empty()) {
                    break;
                }
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
            _runOne(*job);
            _forgetLockFailureWhenIdle();
        }
        _db.reset();
    }

    void _runOne(Job& job) {
        if (!_db && !_openError) {
            _open();
        }
        if (_openError) {
            job.fail(_openError);
            return;
        }
        _jobWrites = false;
        const std::exception_ptr failure = job.execute(*_db);
        if (sqlite3_get_autocommit(_handle) != 0) {
            _confirmCommit();
        }
        _notifyWatches();
        if (failure && (job.isTransaction() || _jobWrites || isRefusedChangeSet(failure))) {
            _reportWriteFailure(causeOf(failure), reasonOf(failure));
        }
    }

    // A lock is another program's, and passes: its failure fails the jobs that were already
    // waiting, and once the queue has run dry the next job tries to open the file again.
    void _forgetLockFailureWhenIdle() {
        if (!_openFailedOnLock) {
            return;
        }
        std::lock_guard lock(_mutex);
        if (_jobs.empty()) {
            _openError = nullptr;
            _openFailedOnLock = false;
        }
    }

    void _open() {
        try {
            if (_filePath.isEmpty()) {
                throw DatabaseError("no application data folder is available for the database");
            }
            const QString folder = QFileInfo(_filePath).absolutePath();
            if (!QDir().mkpath(folder)) {
                throw DatabaseError("cannot create the database folder " +
                                        QDir::toNativeSeparators(folder).toStdString(),
                                    SQLITE_CANTOPEN, SQLITE_CANTOPEN);
            }
            std::unique_ptr<SQLite::Database> db;
            try {
                db = std::make_unique<SQLite::Database>(
                    _filePath.toUtf8().constData(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            } catch (const SQLite::Exception& error) {
                throw DatabaseError(std::string(error.what()) + ": " +
                                        QDir::toNativeSeparators(_filePath).toStdString(),
                                    error.getErrorCode(), error.getExtendedErrorCode());
            }
            db->setBusyTimeout(static_cast<int>(_busyTimeout.count()));
            schema::prepare(*db);
            _installHooks(*db);
            _db = std::move(db);
        } catch (...) {
            _openError = failureFrom(std::current_exception());
            _openFailedOnLock = causeOf(_openError) == FailureCause::locked;
            return;
        }
        for (const auto& state : std::exchange(_unstartedWatches, {})) {
            _deliver(state, *_db, true);
        }
    }

    // Records which tables each committed write touched, so that watches of them run again, and
    // notes which jobs write.
    void _installHooks(SQLite::Database& db) {
        _handle = db.getHandle();
        sqlite3_update_hook(_handle, &Worker::_onUpdate, this);
        sqlite3_commit_hook(_handle, &Worker::_onCommit, this);
        sqlite3_rollback_hook(_handle, &Worker::_onRollback, this);
        sqlite3_set_authorizer(_handle, &Worker::_authorize, this);
    }

    // SQLite calls the commit hook before the commit is done, and writing the pages can still
    // fail (a full disk, a file that may not grow); a failed commit is always followed by a
    // rollback. So the tables of a commit count only once it is seen to have gone through:
    // SQLite adds a finished statement's changes to the connection's total after its own commit
    // succeeded (inside a transaction, before COMMIT starts), so a total that moved on since the
    // commit hook means that commit went through; and a job that ends with no transaction open
    // has seen its last commit either succeed or roll back.
    static void _onUpdate(void* self, int, const char*, const char* table, sqlite3_int64) {
        static_cast<Worker*>(self)->_pending.insert(QString::fromUtf8(table));
    }

    static int _onCommit(void* self) {
        auto* worker = static_cast<Worker*>(self);
        worker->_settleCommit();
        worker->_committing.unite(worker->_pending);
        worker->_pending.clear();
        worker->_changesAtCommit = sqlite3_total_changes64(worker->_handle);
        return 0;
    }

    static void _onRollback(void* self) {
        auto* worker = static_cast<Worker*>(self);
        worker->_settleCommit();
        worker->_pending.clear();
        worker->_committing.clear();
    }

    void _settleCommit() {
        if (!_committing.isEmpty() && sqlite3_total_changes64(_handle) != _changesAtCommit) {
            _confirmCommit();
        }
    }

    void _confirmCommit() {
        _committed.unite(_committing);
        _committing.clear();
    }

    // Runs when a statement is prepared. A DELETE without WHERE would empty the table in one
    // step without calling the update hook; answering IGNORE keeps the delete but makes SQLite
    // remove (and report) row by row. The delete that belongs to a DROP TABLE is let through:
    // IGNORE there would skip the drop without a word. SQLite's own tables are left alone.
    static int _authorize(void* self, int action, const char* subject, const char*, const char*,
                          const char*) {
        auto* worker = static_cast<Worker*>(self);
        // SQLite asks about the delete of a dropped table right after the drop itself.
        const std::string dropping = std::exchange(worker->_droppingTable, {});
        switch (action) {
            case SQLITE_DROP_TABLE:
            case SQLITE_DROP_TEMP_TABLE:
                worker->_jobWrites = true;
                worker->_droppingTable = subject != nullptr ? subject : "";
                return SQLITE_OK;
            case SQLITE_DELETE:
                worker->_jobWrites = true;
                if (subject == nullptr || std::strncmp(subject, "sqlite_", 7) == 0 ||
                    dropping == subject) {
                    return SQLITE_OK;
                }
                return SQLITE_IGNORE;
            case SQLITE_INSERT:
            case SQLITE_UPDATE:
            case SQLITE_ALTER_TABLE:
            case SQLITE_CREATE_TABLE:
            case SQLITE_CREATE_INDEX:
            case SQLITE_CREATE_TRIGGER:
            case SQLITE_CREATE_VIEW:
            case SQLITE_DROP_INDEX:
            case SQLITE_DROP_TRIGGER:
            case SQLITE_DROP_VIEW:
                worker->_jobWrites = true;
                return SQLITE_OK;
            default:
                return SQLITE_OK;
        }
    }

    void _notifyWatches() {
        if (_committed.isEmpty()) {
            return;
        }
        const QSet<QString> changed = std::exchange(_committed, {});
        std::vector<std::shared_ptr<WatchState>> affected;
        {
            std::lock_guard lock(_registry->mutex);
            for (const auto& state : _registry->watches) {
                if (state->alive && state->active && state->tables.intersects(changed)) {
                    affected.push_back(state);
                }
            }
        }
        for (const auto& state : affected) {
            _deliver(state, *_db, false);
        }
    }

    void _deliver(const std::shared_ptr<WatchState>& state, SQLite::Database& db, bool first) {
        std::function<void()> delivery;
        try {
            delivery = state->evaluate(db);
        } catch (...) {
            // A failing query has nothing to deliver; the watch stays and tries again later.
        }
        std::lock_guard lock(_registry->mutex);
        if (!state->alive) {
            return;
        }
        if (first) {
            state->active = true;
        }
        if (delivery) {
            // Queued to the subscription: when it is deleted before the call arrives, Qt drops
            // the call with it.
            QMetaObject::invokeMethod(state->subscription, std::move(delivery),
                                      Qt::QueuedConnection);
        }
    }

    const QString _filePath;
    const std::chrono::milliseconds _busyTimeout;
    const WriteFailureReport _reportWriteFailure;
    const std::shared_ptr<WatchRegistry> _registry = std::make_shared<WatchRegistry>();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::unique_ptr<Job>> _jobs;
    bool _stopping = false;
    std::unique_ptr<QThread> _thread;

    // Worker thread only.
    std::unique_ptr<SQLite::Database> _db;
    sqlite3* _handle = nullptr;  // _db's, once the hooks are installed
    std::exception_ptr _openError;
    bool _openFailedOnLock = false;
    std::vector<std::shared_ptr<WatchState>> _unstartedWatches;
    bool _jobWrites = false;     // the current job prepared a statement that changes the file
    std::string _droppingTable;  // the table of the DROP TABLE being prepared
    QSet<QString> _pending;      // changed since the last commit or rollback
    QSet<QString> _committing;   // handed to a commit that has not been seen to succeed yet
    sqlite3_int64 _changesAtCommit = 0;  // the connection's total changes at that commit
    QSet<QString> _committed;            // changed and committed during the current job
};

}  // namespace database_detail

namespace {

QString defaultFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) {
        return {};
    }
    return folder + u"/tally_nest.sqlite"_s;
}

}  // namespace

AppDatabase::AppDatabase(QObject* parent) : AppDatabase(defaultFilePath(), parent) {}

AppDatabase::AppDatabase(QString filePath, QObject* parent)
    : AppDatabase(std::move(filePath), defaultBusyTimeout, parent) {}

AppDatabase::AppDatabase(QString filePath, std::chrono::milliseconds busyTimeout, QObject* parent)
    : QObject(parent),
      _worker(std::make_unique<database_detail::Worker>(
          std::move(filePath), busyTimeout, [this](FailureCause cause, QString reason) {
              // The worker stops before this object goes, and Qt drops calls still on their way
              // to an object that is gone.
              QMetaObject::invokeMethod(
                  this, [this, cause, reason] { Q_EMIT writeFailed(cause, reason); },
                  Qt::QueuedConnection);
          })) {}

AppDatabase::~AppDatabase() {
    _worker->stop();
}

QString AppDatabase::filePath() const {
    return _worker->filePath();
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
    auto* subscription = new database_detail::WatchSubscription(_worker->registry(), state, owner);
    _worker->startWatch(std::move(state));
    return subscription;
}
