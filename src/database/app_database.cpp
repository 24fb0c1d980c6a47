#include "database/app_database.h"

#include <QStandardPaths>

#include "database/worker.h"

using namespace Qt::StringLiterals;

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
          std::move(filePath), busyTimeout,
          [this](FailureCause cause, QString reason) {
              // The worker stops before this object goes, and Qt drops calls still on their way
              // to an object that is gone.
              QMetaObject::invokeMethod(
                  this, [this, cause, reason] { Q_EMIT writeFailed(cause, reason); },
                  Qt::QueuedConnection);
          },
          [this](QByteArray changeset) {
              QMetaObject::invokeMethod(
                  this,
                  [this, change = RecordedChange(std::move(changeset))] {
                      Q_EMIT changeRecorded(change);
                  },
                  Qt::QueuedConnection);
          })) {}

AppDatabase::~AppDatabase() {
    _worker->stop();
}

QFuture<void> AppDatabase::applyChange(RecordedChange change) {
    return _queue([change = std::move(change)](SQLite::Database& db) { ::applyChange(db, change); },
                  true, database_detail::Recording::unrecorded);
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
