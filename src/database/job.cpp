// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/job.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

#include "database/database_error.h"

namespace database_detail {

namespace {

// The rollback that follows a failed write runs before the failure is seen here and may reset
// the connection's error number; for an I/O error, whether the file may still be written says
// what the system refused.
int systemErrnoOf(sqlite3* connection, int code) {
    const int recorded = sqlite3_system_errno(connection);
    if (code != SQLITE_IOERR) {
        return recorded;
    }
    const char* file = sqlite3_db_filename(connection, "main");
    if (file != nullptr && *file != '\0' && ::access(file, W_OK) != 0) {
        return errno;
    }
    return recorded;
}

}  // namespace

std::exception_ptr failureFrom(std::exception_ptr error, sqlite3* connection) {
    if (!error) {
        return std::make_exception_ptr(DatabaseError("unknown database failure"));
    }
    try {
        std::rethrow_exception(error);
    } catch (const SQLite::Exception& sqliteError) {
        const int systemErrno =
            connection != nullptr ? systemErrnoOf(connection, sqliteError.getErrorCode()) : 0;
        return std::make_exception_ptr(DatabaseError(sqliteError.what(), sqliteError.getErrorCode(),
                                                     sqliteError.getExtendedErrorCode(),
                                                     systemErrno));
    } catch (...) {
        return error;
    }
}

}  // namespace database_detail
