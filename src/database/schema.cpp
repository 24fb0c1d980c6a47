// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <stdexcept>
#include <string>

#include "database/database_error.h"
#include "database/table_layouts.h"

using namespace Qt::StringLiterals;

namespace schema {
namespace {

QString quoted(const QString& name) {
    return u'"' + name + u'"';
}

QString createTable(const QString& name, const QStringList& definitions) {
    return u"CREATE TABLE IF NOT EXISTS "_s + quoted(name) + u" ("_s + definitions.join(u", "_s) +
           u");"_s;
}

// The SQL storage type of a record field: whole numbers, flags and dates are INTEGER.
template <typename Field>
QString sqlType() {
    if constexpr (isOptional<Field>) {
        return sqlType<typename Field::value_type>();
    } else if constexpr (std::is_same_v<Field, double>) {
        return u"REAL"_s;
    } else if constexpr (std::is_same_v<Field, QString>) {
        return u"TEXT"_s;
    } else {
        return u"INTEGER"_s;
    }
}

// One column of the current layout: quoted name, type, NULL or NOT NULL, then default and, for
// a flag, the check that it is 0 or 1. The row id is SQLite's own numbering.
template <typename Field>
QString columnDefinition(const ColumnInfo& info) {
    const QString name = quoted(info.column.toString());
    if (info.kind == ColumnKind::rowId) {
        return name + u" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT"_s;
    }
    QString definition =
        name + u' ' + sqlType<Field>() + (isOptional<Field> ? u" NULL"_s : u" NOT NULL"_s);
    if (!info.defaultValue.isEmpty()) {
        definition += u" DEFAULT "_s + info.defaultValue.toString();
    }
    if constexpr (std::is_same_v<Field, bool>) {
        definition += u" CHECK ("_s + name + u" IN (0, 1))"_s;
    }
    return definition;
}

template <typename Layout>
TableDefinition tableDefinition() {
    QStringList definitions;
    Layout::forEachColumn([&](const ColumnInfo& info, auto field, auto) {
        definitions.append(columnDefinition<FieldType<decltype(field)>>(info));
    });
    if (!Layout::constraints.isEmpty()) {
        definitions.append(Layout::constraints.toString());
    }
    const QString name = Layout::table.toString();
    return {name, createTable(name, definitions)};
}

QList<TableDefinition> buildTables() {
    QList<TableDefinition> definitions;
    forEachTable([&](auto layout) { definitions.append(tableDefinition<decltype(layout)>()); });
    return definitions;
}

struct IndexDefinition {
    QString table;
    QString createSql;
};

IndexDefinition lookupIndex(const QString& table, const QString& column) {
    return {table, u"CREATE INDEX IF NOT EXISTS "_s + quoted(table + u"_by_"_s + column) +
                       u" ON "_s + quoted(table) + u" ("_s + quoted(column) + u");"_s};
}

// month_plans needs none: its id is the primary key and (year, month) is unique.
const QList<IndexDefinition>& lookupIndexes() {
    static const QList<IndexDefinition> definitions = {
        lookupIndex(u"paycheck_definitions"_s, u"month_plan_id"_s),
        lookupIndex(u"pay_period_items"_s, u"paycheck_id"_s),
        lookupIndex(u"bill_definitions"_s, u"month_plan_id"_s),
        lookupIndex(u"payment_rules"_s, u"month_plan_id"_s),
        lookupIndex(u"payouts"_s, u"month_plan_id"_s),
        lookupIndex(u"misc_items"_s, u"month_plan_id"_s),
    };
    return definitions;
}

void exec(SQLite::Database& db, const QString& sql) {
    db.exec(sql.toUtf8().constData());
}

void addBillColumn(SQLite::Database& db, QStringView definition) {
    exec(db, u"ALTER TABLE \"bill_definitions\" ADD COLUMN "_s + definition.toString() + u';');
}

void dropTable(SQLite::Database& db, const QString& name) {
    exec(db, u"DROP TABLE IF EXISTS "_s + quoted(name) + u';');
}

// Rules of every older layout are dropped, not converted.
void replacePaymentRules(SQLite::Database& db) {
    dropTable(db, u"payment_rules"_s);
    dropTable(db, u"month_payment_rules"_s);
    exec(db, createStatement(u"payment_rules"));
}

}  // namespace

const QList<TableDefinition>& tables() {
    static const QList<TableDefinition> definitions = buildTables();
    return definitions;
}

const QString& createStatement(QStringView table) {
    for (const auto& definition : tables()) {
        if (definition.name == table) {
            return definition.createSql;
        }
    }
    throw std::out_of_range("unknown table: " + table.toString().toStdString());
}

int readVersion(SQLite::Database& db) {
    SQLite::Statement query(db, "PRAGMA user_version;");
    query.executeStep();
    return query.getColumn(0).getInt();
}

void refuseNewer(int stored) {
    if (stored > currentVersion) {
        throw DatabaseError(
            "This budget file was written by a newer version of tally-nest (file version " +
            std::to_string(stored) + "). This version reads versions up to " +
            std::to_string(currentVersion) + ".");
    }
}

void prepare(SQLite::Database& db, const std::function<void()>& beforeUpgrade) {
    const int stored = readVersion(db);
    // Upgrading or marking it would hide from the newer program that its own steps already ran.
    refuseNewer(stored);
    if (stored != 0 && stored != currentVersion && beforeUpgrade) {
        beforeUpgrade();
    }
    // One transaction, so that a step failing half-way (or a crash) leaves the file exactly as
    // it was and the next start can run the same steps again. When there is nothing to do it
    // writes nothing.
    SQLite::Transaction transaction(db);
    if (stored != currentVersion) {
        if (stored == 0) {
            createAll(db);
        } else {
            upgrade(db, stored);
        }
        exec(db, u"PRAGMA user_version = "_s + QString::number(currentVersion) + u';');
    }
    createIndexes(db);
    transaction.commit();
}

void createAll(SQLite::Database& db) {
    for (const auto& definition : tables()) {
        exec(db, definition.createSql);
    }
    exec(db, u"INSERT INTO \"app_settings\" DEFAULT VALUES;"_s);
}

// Each step as its version declared it: the current layout comes from table_layouts.h, and
// these are history.
void upgrade(SQLite::Database& db, int from) {
    if (from < 2) {
        addBillColumn(db, u"\"name_override\" TEXT NULL");
        addBillColumn(db, u"\"due_day_override\" INTEGER NULL");
        addBillColumn(
            db, u"\"is_outside\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_outside\" IN (0, 1))");
    }
    if (from < 3) {
        addBillColumn(db, u"\"subtitle_override\" TEXT NULL");
    }
    if (from < 4) {
        replacePaymentRules(db);
        addBillColumn(db, u"\"payment_mode\" INTEGER NOT NULL DEFAULT 0");
    }
    if (from < 5) {
        replacePaymentRules(db);
        addBillColumn(db, u"\"balance_type\" INTEGER NULL");
    }
    if (from < 6) {
        addBillColumn(db, u"\"interest_rate_basis_points\" INTEGER NULL");
    }
}

void createIndexes(SQLite::Database& db) {
    for (const auto& definition : lookupIndexes()) {
        // A damaged file may lack a table; it opens as before, and its queries fail on their own.
        if (db.tableExists(definition.table.toStdString())) {
            exec(db, definition.createSql);
        }
    }
}

}  // namespace schema
