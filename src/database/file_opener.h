#pragma once

#include <SQLiteCpp/Database.h>

#include <QString>
#include <chrono>
#include <memory>

namespace database_detail {

// Opens the budget file for reading and writing: creates its folder and the file when missing,
// sets how long a statement waits for another program's lock, and brings the schema to the
// current version. Throws DatabaseError, naming the file, when any step fails.
std::unique_ptr<SQLite::Database> openBudgetFile(const QString& filePath,
                                                 std::chrono::milliseconds busyTimeout);

}  // namespace database_detail
