// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace SQLite {
class Database;
}

// The file layout: the eight tables, the schema version kept in user_version, the steps that
// create a new file or bring an older one up to date, and the indexes added to every file.
namespace schema {

// Version of the layout below, stored in SQLite's user_version header field.
inline constexpr int currentVersion = 6;

struct TableDefinition {
    QString name;       // SQL table name
    QString createSql;  // CREATE TABLE IF NOT EXISTS ... statement
};

// The eight tables in creation order.
const QList<TableDefinition>& tables();

// The CREATE TABLE statement of one table; throws std::out_of_range for an unknown name.
const QString& createStatement(QStringView table);

int readVersion(SQLite::Database& db);

// Throws the DatabaseError that a file of a newer version than this program's meets.
void refuseNewer(int stored);

// Runs the version check on a freshly opened file: creates a new file (version 0), upgrades an
// older one (after calling `beforeUpgrade`, when given), and records the current version once
// that has succeeded; then adds the indexes that are missing. A file already at the current
// version with its indexes is only read; a file of a newer version, or whose first page SQLite
// cannot read, fails here without being written to.
void prepare(SQLite::Database& db, const std::function<void()>& beforeUpgrade = {});

// The create step: every table in order, then the one app_settings row at its defaults.
void createAll(SQLite::Database& db);

// The upgrade step from an older stored version; every test compares that same version.
void upgrade(SQLite::Database& db, int from);

// Creates the indexes on the columns that loads and deletes find a month's rows by (each table's
// month plan id, the items' paycheck id), those missing and whose table exists. They are not part
// of the versioned layout: every file gets them when it is opened, tables' CREATE texts and the
// version stay as they are, and a reader that does not know them reads the file as before.
void createIndexes(SQLite::Database& db);

}  // namespace schema
