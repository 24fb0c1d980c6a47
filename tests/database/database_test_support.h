// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the database object and data-access tests: waiting for job results, inspecting the
// file through a connection of the test's own, and logging the statements the worker runs.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QFuture>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <type_traits>

#include "database/app_database.h"
#include "database/statements.h"
#include "database/tables.h"
#include "record_test_support.h"
#include "support/test_support.h"

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

inline bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Every row of the query, its columns joined by "|" (NULL shown as "NULL").
inline QStringList queryRows(SQLite::Database& db, const QString& sql) {
    SQLite::Statement query(db, sql.toStdString());
    QStringList result;
    while (query.executeStep()) {
        QStringList values;
        for (int i = 0; i < query.getColumnCount(); ++i) {
            const auto column = query.getColumn(i);
            values.append(column.isNull() ? QStringLiteral("NULL")
                                          : QString::fromStdString(column.getString()));
        }
        result.append(values.join(u'|'));
    }
    return result;
}

// Inserts a month plan with every other column at its default; returns its id.
inline qint64 insertPlan(AppDatabase& db, qint64 year, qint64 month) {
    return await(db.run([year, month](SQLite::Database& c) {
        return insertRow(c, tables::monthPlans, MonthPlansCompanion::insert(year, month));
    }));
}

// Counts rows of a table through the worker.
inline qint64 rowCount(AppDatabase& db, const QString& table) {
    return await(db.run([table](SQLite::Database& c) {
        return c.execAndGet(QStringLiteral("SELECT COUNT(*) FROM \"%1\";").arg(table).toStdString())
            .getInt64();
    }));
}

// Reads one row back through the worker; fails the job when there is none.
template <typename Record>
Record readBack(AppDatabase& db, const QString& table, qint64 id,
                Record (*read)(const SQLite::Statement&, const QString&, StoredDates*)) {
    return await(db.run([table, id, read](SQLite::Database& c) {
        SQLite::Statement query(
            c, QStringLiteral("SELECT * FROM \"%1\" WHERE \"id\" = ?;").arg(table).toStdString());
        query.bind(1, static_cast<std::int64_t>(id));
        if (!query.executeStep()) {
            throw std::runtime_error("no row with that id");
        }
        return read(query, QString(), nullptr);
    }));
}

// The failed writes the database reported, with the thread each report arrived on.
struct WriteFailureLog {
    explicit WriteFailureLog(AppDatabase& db) {
        QObject::connect(&db, &AppDatabase::writeFailed, &db,
                         [this](FailureCause cause, const QString& reason) {
                             reports.append({cause, reason});
                             threads.insert(QThread::currentThread());
                         });
    }
    QList<std::pair<FailureCause, QString>> reports;
    std::set<QThread*> threads;
};

// A connection of the test's own, for setting up files and looking at what landed in them.
class FileInspector {
public:
    // It waits for the program's locks as the program waits for other programs': taking or
    // committing a write while the worker reads or writes would otherwise fail at once, and only
    // when the timing is unlucky.
    explicit FileInspector(const QString& path, int flags = SQLite::OPEN_READWRITE)
        : _db(path.toStdString(), flags) {
        _db.setBusyTimeout(busyTimeoutMs);
    }

    SQLite::Database& db() { return _db; }

    void exec(const QString& sql) { _db.exec(sql.toStdString()); }

    qint64 integer(const QString& sql) {
        SQLite::Statement query(_db, sql.toStdString());
        if (!query.executeStep()) {
            throw std::runtime_error("query returned no row: " + sql.toStdString());
        }
        return query.getColumn(0).getInt64();
    }

    // Every row of the query, its columns joined by "|" (NULL shown as "NULL").
    QStringList rows(const QString& sql) { return queryRows(_db, sql); }

    qint64 count(const QString& table) {
        return integer(QStringLiteral("SELECT COUNT(*) FROM \"%1\";").arg(table));
    }

    int userVersion() { return static_cast<int>(integer(QStringLiteral("PRAGMA user_version;"))); }

    QStringList columnNames(const QString& table) {
        return rows(QStringLiteral("SELECT name FROM pragma_table_info('%1');").arg(table));
    }

    // Every index that a statement created (not SQLite's own for keys) as "table(columns)",
    // sorted.
    QStringList indexes() {
        return rows(QStringLiteral(
            "SELECT m.tbl_name || '(' || group_concat(i.name, ', ') || ')' "
            "FROM sqlite_master AS m, pragma_index_info(m.name) AS i "
            "WHERE m.type = 'index' AND m.sql IS NOT NULL GROUP BY m.name ORDER BY 1;"));
    }

private:
    static constexpr int busyTimeoutMs = 10000;
    SQLite::Database _db;
};

