#include "database/job.h"

#include "database/database_error.h"

namespace database_detail {

std::exception_ptr failureFrom(std::exception_ptr error) {
    if (!error) {
        return std::make_exception_ptr(DatabaseError("unknown database failure"));
    }
    try {
        std::rethrow_exception(error);
    } catch (const SQLite::Exception& sqliteError) {
        return std::make_exception_ptr(DatabaseError(sqliteError.what(), sqliteError.getErrorCode(),
                                                     sqliteError.getExtendedErrorCode()));
    } catch (...) {
        return error;
    }
}

}  // namespace database_detail
