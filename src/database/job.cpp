#include "database/job.h"

#include <sqlite3.h>

#include "database/database_error.h"

namespace database_detail {

std::exception_ptr failureFrom(std::exception_ptr error, sqlite3* connection) {
    if (!error) {
        return std::make_exception_ptr(DatabaseError("unknown database failure"));
    }
    try {
        std::rethrow_exception(error);
    } catch (const SQLite::Exception& sqliteError) {
        const int systemErrno = connection != nullptr ? sqlite3_system_errno(connection) : 0;
        return std::make_exception_ptr(DatabaseError(sqliteError.what(), sqliteError.getErrorCode(),
                                                     sqliteError.getExtendedErrorCode(),
                                                     systemErrno));
    } catch (...) {
        return error;
    }
}

}  // namespace database_detail
