// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SQLiteCpp/Database.h>

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace database_detail {

// What opening does when no file is at the path.
enum class MissingFile {
    create,  // a new budget: create the folder and the file
    fail,    // the file was there before: it was moved or deleted (FileMovedError)
};

// Opens the budget file for reading and writing: creates its folder and the file when missing
// and asked to (never otherwise), sets how long a statement waits for another program's lock,
// and brings the schema to the current version, calling `beforeUpgrade` with the open file first
// when an older layout is to be upgraded. The file is opened as data, not code (file_trust.h): an
// empty file, or one with a trigger, a view, a layout of its own or a value of the wrong kind, is
// refused (a file as this program left it is not read value by value again, checked_file.h).
// Throws DatabaseError, naming the file or what was found in it, when any step fails.
std::unique_ptr<SQLite::Database> openBudgetFile(
    const QString& filePath, std::chrono::milliseconds busyTimeout,
    MissingFile missing = MissingFile::create,
    const std::function<void(SQLite::Database&)>& beforeUpgrade = {});

// The steps of openBudgetFile after the file is open: hardening the connection, the trust checks
// and the schema's version check, create or upgrade. `unchangedSinceChecked`, asked after the
// file's first read, may spare the scan of every value's kind (checked_file.h).
void prepareOpenedBudget(SQLite::Database& db,
                         const std::function<void(SQLite::Database&)>& beforeUpgrade = {},
                         const std::function<bool()>& unchangedSinceChecked = {});

}  // namespace database_detail
