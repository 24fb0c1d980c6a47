// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/statements.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QStringList>
#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

// Turns table names, column names and value lists into SQL for a one-row insert, an update by id
// and a MAX lookup, then prepares and runs it on the caller's connection. Identifiers can't be
// bound as parameters, so they pass through quoted() into the text, while values travel apart from
// it as bound parameters. Placeholders are written in list order and bound in that same order from
// 1, so the loop that writes them and the loop that binds them must stay in step.
QString quoted(QStringView identifier) {
    QString text = identifier.toString();
    text.replace(u'"', u"\"\""_s);
    return u'"' + text + u'"';
}

void bindValue(SQLite::Statement& statement, int index, const SqlValue& value) {
    if (const auto* integer = std::get_if<qint64>(&value)) {
        statement.bind(index, static_cast<int64_t>(*integer));
    } else if (const auto* real = std::get_if<double>(&value)) {
        statement.bind(index, *real);
    } else if (const auto* text = std::get_if<QString>(&value)) {
        statement.bind(index, text->toStdString());
    } else {
        // Takes whatever the three checks above leave over, so a new alternative in SqlValue needs
        // its own branch or it is stored as NULL.
        statement.bind(index);
    }
}

qint64 insertColumns(SQLite::Database& db, QStringView table, const QList<ColumnValue>& values) {
    QString sql = u"INSERT INTO "_s + quoted(table);
    if (values.isEmpty()) {
        // SQLite accepts no empty column list, so a row made wholly of defaults needs this form.
        sql += u" DEFAULT VALUES"_s;
    } else {
        QStringList names;
        QStringList placeholders;
        for (const ColumnValue& value : values) {
            names.append(quoted(value.column));
            placeholders.append(u"?"_s);
        }
        sql += u" ("_s + names.join(u", "_s) + u") VALUES ("_s + placeholders.join(u", "_s) + u')';
    }
    SQLite::Statement statement(db, sql.toStdString());
    for (int i = 0; i < values.size(); ++i) {
        bindValue(statement, i + 1, values[i].value);
    }
    statement.exec();
    // The connection remembers only its latest insert, so this must be read before another one
    // runs on it.
    return db.getLastInsertRowid();
}

qint64 updateColumns(SQLite::Database& db, QStringView table, qint64 id,
                     const QList<ColumnValue>& values) {
    if (values.isEmpty()) {
        // An UPDATE with an empty SET list would not parse.
        return 0;
    }
    QStringList assignments;
    for (const ColumnValue& value : values) {
        assignments.append(quoted(value.column) + u" = ?"_s);
    }
    const QString sql = u"UPDATE "_s + quoted(table) + u" SET "_s + assignments.join(u", "_s) +
                        u" WHERE \"id\" = ?"_s;
    SQLite::Statement statement(db, sql.toStdString());
    int index = 1;
    for (const ColumnValue& value : values) {
        bindValue(statement, index++, value.value);
    }
    // The loop leaves index one past the last column: after two columns it is 3, the place of the
    // id's parameter.
    statement.bind(index, static_cast<int64_t>(id));
    return statement.exec();
}

qint64 oneAboveLargest(SQLite::Database& db, QStringView table, QStringView column,
                       const QList<ColumnIs>& list, qint64 whenEmpty) {
    QStringList conditions;
    for (const ColumnIs& condition : list) {
        conditions.append(quoted(condition.column) + u" = ?"_s);
    }
    const QString sql = u"SELECT MAX("_s + quoted(column) + u") FROM "_s + quoted(table) +
                        u" WHERE "_s + conditions.join(u" AND "_s);
    SQLite::Statement query(db, sql.toStdString());
    for (int i = 0; i < list.size(); ++i) {
        query.bind(i + 1, static_cast<int64_t>(list[i].value));
    }
    query.executeStep();
    // MAX without GROUP BY gives one row even when nothing matches, holding NULL, so the step's
    // result needs no check.
    if (query.getColumn(0).isNull()) {
        return whenEmpty;
    }
    const qint64 largest = query.getColumn(0).getInt64();
    return largest == std::numeric_limits<qint64>::max() ? largest : largest + 1;
}
