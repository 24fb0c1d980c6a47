// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/file_trust.h"

#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace trust {

namespace {

QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

QStringList column0(SQLite::Database& db, const QString& sql) {
    SQLite::Statement query(db, sql.toStdString());
    QStringList values;
    while (query.executeStep()) {
        values.append(QString::fromStdString(query.getColumn(0).getString()));
    }
    return values;
}

struct ColumnShape {
    QString type;
    bool notNull = false;
    // Place in the primary key counted from 1, or 0 for a column outside it, so a composite key in
    // another order compares as different.
    int keyPosition = 0;
    bool operator==(const ColumnShape&) const = default;
};

// A table as the checks compare it: columns by name (an upgraded file adds some at the end),
// indexes by name with what they cover.
struct TableShape {
    QMap<QString, ColumnShape> columns;
    QMap<QString, QString> indexes;
};

TableShape shapeOf(SQLite::Database& db, const QString& table) {
    TableShape shape;
    SQLite::Statement columns(db,
                              "SELECT name, upper(type), \"notnull\", pk "
                              "FROM pragma_table_info(?);");
    columns.bind(1, table.toStdString());
    while (columns.executeStep()) {
        shape.columns.insert(QString::fromStdString(columns.getColumn(0).getString()),
                             {QString::fromStdString(columns.getColumn(1).getString()),
                              columns.getColumn(2).getInt() != 0, columns.getColumn(3).getInt()});
    }
    SQLite::Statement indexes(db,
                              "SELECT l.name, l.\"unique\", l.partial, "
                              "(SELECT group_concat(coalesce(i.name, '(expression)'), ', ') "
                              " FROM pragma_index_info(l.name) AS i) "
                              "FROM pragma_index_list(?) AS l;");
    indexes.bind(1, table.toStdString());
    while (indexes.executeStep()) {
        // A unique index over a and b becomes "(a, b) unique". An indexed expression has no column
        // name and shows as (expression).
        QString covers = u"("_s + QString::fromStdString(indexes.getColumn(3).getString()) + u')';
        if (indexes.getColumn(1).getInt() != 0) {
            covers += u" unique"_s;
        }
        if (indexes.getColumn(2).getInt() != 0) {
            covers += u" partial"_s;
        }
        shape.indexes.insert(QString::fromStdString(indexes.getColumn(0).getString()), covers);
    }
    return shape;
}

// The program's own tables, as its own create step makes them in a new file.
const QMap<QString, TableShape>& ownTables() {
    // Built at the first call and kept for the life of the process. Since the schema code makes
    // these tables, a change there also changes what the checks expect, with no second list to
    // maintain.
    static const QMap<QString, TableShape> shapes = [] {
        SQLite::Database fresh(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        schema::prepare(fresh);
        QMap<QString, TableShape> result;
        // An underscore is a wildcard in LIKE, hence the escape. SQLite's internal tables, such as
        // sqlite_sequence, are left out.
        for (const QString& table : column0(fresh,
                                            u"SELECT name FROM sqlite_master WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\';"_s)) {
            result.insert(table, shapeOf(fresh, table));
        }
        return result;
    }();
    return shapes;
}

std::string describe(const QString& table, const QString& column, const ColumnShape& shape) {
    // All values go into one arg() call, so a percent sequence inside a type read from the file is
    // not substituted again.
    return (u"the column %1 of the table %2 (%3%4%5)"_s)
        .arg(quoted(column), quoted(table), shape.type.isEmpty() ? u"no type"_s : shape.type,
             shape.notNull ? u", NOT NULL"_s : QString(),
             shape.keyPosition != 0 ? u", key"_s : QString())
        .toStdString();
}

void compareTable(const QString& table, const TableShape& own, const TableShape& found) {
    // Columns have to match in both directions, while indexes are compared one way: those present
    // in the file must be the program's.
    for (auto it = own.columns.cbegin(); it != own.columns.cend(); ++it) {
        const auto theirs = found.columns.constFind(it.key());
        if (theirs == found.columns.cend()) {
            throw UntrustedFileError("no column " + quoted(it.key()).toStdString() +
                                     " in the table " + quoted(table).toStdString());
        }
        if (*theirs != *it) {
            throw UntrustedFileError(describe(table, it.key(), *theirs) +
                                     " instead of the program's " + describe(table, it.key(), *it));
        }
    }
    for (auto it = found.columns.cbegin(); it != found.columns.cend(); ++it) {
        if (!own.columns.contains(it.key())) {
            throw UntrustedFileError("a column " + quoted(it.key()).toStdString() +
                                     " in the table " + quoted(table).toStdString() +
                                     ", which tally-nest does not make");
        }
    }
    for (auto it = found.indexes.cbegin(); it != found.indexes.cend(); ++it) {
        // A name the program does not use looks up as an empty string, which cannot equal the
        // file's text because that starts with a parenthesis.
        if (own.indexes.value(it.key()) != it.value()) {
            throw UntrustedFileError("an index " + quoted(it.key()).toStdString() + " " +
                                     it.value().toStdString() + " on the table " +
                                     quoted(table).toStdString() +
                                     ", which tally-nest does not make");
        }
    }
}

// The storage classes a column of this declared type may hold.
QStringList kindsFor(const ColumnShape& column) {
    // The first entry is the kind named as the expected one in error messages, so null has to be
    // appended last.
    QStringList kinds;
    if (column.type == u"INTEGER"_s) {
        kinds = {u"integer"_s};
    } else if (column.type == u"REAL"_s) {
        kinds = {u"real"_s, u"integer"_s};
    } else {
        kinds = {u"text"_s};
    }
    if (!column.notNull) {
        kinds.append(u"null"_s);
    }
    return kinds;
}

QString kindWords(const QString& kind) {
    if (kind == u"integer"_s) {
        return u"a whole number"_s;
    }
    if (kind == u"real"_s) {
        return u"a fraction"_s;
    }
    if (kind == u"text"_s) {
        return u"text"_s;
    }
    if (kind == u"null"_s) {
        return u"no value"_s;
    }
    // The storage class left over is blob.
    return u"binary data"_s;
}

}  // namespace

// The argument has to read on after "it holds", as in: no table "x". With SQLITE_NOTADB as its
// code, failureCause answers other.
UntrustedFileError::UntrustedFileError(const std::string& found)
    : DatabaseError("This is not a budget file tally-nest can open: it holds " + found +
                        ". It was not opened, so nothing in it ran.",
                    SQLITE_NOTADB, SQLITE_NOTADB) {}

void harden(SQLite::Database& db) {
    // Views, triggers, defaults, checks and index expressions in the file can then no longer use
    // SQL functions that are not marked innocuous. Both settings belong to the connection and are
    // not stored in the file, so they are needed at every opening.
    sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Turns off SQL features that can corrupt a file, such as editing the schema table through
    // writable_schema.
    sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

void refuseForeignObjects(SQLite::Database& db) {
    // One object is enough to refuse the file. The sorting keeps the message the same from run to
    // run; with both kinds present, a trigger is named before a view.
    SQLite::Statement query(db,
                            "SELECT type, name, tbl_name FROM sqlite_master "
                            "WHERE type NOT IN ('table', 'index') ORDER BY type, name LIMIT 1;");
    if (!query.executeStep()) {
        return;
    }
    const QString type = QString::fromStdString(query.getColumn(0).getString());
    const QString name = QString::fromStdString(query.getColumn(1).getString());
    const QString table = QString::fromStdString(query.getColumn(2).getString());
    // Queries meant for the table would run such a view instead, so this case gets a message of
    // its own.
    if (type == u"view"_s && ownTables().contains(name)) {
        throw UntrustedFileError("a view in place of the table " + quoted(name).toStdString());
    }
    if (type == u"trigger"_s) {
        throw UntrustedFileError("a trigger " + quoted(name).toStdString() + " on the table " +
                                 quoted(table).toStdString());
    }
    throw UntrustedFileError("a " + type.toStdString() + ' ' + quoted(name).toStdString());
}

void refuseForeignLayout(SQLite::Database& db) {
    const QStringList tables =
        column0(db, u"SELECT name FROM sqlite_master WHERE type = 'table';"_s);
    // Walks the program's tables, so a further table in the file is not compared with anything.
    for (auto it = ownTables().cbegin(); it != ownTables().cend(); ++it) {
        if (!tables.contains(it.key())) {
            throw UntrustedFileError("no table " + quoted(it.key()).toStdString());
        }
        compareTable(it.key(), it.value(), shapeOf(db, it.key()));
    }
}

void refuseWrongKinds(SQLite::Database& db) {
    for (auto table = ownTables().cbegin(); table != ownTables().cend(); ++table) {
        QStringList cases;
        for (auto column = table->columns.cbegin(); column != table->columns.cend(); ++column) {
            const QStringList kinds = kindsFor(column.value());
            // For a nullable INTEGER column x this gives WHEN typeof("x") NOT IN ('integer',
            // 'null') THEN 'x:' || typeof("x"), so text stored there yields x:text. CASE stops at
            // the first column that fails and is null when all fit, which the outer WHERE filters
            // out.
            cases.append(u"WHEN typeof(%1) NOT IN ('%2') THEN '%3:' || typeof(%1)"_s.arg(
                quoted(column.key()), kinds.join(u"', '"_s), column.key()));
        }
        // Names from the program's own layout, never from the file.
        const QString sql =
            u"SELECT id, wrong FROM (SELECT rowid AS id, CASE %1 END AS wrong FROM %2) "
            "WHERE wrong IS NOT NULL LIMIT 1;"_s.arg(cases.join(u' '), quoted(table.key()));
        SQLite::Statement query(db, sql.toStdString());
        if (!query.executeStep()) {
            continue;
        }
        // Splits x:text at its first colon into column and kind, so a column name must not contain
        // a colon itself.
        const QString wrong = QString::fromStdString(query.getColumn(1).getString());
        const QString column = wrong.section(u':', 0, 0);
        const QString kind = wrong.section(u':', 1);
        const ColumnShape& shape = table->columns[column];
        throw UntrustedFileError(
            (u"%1 in the row %2 of the table %3, column %4, where %5 belongs"_s)
                .arg(kindWords(kind), QString::number(query.getColumn(0).getInt64()),
                     quoted(table.key()), quoted(column), kindWords(kindsFor(shape).first()))
                .toStdString());
    }
}

}  // namespace trust
