// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <QFuture>
#include <QPromise>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace database_detail {

// Turns a failure of a job into what its future reports: SQLite's own exceptions become
// DatabaseError, with the system's error number of `connection` when given; everything else
// passes unchanged.
std::exception_ptr failureFrom(std::exception_ptr error, sqlite3* connection = nullptr);

// Whether what a job writes joins the history of changes that can be undone.
enum class Recording { recorded, unrecorded };

// One queued unit of work. The worker calls either execute() and then finish(), or fail(); none
// throws.
class Job {
public:
    virtual ~Job() = default;
    // Runs the job; returns its failure, or null when it succeeded. The caller does not see
    // the outcome before finish().
    virtual std::exception_ptr execute(SQLite::Database& db) = 0;
    virtual void finish() {}
    virtual void fail(std::exception_ptr error) = 0;
    // A job run as one transaction is a write, whatever its statements turned out to be.
    virtual bool isTransaction() const = 0;
    virtual Recording recording() const { return Recording::unrecorded; }
    // A job that only reads may run before the day's first backup has been taken; the
    // connection refuses any write it tries.
    virtual bool readsOnly() const { return false; }
    // Runs a job that looks after the file itself (backups, restore) and so runs whether or not
    // the file could be opened; returns false, doing nothing, for every other job.
    virtual bool runWithoutFile() { return false; }

    // The generation of the file the job was built for (from what it showed), if any: such a
    // job runs only on that file.
    const std::optional<quint64>& builtFor() const { return _builtFor; }
    void setBuiltFor(quint64 generation) { _builtFor = generation; }

private:
    std::optional<quint64> _builtFor;
};

template <typename T, typename Fn>
class TypedJob final : public Job {
public:
    TypedJob(Fn fn, bool inTransaction, Recording recording, bool readsOnly = false)
        : _fn(std::move(fn)),
          _inTransaction(inTransaction),
          _recording(recording),
          _readsOnly(readsOnly) {
        // Started at once, so that waiting on the future waits for the job.
        _promise.start();
    }

    QFuture<T> future() const { return _promise.future(); }

    std::exception_ptr execute(SQLite::Database& db) override {
        std::exception_ptr failure;
        try {
            if constexpr (std::is_void_v<T>) {
                _body(db);
            } else {
                _promise.addResult(_body(db));
            }
        } catch (...) {
            failure = failureFrom(std::current_exception(), db.getHandle());
            _promise.setException(failure);
        }
        return failure;
    }

    void finish() override { _promise.finish(); }

    void fail(std::exception_ptr error) override {
        _promise.setException(failureFrom(error));
        _promise.finish();
    }

    bool isTransaction() const override { return _inTransaction; }
    Recording recording() const override { return _recording; }
    bool readsOnly() const override { return _readsOnly; }

private:
    T _body(SQLite::Database& db) {
        if (!_inTransaction) {
            return _fn(db);
        }
        // Rolled back by the destructor when the job throws before commit().
        SQLite::Transaction transaction(db);
        if constexpr (std::is_void_v<T>) {
            _fn(db);
            transaction.commit();
        } else {
            T result = _fn(db);
            transaction.commit();
            return result;
        }
    }

    Fn _fn;
    bool _inTransaction;
    Recording _recording;
    bool _readsOnly;
    QPromise<T> _promise;
};

// A job that looks after the file itself: `fn` runs on the worker, whether or not the file could
// be opened, and reaches the connection (if any) through the worker.
template <typename T>
class FileCareJob final : public Job {
public:
    explicit FileCareJob(std::function<T()> fn) : _fn(std::move(fn)) { _promise.start(); }

    QFuture<T> future() const { return _promise.future(); }

    bool runWithoutFile() override {
        try {
            if constexpr (std::is_void_v<T>) {
                _fn();
            } else {
                _promise.addResult(_fn());
            }
        } catch (...) {
            _promise.setException(failureFrom(std::current_exception()));
        }
        _promise.finish();
        return true;
    }
    std::exception_ptr execute(SQLite::Database&) override { return nullptr; }
    void fail(std::exception_ptr error) override {
        _promise.setException(failureFrom(error));
        _promise.finish();
    }
    bool isTransaction() const override { return false; }

private:
    std::function<T()> _fn;
    QPromise<T> _promise;
};

}  // namespace database_detail
