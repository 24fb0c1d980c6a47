// SPDX-License-Identifier: GPL-3.0-or-later
// The month clone column by column: every column of a source row set to a value other than its
// default, then cloned. Columns are found in the file itself, so a column added to a table's
// layout alone is checked here too, and expected to be copied: only the resets and the ids
// below are exceptions.

#include "database/month_clone.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <QMap>
#include <QTemporaryDir>

#include "database/database_test_support.h"

using namespace Qt::StringLiterals;

namespace {

// Which new id a mapped column must name.
enum class NewId { month, bill, paycheck };

// Describes the exceptions for one table. A column named in neither map, apart from id, is
// expected to be copied unchanged, which is how a newly added column comes under test without an
// entry here.
struct CloneCase {
    // Also serves as the name of the test case, so it may contain only letters, digits and
    // underscores.
    const char* table;
    // Column -> the value the copy must hold instead of the source's, as rowValues shows it.
    QMap<QString, QString> resets;
    // Columns that point to a row which is cloned itself. The copy must point to the clone, not to
    // the source's row.
    QMap<QString, NewId> maps;
};

const CloneCase cloneCases[] = {
    {"bill_definitions",
     {{u"amount_override_cents"_s, u"NULL"_s},
      {u"is_paid"_s, u"0"_s},
      {u"name_override"_s, u"NULL"_s},
      {u"subtitle_override"_s, u"NULL"_s},
      {u"due_day_override"_s, u"NULL"_s}},
     {{u"month_plan_id"_s, NewId::month}}},
    {"payment_rules",
     {},
     {{u"month_plan_id"_s, NewId::month}, {u"bill_definition_id"_s, NewId::bill}}},
    {"paycheck_definitions", {}, {{u"month_plan_id"_s, NewId::month}}},
    {"pay_period_items",
     {{u"comment"_s, u"NULL"_s}, {u"amount_cents"_s, u"0"_s}, {u"is_paid"_s, u"0"_s}},
     {{u"paycheck_id"_s, NewId::paycheck}}},
    {"misc_items", {{u"is_enabled"_s, u"1"_s}}, {{u"month_plan_id"_s, NewId::month}}},
};

// GoogleTest finds this function by its name and the argument's type, so it has to stay in the
// namespace of CloneCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const CloneCase& c, std::ostream* out) {
    *out << c.table;
}

// Every column of one row, each value as text that tells the storage class apart.
QMap<QString, QString> rowValues(SQLite::Database& db, const QString& table, qint64 id) {
    // A table name cannot be bound as a parameter, so it goes into the text in quotes, while the
    // id is bound.
    SQLite::Statement query(db,
                            u"SELECT * FROM \"%1\" WHERE \"id\" = ?;"_s.arg(table).toStdString());
    // The cast picks the overload of bind: on some platforms qint64 and std::int64_t are different
    // types of the same size, and the call would be ambiguous.
    query.bind(1, static_cast<std::int64_t>(id));
    if (!query.executeStep()) {
        throw std::runtime_error("no row with that id");
    }
    // An integer 5 appears as 5, the text '5' in quotes, a real 5.5 as "5.5 (real)" and a null as
    // NULL without quotes. A value copied with another type therefore does not compare equal.
    QMap<QString, QString> values;
    for (int i = 0; i < query.getColumnCount(); ++i) {
        const SQLite::Column column = query.getColumn(i);
        const QString text = QString::fromStdString(column.getString());
        values.insert(QString::fromUtf8(query.getColumnName(i)),
                      column.isNull()    ? u"NULL"_s
                      : column.isText()  ? u'\'' + text + u'\''
                      : column.isFloat() ? text + u" (real)"_s
                                         : text);
    }
    return values;
}

