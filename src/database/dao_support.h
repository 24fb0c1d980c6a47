// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Internal to the data-access objects: running fixed SQL texts with bound integer parameters.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QList>
#include <QString>
#include <cstdint>
#include <initializer_list>

#include "database/tables.h"

namespace dao_support {

inline void bindIds(SQLite::Statement& statement, std::initializer_list<qint64> params) {
    int index = 1;
    for (const qint64 param : params) {
        statement.bind(index++, static_cast<std::int64_t>(param));
    }
}

// Every row of the query, read into records in the order SQLite returns them.
template <typename Record>
QList<Record> selectRows(SQLite::Database& db, const char* sql,
                         std::initializer_list<qint64> params,
                         Record (*read)(const SQLite::Statement&, const QString&, StoredDates*)) {
    SQLite::Statement query(db, sql);
    bindIds(query, params);
    StoredDates dates;
    QList<Record> rows;
    while (query.executeStep()) {
        rows.append(read(query, QString(), &dates));
    }
    return rows;
}

// Runs one writing statement; returns the number of rows it changed.
inline qint64 execute(SQLite::Database& db, const char* sql, std::initializer_list<qint64> params) {
    SQLite::Statement statement(db, sql);
    bindIds(statement, params);
    return statement.exec();
}

}  // namespace dao_support
