// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "database/companions.h"
#include "database/value.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

// An SQL identifier in double quotes (inner quotes doubled): `"month_plans"`.
QString quoted(QStringView identifier);

// Binds one value to the 1-based parameter `index`; std::monostate binds NULL.
void bindValue(SQLite::Statement& statement, int index, const SqlValue& value);

// INSERT INTO "table" of the given columns with bound parameters, or DEFAULT VALUES when there
// are none; returns the new rowid.
qint64 insertColumns(SQLite::Database& db, QStringView table, const QList<ColumnValue>& values);

// UPDATE "table" SET the given columns WHERE "id" = ?, with bound parameters; returns the number
// of rows changed. With no columns nothing runs and the result is 0.
qint64 updateColumns(SQLite::Database& db, QStringView table, qint64 id,
                     const QList<ColumnValue>& values);

// A column's value that picks the rows of one list: `"month_plan_id" = 4`.
struct ColumnIs {
    QStringView column;
    qint64 value = 0;
};

// One above the largest `column` among the rows of `table` that match every one of `list`, or
// `whenEmpty` when there are none; the largest possible number stays itself.
qint64 oneAboveLargest(SQLite::Database& db, QStringView table, QStringView column,
                       const QList<ColumnIs>& list, qint64 whenEmpty);

// Inserts the present slots of a change set after its integrity check (which throws
// InvalidDataError before anything is prepared); returns the new row's id.
template <typename Companion>
qint64 insertRow(SQLite::Database& db, QStringView table, const Companion& change) {
    checkIntegrity(change, true);
    return insertColumns(db, table, change.columnMap());
}

// Updates the present slots of a change set in the row with `id` after its integrity check;
// returns the number of rows changed (0, running nothing, when no slot is present).
template <typename Companion>
qint64 updateRow(SQLite::Database& db, QStringView table, qint64 id, const Companion& change) {
    checkIntegrity(change, false);
    return updateColumns(db, table, id, change.columnMap());
}
