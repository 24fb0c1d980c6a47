#include "database/schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <stdexcept>
#include <string>

#include "database/database_error.h"

using namespace Qt::StringLiterals;

namespace schema {
namespace {

// Column definitions: quoted name, storage type, NULL or NOT NULL, then default and check.
QString quoted(const QString& name) {
    return u'"' + name + u'"';
}

QString idColumn() {
    return u"\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT"_s;
}

QString column(const QString& name, const QString& type, bool nullable) {
    return quoted(name) + u' ' + type + (nullable ? u" NULL"_s : u" NOT NULL"_s);
}

QString columnWithDefault(const QString& name, const QString& type, const QString& defaultValue) {
    return column(name, type, false) + u" DEFAULT "_s + defaultValue;
}

QString boolColumn(const QString& name, int defaultValue) {
    return columnWithDefault(name, u"INTEGER"_s, QString::number(defaultValue)) + u" CHECK ("_s +
           quoted(name) + u" IN (0, 1))"_s;
}

QString createTable(const QString& name, const QStringList& definitions) {
    return u"CREATE TABLE IF NOT EXISTS "_s + quoted(name) + u" ("_s + definitions.join(u", "_s) +
           u");"_s;
}

// The bill columns that upgrades add; the create step uses the same definitions.
QString nameOverrideColumn() {
    return column(u"name_override"_s, u"TEXT"_s, true);
}
QString subtitleOverrideColumn() {
    return column(u"subtitle_override"_s, u"TEXT"_s, true);
}
QString dueDayOverrideColumn() {
    return column(u"due_day_override"_s, u"INTEGER"_s, true);
}
QString isOutsideColumn() {
    return boolColumn(u"is_outside"_s, 0);
}
QString balanceTypeColumn() {
    return column(u"balance_type"_s, u"INTEGER"_s, true);
}
QString paymentModeColumn() {
    return columnWithDefault(u"payment_mode"_s, u"INTEGER"_s, u"0"_s);
}

QList<TableDefinition> buildTables() {
    const auto integer = u"INTEGER"_s;
    const auto text = u"TEXT"_s;
    return {
        {u"month_plans"_s,
         createTable(
             u"month_plans"_s,
             {idColumn(), column(u"year"_s, integer, false), column(u"month"_s, integer, false),
              columnWithDefault(u"opening_balance_cents"_s, integer, u"0"_s),
              columnWithDefault(u"buffer_amount_cents"_s, integer, u"30000"_s),
              columnWithDefault(u"eating_out_budget_cents"_s, integer, u"0"_s),
              columnWithDefault(u"created_at"_s, integer,
                                u"(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))"_s),
              column(u"cloned_from_id"_s, integer, true), u"UNIQUE (\"year\", \"month\")"_s})},
        {u"paycheck_definitions"_s,
         createTable(
             u"paycheck_definitions"_s,
             {idColumn(), column(u"month_plan_id"_s, integer, false),
              column(u"sequence"_s, integer, false), column(u"date"_s, integer, false),
              column(u"amount_cents"_s, integer, false), column(u"sort_order"_s, integer, false)})},
        {u"pay_period_items"_s,
         createTable(u"pay_period_items"_s,
                     {idColumn(), column(u"paycheck_id"_s, integer, false),
                      column(u"description"_s, text, false), column(u"comment"_s, text, true),
                      column(u"amount_cents"_s, integer, false), column(u"date"_s, integer, false),
                      boolColumn(u"is_paid"_s, 0), column(u"sort_order"_s, integer, false)})},
        {u"bill_definitions"_s,
         createTable(u"bill_definitions"_s,
                     {idColumn(), column(u"month_plan_id"_s, integer, false),
                      column(u"name"_s, text, false), column(u"subtitle"_s, text, true),
                      column(u"due_day"_s, integer, false),
                      column(u"default_amount_cents"_s, integer, false),
                      column(u"amount_override_cents"_s, integer, true),
                      columnWithDefault(u"priority"_s, integer, u"0"_s),
                      boolColumn(u"is_auto_pay"_s, 0), boolColumn(u"is_freeform"_s, 0),
                      column(u"outstanding_balance_cents"_s, integer, true),
                      boolColumn(u"is_paid"_s, 0), nameOverrideColumn(), subtitleOverrideColumn(),
                      dueDayOverrideColumn(), isOutsideColumn(), balanceTypeColumn(),
                      paymentModeColumn(), column(u"sort_order"_s, integer, false)})},
        {u"payment_rules"_s,
         createTable(
             u"payment_rules"_s,
             {idColumn(), column(u"month_plan_id"_s, integer, false),
              column(u"bill_definition_id"_s, integer, false),
              column(u"math_source"_s, integer, false), column(u"rule_type"_s, integer, false),
              column(u"minimum_amount_cents"_s, integer, true),
              column(u"multiplier"_s, u"REAL"_s, true), column(u"addition_cents"_s, integer, true),
              column(u"sort_order"_s, integer, false)})},
        {u"payouts"_s,
         createTable(u"payouts"_s,
                     {idColumn(), column(u"month_plan_id"_s, integer, false),
                      column(u"position"_s, integer, false), column(u"description"_s, text, false),
                      column(u"comment"_s, text, true), column(u"amount_cents"_s, integer, false),
                      column(u"date"_s, integer, false), boolColumn(u"is_paid"_s, 0),
                      column(u"sort_order"_s, integer, false)})},
        {u"misc_items"_s,
         createTable(u"misc_items"_s,
                     {idColumn(), column(u"month_plan_id"_s, integer, false),
                      column(u"description"_s, text, false), column(u"comment"_s, text, true),
                      column(u"amount_cents"_s, integer, false), column(u"date"_s, integer, true),
                      boolColumn(u"is_recurring"_s, 0), boolColumn(u"is_enabled"_s, 1),
                      column(u"sort_order"_s, integer, false)})},
        {u"app_settings"_s,
         createTable(u"app_settings"_s,
                     {columnWithDefault(u"id"_s, integer, u"1"_s),
                      columnWithDefault(u"default_buffer_cents"_s, integer, u"30000"_s),
                      columnWithDefault(u"default_paycheck_count"_s, integer, u"1"_s),
                      u"PRIMARY KEY (\"id\")"_s})},
    };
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

void addBillColumn(SQLite::Database& db, const QString& definition) {
    exec(db, u"ALTER TABLE \"bill_definitions\" ADD COLUMN "_s + definition + u';');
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

void upgrade(SQLite::Database& db, int from) {
    if (from < 2) {
        addBillColumn(db, nameOverrideColumn());
        addBillColumn(db, dueDayOverrideColumn());
        addBillColumn(db, isOutsideColumn());
    }
    if (from < 3) {
        addBillColumn(db, subtitleOverrideColumn());
    }
    if (from < 4) {
        replacePaymentRules(db);
        addBillColumn(db, paymentModeColumn());
    }
    if (from < 5) {
        replacePaymentRules(db);
        addBillColumn(db, balanceTypeColumn());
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
