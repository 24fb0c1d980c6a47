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

#include "database/schema.h"

using namespace Qt::StringLiterals;

DatabaseError::DatabaseError(const std::string& message, int code, int extendedCode)
    : std::runtime_error(message), _code(code), _extendedCode(extendedCode) {}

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

// The one worker thread with the one connection. Everything but _enqueue and stop runs on the
// worker thread.
class Worker {
public:
    explicit Worker(QString filePath) : _filePath(std::move(filePath)) {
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

    // First evaluation of a new watch, run as a job of its own.
    void startWatch(const std::shared_ptr<WatchState>& state, SQLite::Database& db) {
        _deliver(state, db, true);
    }

private:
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
        job.execute(*_db);
        _notifyWatches();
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
            schema::prepare(*db);
            _installHooks(*db);
            _db = std::move(db);
        } catch (...) {
            _openError = failureFrom(std::current_exception());
        }
    }

    // Records which tables each committed write touched, so that watches of them run again.
    void _installHooks(SQLite::Database& db) {
        sqlite3* handle = db.getHandle();
        sqlite3_update_hook(handle, &Worker::_onUpdate, this);
        sqlite3_commit_hook(handle, &Worker::_onCommit, this);
        sqlite3_rollback_hook(handle, &Worker::_onRollback, this);
        sqlite3_set_authorizer(handle, &Worker::_authorize, nullptr);
    }

    static void _onUpdate(void* self, int, const char*, const char* table, sqlite3_int64) {
        static_cast<Worker*>(self)->_pending.insert(QString::fromUtf8(table));
    }

    static int _onCommit(void* self) {
        auto* worker = static_cast<Worker*>(self);
        worker->_committed.unite(worker->_pending);
        worker->_pending.clear();
        return 0;
    }

    static void _onRollback(void* self) { static_cast<Worker*>(self)->_pending.clear(); }

    // A DELETE without WHERE would empty the table in one step without calling the update hook;
    // answering IGNORE keeps the delete but makes SQLite remove (and report) row by row. SQLite's
    // own tables are left alone: IGNORE there would silently skip DROP TABLE.
    static int _authorize(void*, int action, const char* table, const char*, const char*,
                          const char*) {
        if (action == SQLITE_DELETE && table != nullptr && std::strncmp(table, "sqlite_", 7) != 0) {
            return SQLITE_IGNORE;
        }
        return SQLITE_OK;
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
    const std::shared_ptr<WatchRegistry> _registry = std::make_shared<WatchRegistry>();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::unique_ptr<Job>> _jobs;
    bool _stopping = false;
    std::unique_ptr<QThread> _thread;

    // Worker thread only.
    std::unique_ptr<SQLite::Database> _db;
    std::exception_ptr _openError;
    QSet<QString> _pending;    // changed since the last commit or rollback
    QSet<QString> _committed;  // changed and committed during the current job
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
    : QObject(parent), _worker(std::make_unique<database_detail::Worker>(std::move(filePath))) {}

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
    auto* worker = _worker.get();
    run([worker, state](SQLite::Database& db) { worker->startWatch(state, db); });
    return subscription;
}
