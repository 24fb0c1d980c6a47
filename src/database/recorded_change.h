// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include "database/database_error.h"
#include "database/value.h"

namespace SQLite {
class Database;
}

// One row that a recorded change inserted, updated or deleted. Values are keyed by the field
// names of the table's layout; an update holds the id and the columns it changed only.
struct RowChange {
    enum class Kind { inserted, updated, deleted };

    QString table;
    Kind kind = Kind::updated;
    qint64 id = 0;
    QHash<QString, SqlValue> before;
    QHash<QString, SqlValue> after;
};

// What one write job committed, exactly: every row it inserted, updated or deleted with all the
// values it had before and has after (SQLite's changeset). Applying it makes the change again;
// applying its inverse takes it back, ids and every column included.
class RecordedChange {
public:
    explicit RecordedChange(QByteArray changeset) : _changeset(std::move(changeset)) {}

    const QByteArray& changeset() const { return _changeset; }
    // The change that takes this one back.
    RecordedChange inverse() const;
    // The rows, table by table.
    QList<RowChange> rows() const;

private:
    QByteArray _changeset;
};

// A recorded change that no longer fits the file: a row it touches was changed, removed or put
// there since (by another program, or by a change that was not recorded).
class ChangeConflictError : public DatabaseError {
public:
    ChangeConflictError();
};

// Makes the change on `db`. Every row must stand as the change expects it (an update's old
// values, no row where an insert goes, the row a delete removes); otherwise nothing of it is
// applied and ChangeConflictError says so; any other failure is a DatabaseError.
void applyChange(SQLite::Database& db, const RecordedChange& change);
