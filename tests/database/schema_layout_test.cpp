// SPDX-License-Identifier: GPL-3.0-or-later
// The schema the program makes from its table layouts is the version-5 schema that files made
// before the layouts described it already have, brought up to date by the upgrade step: same
// tables, columns (type, nullability, default, key, place), indexes and CREATE texts. So a file
// made new and one upgraded from version 5 cannot be told apart. The earlier schema is kept as
// SQL in schema_v5.sql.

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "database/database_test_support.h"
#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace {

QString fixtureSql() {
    QFile file(QStringLiteral(TALLYNEST_DATABASE_TEST_DATA "/schema_v5.sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read schema_v5.sql");
    }
    return QString::fromUtf8(file.readAll());
}

// A new file made by the program and one made from the kept SQL, shared by a suite's tests.
class SchemaFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        FileInspector made(dir->filePath(u"made.sqlite"_s),
                           SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        schema::prepare(made.db());
        FileInspector kept(dir->filePath(u"kept.sqlite"_s),
                           SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        kept.exec(fixtureSql());
        schema::upgrade(kept.db(), 5);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    static QTemporaryDir* dir;
    FileInspector made{dir->filePath(u"made.sqlite"_s)};
    FileInspector kept{dir->filePath(u"kept.sqlite"_s)};

    // The same rows from the same query on both files.
    void expectSame(const QString& sql, bool mayBeEmpty = false) {
        SCOPED_TRACE(sql.toStdString());
        const QStringList expected = kept.rows(sql);
        EXPECT_TRUE(mayBeEmpty || !expected.isEmpty());
        EXPECT_EQ(made.rows(sql), expected);
    }
};

QTemporaryDir* SchemaFiles::dir = nullptr;

TEST_F(SchemaFiles, TheSameTablesInTheSameOrder) {
    expectSame(u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid;"_s);
}

class SchemaLayoutTest : public SchemaFiles, public testing::WithParamInterface<const char*> {};

TEST_P(SchemaLayoutTest, TableHasTheKeptColumnsIndexesAndText) {
    const QString table = QString::fromLatin1(GetParam());
    // Name, type, NOT NULL, default and place in the key of each column, in order.
    expectSame(
        u"SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info('%1');"_s.arg(
            table));
    // Each index (SQLite's own for keys and unique constraints too) with its columns.
    expectSame(
        u"SELECT l.name, l.\"unique\", l.origin, l.partial, group_concat(i.name, ',') "
        "FROM pragma_index_list('%1') AS l, pragma_index_info(l.name) AS i "
        "GROUP BY l.name ORDER BY l.name;"_s.arg(table),
        true);
    // The stored CREATE text, which also carries the checks that flags are 0 or 1.
    expectSame(
        u"SELECT sql FROM sqlite_master WHERE tbl_name = '%1' ORDER BY type, name;"_s.arg(table));
}

INSTANTIATE_TEST_SUITE_P(EveryTable, SchemaLayoutTest,
                         testing::Values("month_plans", "paycheck_definitions", "pay_period_items",
                                         "bill_definitions", "payment_rules", "payouts",
                                         "misc_items", "app_settings"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
