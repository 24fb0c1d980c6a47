#include "database/database_error.h"

#include <sqlite3.h>

#include "database/companions.h"

DatabaseError::DatabaseError(const std::string& message, int code, int extendedCode)
    : std::runtime_error(message), _code(code), _extendedCode(extendedCode) {}

FailureCause failureCause(const std::exception& error) {
    if (dynamic_cast<const InvalidDataError*>(&error) != nullptr) {
        return FailureCause::refused;
    }
    const auto* databaseError = dynamic_cast<const DatabaseError*>(&error);
    if (databaseError == nullptr) {
        return FailureCause::other;
    }
    switch (databaseError->code()) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return FailureCause::locked;
        case SQLITE_READONLY:
            return FailureCause::readOnly;
        case SQLITE_FULL:
            return FailureCause::diskFull;
        case SQLITE_CONSTRAINT:
            return FailureCause::refused;
        default:
            return FailureCause::other;
    }
}
