// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SQLiteCpp/Database.h>

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "database/backup_files.h"
#include "database/database_error.h"
#include "database/job.h"
#include "database/recorded_change.h"
#include "database/watch_registry.h"

namespace database_detail {

class Worker;
enum class FileEvent;

}  // namespace database_detail

// The program's one database: owns the worker thread and, on it, the one SQLite connection.
// Nothing touches the file until the first job; that job opens it, creating the folder when
// missing, and brings the schema to the current version. A failed opening fails that job and
// every later one, except when another program held a lock on the file: that failure stands
// only for the jobs already waiting, and the next job tries to open the file again.
//
// While the file is open, changes that other programs make to it are noticed before every job
// and about once a second: their commits run every watch again, another file put at the path is
// opened in place of the old one, and a file deleted or moved away fails every job (nothing is
// written to it) until a file is at the path again; one put back is opened while idle.
//
// Each file opened at the path has a generation: the first is 1, and every other file opened
// there (a rename over the path, a restore, a file put back after it was lost) the next one,
// announced by fileReopened(). A job carries the generation this object last announced when it
// was queued, and fails with FileReplacedError, writing nothing, when another file is open by the
// time it runs: nothing made from what one file showed reaches another.
class AppDatabase : public QObject {
    Q_OBJECT

public:
    // How long a statement waits for another program's lock on the file before it fails.
    static constexpr std::chrono::milliseconds defaultBusyTimeout{5000};

    // The file "tally_nest.sqlite" in the application data folder; empty when there is none.
    static QString defaultFilePath();

    // Over defaultFilePath().
    explicit AppDatabase(QObject* parent = nullptr);
    // An explicit file, for tests and tools.
    explicit AppDatabase(QString filePath, QObject* parent = nullptr);
    // Same, waiting for other programs' locks only as long as given.
    AppDatabase(QString filePath, std::chrono::milliseconds busyTimeout, QObject* parent = nullptr);
    // Runs the jobs already queued, then closes the file and stops the worker.
    ~AppDatabase() override;

    QString filePath() const;
    // The generation of the file last announced (1 until another file is opened).
    quint64 fileGeneration() const { return _generation; }
    // Whether recorded jobs are queued or running; recordedJobsSettled() follows the last.
    bool recordedJobsInFlight() const { return _recordedJobsInFlight > 0; }

    // Looks at once for changes other programs made to the file (as before every job), e.g. when
    // the window comes to the front.
    void checkForOutsideChanges();

    // Backups live in the folder "backups" beside the file. One is taken on a day that has none
    // yet, of the file as it was opened: when backUpDayStartIfDue() asks, or before the first
    // job that may write, at the latest when the file is closed. One is also taken before an
    // upgrade of its layout, and whenever asked here (e.g. before a month is deleted); each is
    // checked before it counts, and the oldest are pruned (see backup_rotation.h). A failed
    // backup is also reported by backupFailed(). The copy's name keeps its reason (by hand
    // unless said).
    QFuture<backups::BackupInfo> backUp(backups::Reason reason = {backups::Purpose::byHand});
    // Takes the day's first backup now if it is still due; the window asks once the month is
    // drawn, so that a start never waits for it.
    void backUpDayStartIfDue();
    // The backups, newest first, with what each holds; works when the file cannot be opened.
    QFuture<QList<backups::BackupInfo>> listBackups();
    // Puts a copy of the backup in the file's place, after keeping the current file (as a backup,
    // or under a name of its own when it is damaged), and opens it; fileReopened() follows. The
    // result is that kept copy. Refused, with nothing changed: a damaged backup ("This backup is
    // damaged"), one of a newer version (with the error of opening such a file), and any restore
    // while another program has the file open. Works when the file cannot be opened.
    QFuture<backups::BackupInfo> restore(QString backupPath);

    // Queues a job on the worker; jobs run one at a time in the order they were queued. The
    // future fails when the job throws or the file could not be opened. Watches of the tables
    // the job changed run again after it. What a job that succeeds changes is announced by
    // changeRecorded() before its future finishes.
    template <typename Fn>
    auto run(Fn job) -> QFuture<std::invoke_result_t<Fn, SQLite::Database&>> {
        return _queue<Fn>(std::move(job), false, database_detail::Recording::recorded);
    }

    // Same, inside one transaction that rolls back when the job throws. Watches run again once,
    // after the commit, and not at all after a rollback.
    template <typename Fn>
    auto transaction(Fn job) -> QFuture<std::invoke_result_t<Fn, SQLite::Database&>> {
        return _queue<Fn>(std::move(job), true, database_detail::Recording::recorded);
    }
    // Same, for the file of `generation`: a job made from figures computed out of that file's
    // rows, which may be older than the file announced since.
    template <typename Fn>
    auto transactionFor(quint64 generation, Fn job)
        -> QFuture<std::invoke_result_t<Fn, SQLite::Database&>> {
        return _queue<Fn>(std::move(job), true, database_detail::Recording::recorded, generation);
    }