// Every table of the file with every column, each value as an SQL literal (so 1, 1.0, '1' and
// NULL all differ), rows by id.
inline QStringList dumpFile(const QString& path) {
    using namespace Qt::StringLiterals;
    FileInspector file(path, SQLite::OPEN_READONLY);
    QStringList dump;
    const QStringList tableNames = file.rows(
        u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY name;"_s);
    for (const QString& table : tableNames) {
        QStringList quotedColumns;
        for (const QString& column : file.columnNames(table)) {
            quotedColumns.append(u"quote(%1)"_s.arg(quoted(column)));
        }
        dump.append(u"== "_s + table);
        dump.append(file.rows(u"SELECT %1 FROM %2 ORDER BY rowid;"_s.arg(
            quotedColumns.join(u", "_s), quoted(table))));
    }
    return dump;
}

// The indexes every opened file has, as FileInspector::indexes() shows them: the columns that
// loads and deletes find a month's rows, and a paycheck's items, by.
inline const QStringList lookupIndexes = {
    QStringLiteral("bill_definitions(month_plan_id)"),
    QStringLiteral("misc_items(month_plan_id)"),
    QStringLiteral("pay_period_items(paycheck_id)"),
    QStringLiteral("paycheck_definitions(month_plan_id)"),
    QStringLiteral("payment_rules(month_plan_id)"),
    QStringLiteral("payouts(month_plan_id)"),
};

// Records the statements the worker starts, as "SELECT <table>", "DELETE <table>", ... (the verb
// and the table it names first) and as their full SQL texts, from install() until remove(). Both
// run as jobs on the worker, so the log holds exactly the statements of the jobs in between
// (leaving out the worker's look for other programs' changes and a backup's version check).
class StatementLog {
public:
    void install(AppDatabase& db) {
        await(db.run([this](SQLite::Database& connection) {
            sqlite3_trace_v2(connection.getHandle(), SQLITE_TRACE_STMT, &StatementLog::onTrace,
                             this);
        }));
    }

    void remove(AppDatabase& db) {
        await(db.run([](SQLite::Database& connection) {
            sqlite3_trace_v2(connection.getHandle(), 0, nullptr, nullptr);
        }));
    }

    QStringList entries() {
        std::lock_guard lock(_mutex);
        return _entries;
    }

    QStringList texts() {
        std::lock_guard lock(_mutex);
        return _texts;
    }

private:
    // What SQLite's session extension runs to record a job's changes for undo: the table's
    // layout, and the rows read back in a savepoint of its own. Not the job's statements.
    static bool isUndoRecording(const QString& sql) {
        return sql.startsWith(QStringLiteral("PRAGMA 'main'.table_info(")) ||
               sql == QStringLiteral("SAVEPOINT changeset") ||
               sql == QStringLiteral("RELEASE changeset") ||
               sql.contains(QStringLiteral("FROM \"main\"."));
    }

    static int onTrace(unsigned, void* context, void* statement, void*) {
        auto* log = static_cast<StatementLog*>(context);
        const QString sql =
            QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).simplified();
        // The recording of changes for undo; the worker's own look for changes by other programs
        // before every job, and the version a backup reads to check its copy against.
        if (isUndoRecording(sql) || sql == QStringLiteral("PRAGMA data_version;") ||
            sql == QStringLiteral("PRAGMA user_version;")) {
            return 0;
        }
        static const QRegularExpression pattern(
            QStringLiteral(
                R"re(^(SELECT|INSERT|UPDATE|DELETE)\b(?:.*?\b(?:FROM|INTO)\s+|\s+)"?(\w+)"?)re"),
            QRegularExpression::CaseInsensitiveOption);
        const auto match = pattern.match(sql);
        std::lock_guard lock(log->_mutex);
        log->_entries.append(
            match.hasMatch() ? match.captured(1).toUpper() + u' ' + match.captured(2) : sql);
        log->_texts.append(sql);
        return 0;
    }

    std::mutex _mutex;
    QStringList _entries;
    QStringList _texts;
};

// Holds the worker at a job of its own from construction until release(), so that the jobs
// queued meanwhile run, and their results arrive, only after what the test does in between.
class WorkerGate {
public:
    explicit WorkerGate(AppDatabase& db) {
        db.run([state = _state](SQLite::Database&) {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return state->open; });
        });
    }

    ~WorkerGate() { release(); }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    void release() {
        {
            std::lock_guard lock(_state->mutex);
            _state->open = true;
        }
        _state->wake.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        bool open = false;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

// Sets the buffer of month `planId` to $175.00 in a write whose transaction holds still until
// `incoming` has been renamed over `path`, so that its commit lands in the file that was
// replaced. Call it under ASSERT_NO_FATAL_FAILURE.
inline void writeBufferRacingARename(AppDatabase& db, qint64 planId, const QString& incoming,
                                     const QString& path) {
    std::atomic<bool> release = false;
    std::atomic<bool> written = false;
    const auto write = db.transaction([&, planId](SQLite::Database& c) {
        SQLite::Statement update(
            c, R"(UPDATE "month_plans" SET "buffer_amount_cents" = 17500 WHERE "id" = ?;)");
        update.bind(1, static_cast<std::int64_t>(planId));
        update.exec();
        written = true;
        while (!release) {
            QThread::msleep(5);
        }
    });
    ASSERT_TRUE(spinUntil([&] { return written.load(); }));
    ASSERT_EQ(
        ::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path).constData()), 0);
    release = true;
    await(write);
}
