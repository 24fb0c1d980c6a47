// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/recorded_change.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <memory>

#include "database/database_error.h"
#include "database/table_layouts.h"

using namespace Qt::StringLiterals;

namespace {

// Reads, reverses and applies changes held as SQLite changesets. rows() walks a changeset and
// names its values after the table layouts, inverse() builds the change that undoes it, and
// applyChange() writes one to a database, whole or not at all. SQLite's failures come out as
// DatabaseError; a row that no longer matches raises ChangeConflictError.
void check(int result) {
    if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE) {
        // The low eight bits are the primary code: 787 & 0xff is 19, SQLITE_CONSTRAINT.
        throw DatabaseError(sqlite3_errstr(result), result & 0xff, result);
    }
}

SqlValue sqlValue(sqlite3_value* value) {
    if (value == nullptr) {
        return std::monostate{};
    }
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return static_cast<qint64>(sqlite3_value_int64(value));
        case SQLITE_FLOAT:
            return sqlite3_value_double(value);
        case SQLITE_TEXT:
            // Copied into a QString, because SQLite's value lasts only until the iterator moves
            // on.
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                     sqlite3_value_bytes(value));
        // SQL NULL and blobs both end up as no value.
        default:
            return std::monostate{};
    }
}

// The field names of a table's columns in column order, from its layout.
QList<QString> fieldNames(const QString& table) {
    // Stays empty for a table without a layout.
    QList<QString> names;
    forEachTable([&](auto layout) {
        using Layout = decltype(layout);
        if (Layout::table == table) {
            Layout::forEachColumn(
                [&](const ColumnInfo& info, auto, auto) { names.append(info.field.toString()); });
        }
    });
    return names;
}

using Iterator = std::unique_ptr<sqlite3_changeset_iter, int (*)(sqlite3_changeset_iter*)>;

// The iterator reads the bytes where they lie, so the changeset must outlive it. The deleter
// finalizes it on every way out, a throw included.
Iterator iterate(const QByteArray& changeset) {
    sqlite3_changeset_iter* iterator = nullptr;
    check(sqlite3changeset_start(&iterator, static_cast<int>(changeset.size()),
                                 const_cast<char*>(changeset.constData())));
    return Iterator(iterator, &sqlite3changeset_finalize);
}

// Any row that does not stand as the change expects stops the whole change.
int refuseConflict(void*, int, sqlite3_changeset_iter*) {
    return SQLITE_CHANGESET_ABORT;
}

}  // namespace

RecordedChange RecordedChange::inverse() const {
    int size = 0;
    void* bytes = nullptr;
    const int result = sqlite3changeset_invert(static_cast<int>(_changeset.size()),
                                               _changeset.constData(), &size, &bytes);
    // Copied, then freed, and only then checked, so a failure does not leak SQLite's buffer.
    QByteArray inverted(static_cast<const char*>(bytes), size);
    sqlite3_free(bytes);
    check(result);
    return RecordedChange(std::move(inverted));
}

QList<RowChange> RecordedChange::rows() const {
    QList<RowChange> rows;
    const Iterator iterator = iterate(_changeset);
    int step = SQLITE_OK;
    while ((step = sqlite3changeset_next(iterator.get())) == SQLITE_ROW) {
        const char* table = nullptr;
        int columnCount = 0;
        int operation = 0;
        check(sqlite3changeset_op(iterator.get(), &table, &columnCount, &operation, nullptr));
        RowChange row;
        row.table = QString::fromUtf8(table);
        row.kind = operation == SQLITE_INSERT   ? RowChange::Kind::inserted
                   : operation == SQLITE_DELETE ? RowChange::Kind::deleted
                                                : RowChange::Kind::updated;
        const QList<QString> names = fieldNames(row.table);
        // Bounded by both counts: columns past the layout are left out, and a table without a
        // layout yields a row with no values.
        for (int column = 0; column < columnCount && column < names.size(); ++column) {
            sqlite3_value* value = nullptr;
            // An update records old values for the key and the changed columns, new ones for the
            // changed columns only. Changing 100 to 250 gives before the id and 100, after just
            // 250; untouched columns come as null pointers and are skipped.
            if (operation != SQLITE_INSERT &&
                sqlite3changeset_old(iterator.get(), column, &value) == SQLITE_OK && value) {
                row.before.insert(names[column], sqlValue(value));
            }
            value = nullptr;
            if (operation != SQLITE_DELETE &&
                sqlite3changeset_new(iterator.get(), column, &value) == SQLITE_OK && value) {
                row.after.insert(names[column], sqlValue(value));
            }
        }
        // Updates and deletes carry the id in the old values, an insert only in the new ones.
        const SqlValue id = row.before.value(u"id"_s, row.after.value(u"id"_s));
        if (const auto* number = std::get_if<qint64>(&id)) {
            row.id = *number;
        }
        rows.append(std::move(row));
    }
    // The loop also ends on an error; SQLITE_DONE passes this check, a damaged changeset throws.
    check(step);
    return rows;
}

ChangeConflictError::ChangeConflictError()
    : DatabaseError("the file no longer holds the rows as this change left them", SQLITE_ABORT,
                    SQLITE_ABORT) {}

// SQLite applies the changeset inside a savepoint and rolls it back on failure. The null filter
// lets changes to every table through.
void applyChange(SQLite::Database& db, const RecordedChange& change) {
    const QByteArray& bytes = change.changeset();
    const int result = sqlite3changeset_apply(db.getHandle(), static_cast<int>(bytes.size()),
                                              const_cast<char*>(bytes.constData()), nullptr,
                                              &refuseConflict, nullptr);
    // The result SQLite gives after refuseConflict() has stopped the change.
    if (result == SQLITE_ABORT) {
        throw ChangeConflictError();
    }
    if (result != SQLITE_OK) {
        throw DatabaseError(sqlite3_errmsg(db.getHandle()), result & 0xff,
                            sqlite3_extended_errcode(db.getHandle()));
    }
}