    // Like run(), for a job that only reads (a statement that would write fails it): it may run
    // before the day's first backup is taken, and is never recorded.
    template <typename Fn>
    auto read(Fn job) -> QFuture<std::invoke_result_t<Fn, SQLite::Database&>> {
        return _queue<Fn>(std::move(job), false, database_detail::Recording::unrecorded,
                          std::nullopt, true);
    }
    // Like run(), for a write the program makes on its own rather than for the user (today's
    // month made at start): it is not announced, so no history takes it back.
    template <typename Fn>
    auto runUnrecorded(Fn job) -> QFuture<std::invoke_result_t<Fn, SQLite::Database&>> {
        return _queue<Fn>(std::move(job), false, database_detail::Recording::unrecorded);
    }

    // Makes a recorded change (or, given its inverse, takes it back) in one transaction of its
    // own, which is not announced again, on the file of `generation` only. Fails, changing
    // nothing, with ChangeConflictError when a row no longer stands as the change expects it
    // (told by the caller, who knows the change), and as any write fails otherwise.
    QFuture<void> applyChange(RecordedChange change, quint64 generation);
    // Makes a change again, in the file open now, as a new write of the user's: recorded and
    // announced like any other. For a change that went to a file replaced at the path.
    QFuture<void> makeAgain(RecordedChange change);

    // Watched query: delivers the query's result on the owner's thread once at start and again
    // after every job that committed a change to one of `tables` (SQL names). The returned
    // subscription is a child of `owner`; deleting it or the owner ends the deliveries, including
    // those already on their way. A query that fails delivers nothing.
    template <typename T>
    QObject* watch(QObject* owner, QStringList tables, std::function<T(SQLite::Database&)> query,
                   std::function<void(const T&)> deliver) {
        auto shared = std::make_shared<const std::function<void(const T&)>>(std::move(deliver));
        database_detail::WatchEvaluator evaluate =
            [query = std::move(query), shared](SQLite::Database& db) -> std::function<void()> {
            return [value = query(db), shared] { (*shared)(value); };
        };
        return _addWatch(owner, std::move(tables), std::move(evaluate));
    }

Q_SIGNALS:
    // A job that writes failed: a transaction, or a job that prepared a statement changing the
    // file, or whose change set was refused. Emitted on this object's thread once the job has
    // finished; `reason` is the failure's own text.
    void writeFailed(FailureCause cause, const QString& reason);
    // A job committed a change to the file of `generation`: on this object's thread, before the
    // job's future finishes.
    void changeRecorded(const RecordedChange& change, quint64 generation);
    // The last recorded job queued has ended, after its change was announced.
    void recordedJobsSettled();
    // A change committed to a file that another program had meanwhile replaced at the path (a
    // rename racing the commit): it is in no file the program shows. fileReopened() follows.
    void changeMissedFile(const RecordedChange& change);
    // A job that writes committed.
    void writeSucceeded();
    // Another program committed a change to the file; the watches have run again.
    void changedElsewhere();
    // Another file was found at the path (a sync tool renamed one over it, a backup was
    // restored, or a file was put back after it was lost) and opened in place of the old one,
    // under the generation fileGeneration() now gives; every watch then delivers again from the
    // new file. What was recorded about the old file's rows (the steps to undo) no longer applies.
    void fileReopened();
    // No file is at the path any more: jobs fail with FileMovedError until one is there again.
    void fileLost();
    // A backup could not be taken, or failed its check and was removed; `reason` says why.
    void backupFailed(const QString& reason);
    // A backup was put in the file's place; `kept` is the copy of the file as it was (a damaged
    // file's is marked so), the way back. Emitted before the restore's future finishes.
    void restored(const backups::BackupInfo& kept);

private:
    // A job for the file of `builtFor`, or of the generation last announced.
    template <typename Fn>
    auto _queue(Fn job, bool inTransaction, database_detail::Recording recording,
                std::optional<quint64> builtFor = std::nullopt, bool readsOnly = false)
        -> QFuture<std::invoke_result_t<Fn, SQLite::Database&>> {
        using T = std::invoke_result_t<Fn, SQLite::Database&>;
        auto typed = std::make_unique<database_detail::TypedJob<T, Fn>>(
            std::move(job), inTransaction, recording, readsOnly);
        typed->setBuiltFor(builtFor.value_or(_generation));
        if (recording == database_detail::Recording::recorded) {
            ++_recordedJobsInFlight;
        }
        auto future = typed->future();
        _enqueue(std::move(typed));
        return future;
    }

    template <typename T>
    QFuture<T> _careForFile(std::function<T()> task) {
        auto job = std::make_unique<database_detail::FileCareJob<T>>(std::move(task));
        auto future = job->future();
        _enqueue(std::move(job));
        return future;
    }

    void _enqueue(std::unique_ptr<database_detail::Job> job);
    void _emitFileEvent(database_detail::FileEvent event, quint64 generation);
    void _endRecordedJob();
    QObject* _addWatch(QObject* owner, QStringList tables,
                       database_detail::WatchEvaluator evaluate);

    // This object's thread only.
    quint64 _generation = 1;
    qsizetype _recordedJobsInFlight = 0;
    std::unique_ptr<database_detail::Worker> _worker;
};
