// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the row record and change set tests: a scratch database file, a statement counter,
// a time zone switch, and readable gtest output for records and strings.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <string>

#include "database/record_text.h"
#include "database/records.h"
#include "database/schema.h"
#include "database/statements.h"
#include "database/value.h"
#include "support/test_support.h"

namespace recordtest {

// A fresh SQLite file in a temporary folder.
class ScratchDatabase {
public:
    ScratchDatabase()
        : _db(std::make_unique<SQLite::Database>(
              _dir.filePath(QStringLiteral("scratch.sqlite")).toStdString(),
              SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)) {
        // Scratch data: no need to wait for the disk.
        _db->exec("PRAGMA synchronous = OFF");
    }

    SQLite::Database& db() { return *_db; }

    void exec(const QString& sql) { _db->exec(sql.toStdString()); }

    // Creates one table exactly as the program's schema declares it.
    void createTable(QStringView table) { exec(schema::createStatement(table)); }

    qint64 count(QStringView table) {
        SQLite::Statement query(
            *_db, (QStringLiteral("SELECT COUNT(*) FROM ") + quoted(table)).toStdString());
        query.executeStep();
        return query.getColumn(0).getInt64();
    }

    // Runs `SELECT * FROM table WHERE "id" = id` and hands the stepped row to `read`.
    template <typename Read>
    auto readById(QStringView table, qint64 id, Read read) {
        SQLite::Statement query(*_db, (QStringLiteral("SELECT * FROM ") + quoted(table) +
                                       QStringLiteral(" WHERE \"id\" = ?"))
                                          .toStdString());
        query.bind(1, static_cast<int64_t>(id));
        if (!query.executeStep()) {
            throw std::runtime_error("no row with that id");
        }
        return read(query);
    }

private:
    QTemporaryDir _dir;
    std::unique_ptr<SQLite::Database> _db;
};

// Counts the statements SQLite starts on a connection while it lives.
class StatementCounter {
public:
    explicit StatementCounter(SQLite::Database& db) : _handle(db.getHandle()) {
        sqlite3_trace_v2(_handle, SQLITE_TRACE_STMT, &StatementCounter::onTrace, this);
    }
    ~StatementCounter() { sqlite3_trace_v2(_handle, 0, nullptr, nullptr); }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    int count() const { return _count; }

private:
    static int onTrace(unsigned, void* context, void*, void*) {
        ++static_cast<StatementCounter*>(context)->_count;
        return 0;
    }

    sqlite3* _handle;
    int _count = 0;
};

}  // namespace recordtest

// gtest output in the records' own text form rather than raw bytes.
static inline void PrintTo(const MonthPlan& r, std::ostream* out) {
    PrintTo(toString(r), out);
}
static inline void PrintTo(const PaycheckDefinition& r, std::ostream* out) {
    PrintTo(toString(r), out);
}
static inline void PrintTo(const PayPeriodItem& r, std::ostream* out) {
    PrintTo(toString(r), out);
}
static inline void PrintTo(const BillDefinition& r, std::ostream* out) {
    PrintTo(toString(r), out);
}
static inline void PrintTo(const PaymentRule& r, std::ostream* out) {
    PrintTo(toString(r), out);
}
static inline void PrintTo(const Payout& r, std::ostream* out) {
    PrintTo(toString(r), out);
}
static inline void PrintTo(const MiscItem& r, std::ostream* out) {
    PrintTo(toString(r), out);
}
static inline void PrintTo(const AppSetting& r, std::ostream* out) {
    PrintTo(toString(r), out);
}
static inline void PrintTo(const ColumnValue& v, std::ostream* out) {
    *out << v.column.toStdString() << " = ";
    if (const auto* integer = std::get_if<qint64>(&v.value)) {
        *out << *integer;
    } else if (const auto* real = std::get_if<double>(&v.value)) {
        *out << *real << " (real)";
    } else if (const auto* text = std::get_if<QString>(&v.value)) {
        PrintTo(*text, out);
    } else {
        *out << "NULL";
    }
}