// Returns the first match in no particular order, so the value must identify a single row. That
// holds here because SetUp gives the source month one row per table. A row the clone failed to
// make ends in the exception.
qint64 idWhere(SQLite::Database& db, const QString& table, const QString& column, qint64 value) {
    SQLite::Statement query(
        db, u"SELECT \"id\" FROM \"%1\" WHERE \"%2\" = ?;"_s.arg(table, column).toStdString());
    query.bind(1, static_cast<std::int64_t>(value));
    if (!query.executeStep()) {
        throw std::runtime_error("no such row");
    }
    return query.getColumn(0).getInt64();
}

// Sets every column of the row but its ids to a value other than the column's default, each
// column another: flags (checked to be 0 or 1) to the other flag, numbers and texts to values of
// their own.
void setEveryColumn(SQLite::Database& db, const QString& table, qint64 id) {
    // The table's column information does not include CHECK constraints, so flags are recognised
    // in the stored CREATE text, by the exact spelling searched for below.
    const QString createSql = QString::fromStdString(
        db.execAndGet(
              u"SELECT sql FROM sqlite_master WHERE name = '%1';"_s.arg(table).toStdString())
            .getString());
    SQLite::Statement columns(
        db,
        u"SELECT name, type, dflt_value FROM pragma_table_info('%1');"_s.arg(table).toStdString());
    int place = 0;
    while (columns.executeStep()) {
        const QString name = QString::fromStdString(columns.getColumn(0).getString());
        const QString type = QString::fromStdString(columns.getColumn(1).getString());
        const QString defaultValue = QString::fromStdString(columns.getColumn(2).getString());
        // Counted before the ids are skipped, so the number is the column's position in the table,
        // starting at 1.
        ++place;
        // Keys keep their values, because the rows have to stay linked to each other for the clone
        // to find them.
        if (name == u"id"_s || name.endsWith(u"_id"_s)) {
            continue;
        }
        QString value;
        if (createSql.contains(u"CHECK (\"%1\" IN (0, 1))"_s.arg(name))) {
            // A flag with default 1 becomes 0, any other becomes 1.
            value = defaultValue == u"1"_s ? u"0"_s : u"1"_s;
        } else if (type == u"TEXT"_s) {
            // Quoted because it goes into the UPDATE as an SQL literal. The column's name makes
            // the text unique within the row.
            value = u"'%1 of the source'"_s.arg(name);
        } else if (type == u"REAL"_s) {
            // The fraction keeps the value a real: a column in eighth place gets 8.5.
            value = QString::number(place) + u".5"_s;
        } else {
            // Adding the position gives neighbouring columns different numbers, such as 1005 and
            // 1006, so a clone that mixes up two columns is caught.
            value = QString::number(1000 + place);
        }
        db.exec(u"UPDATE \"%1\" SET \"%2\" = %3 WHERE \"id\" = %4;"_s
                    .arg(table, name, value, QString::number(id))
                    .toStdString());
    }
}

class MonthCloneTest : public ::testing::TestWithParam<CloneCase> {
protected:
    QTemporaryDir dir;
    // The members depend on their order: the database needs the directory, and the source plan
    // needs the database. On destruction the database is closed before the directory is removed.
    AppDatabase db{dir.filePath(u"tally_nest.sqlite"_s)};
    qint64 source = insertPlan(db, 2025, 1);
    QMap<QString, qint64> sourceRows;  // by table

    void SetUp() override {
        const QDateTime day = QDate(2025, 1, 5).startOfDay();
        // Parents are inserted before children, since the rule needs the bill's id and the item
        // needs the paycheck's. The numbers and texts given here are placeholders that
        // setEveryColumn overwrites.
        sourceRows = await(db.run([this, day](SQLite::Database& c) {
            QMap<QString, qint64> rows;
            rows[u"bill_definitions"_s] =
                insertRow(c, tables::billDefinitions,
                          BillDefinitionsCompanion::insert(source, u"Rent"_s, 1, 100, 0));
            rows[u"payment_rules"_s] = insertRow(
                c, tables::paymentRules,
                PaymentRulesCompanion::insert(source, rows[u"bill_definitions"_s], 0, 0, 0));
            rows[u"paycheck_definitions"_s] =
                insertRow(c, tables::paycheckDefinitions,
                          PaycheckDefinitionsCompanion::insert(source, 1, day, 100, 0));
            rows[u"pay_period_items"_s] =
                insertRow(c, tables::payPeriodItems,
                          PayPeriodItemsCompanion::insert(rows[u"paycheck_definitions"_s],
                                                          u"Food"_s, 5, day, 0));
            rows[u"misc_items"_s] = insertRow(c, tables::miscItems,
                                              MiscItemsCompanion::insert(source, u"Gym"_s, 10, 0));
            for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
                setEveryColumn(c, row.key(), row.value());
            }
            return rows;
        }));
    }
};

TEST_P(MonthCloneTest, CopiesEveryColumnButTheResetsAndTheIds) {
    const CloneCase& c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    // The month comes before the year here, the reverse of insertPlan above. The result is the id
    // of the new plan.
    const qint64 month = await(cloneMonth(db, source, 2, 2025, {}));
    struct Rows {
        QMap<QString, QString> source, copy;
        QMap<NewId, qint64> newIds;
    };
    // All reading is done in one job, which hands back plain values, so the expectations run
    // outside it without the connection.
    const Rows rows = await(db.run([&](SQLite::Database& connection) {
        Rows result;
        result.newIds[NewId::month] = month;
        result.newIds[NewId::bill] =
            idWhere(connection, u"bill_definitions"_s, u"month_plan_id"_s, month);
        result.newIds[NewId::paycheck] =
            idWhere(connection, u"paycheck_definitions"_s, u"month_plan_id"_s, month);
        // Pay period items have no month column, so their copy is found through the cloned
        // paycheck.
        const qint64 copyId =
            table == u"pay_period_items"_s
                ? idWhere(connection, table, u"paycheck_id"_s, result.newIds[NewId::paycheck])
                : idWhere(connection, table, u"month_plan_id"_s, month);
        result.source = rowValues(connection, table, sourceRows[table]);
        result.copy = rowValues(connection, table, copyId);
        return result;
    }));

    ASSERT_EQ(rows.copy.keys(), rows.source.keys());
    // The column is in 20th place, so setEveryColumn gave it 1000 + 20. The fixed number shows
    // that the source really was filled, which comparing the two rows alone would not.
    if (table == u"bill_definitions"_s) {
        // The interest rate is one of the columns copied as they are.
        EXPECT_EQ(rows.copy.value(u"interest_rate_basis_points"_s), u"1020"_s);
    }
    for (const QString& column : rows.source.keys()) {
        SCOPED_TRACE(column.toStdString());
        if (column == u"id"_s) {
            EXPECT_NE(rows.copy[column], rows.source[column]);
        } else if (c.maps.contains(column)) {
            EXPECT_EQ(rows.copy[column], QString::number(rows.newIds[c.maps[column]]));
            // Guards against a case where the old and the new id happen to be equal and the check
            // above could not tell a mapped column from a copied one.
            EXPECT_NE(rows.copy[column], rows.source[column]);
        } else if (c.resets.contains(column)) {
            EXPECT_EQ(rows.copy[column], c.resets[column]);
            // If the source already held the reset value, a plain copy would pass as a reset.
            EXPECT_NE(rows.source[column], c.resets[column]);
        } else {
            // The rule for all remaining columns, including those added to a table later.
            EXPECT_EQ(rows.copy[column], rows.source[column]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ClonedTables, MonthCloneTest, testing::ValuesIn(cloneCases),
                         [](const testing::TestParamInfo<CloneCase>& info) {
                             // Names each case after its table, so a failure report shows which
                             // clone is wrong.
                             return std::string(info.param.table);
                         });

}  // namespace
