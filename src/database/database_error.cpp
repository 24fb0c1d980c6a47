// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/database_error.h"

#include <sqlite3.h>

#include <cerrno>

#include "database/companions.h"

// Turns an exception from a database job into the FailureCause used to explain it, and defines the
// errors that carry what this needs. The mapping looks at the exception's type first, then
// SQLite's extended code, then the primary code, and for I/O failures the system's error number.
DatabaseError::DatabaseError(const std::string& message, int code, int extendedCode,
                             int systemErrno)
    : std::runtime_error(message),
      _code(code),
      _extendedCode(extendedCode),
      _systemErrno(systemErrno) {}

// Carries the extended code SQLite itself gives for a moved file, so failureCause reports both as
// moved without testing for this type.
FileMovedError::FileMovedError()
    : DatabaseError("The budget file was moved or deleted", SQLITE_READONLY,
                    SQLITE_READONLY_DBMOVED) {}

FileReplacedError::FileReplacedError()
    : DatabaseError("The budget file was replaced; shown again") {}

FailureCause failureCause(const std::exception& error) {
    if (dynamic_cast<const InvalidDataError*>(&error) != nullptr) {
        return FailureCause::refused;
    }
    // This error keeps the default codes of -1, so the switch below would answer other; it has to
    // be recognised by its type.
    if (dynamic_cast<const FileReplacedError*>(&error) != nullptr) {
        return FailureCause::replaced;
    }
    const auto* databaseError = dynamic_cast<const DatabaseError*>(&error);
    if (databaseError == nullptr) {
        return FailureCause::other;
    }
    // Must come before the switch: the primary code here is SQLITE_READONLY, which would be
    // reported as readOnly.
    if (databaseError->extendedCode() == SQLITE_READONLY_DBMOVED) {
        return FailureCause::moved;
    }
    switch (databaseError->code()) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return FailureCause::locked;
        case SQLITE_READONLY:
            return FailureCause::readOnly;
        case SQLITE_FULL:
            return FailureCause::diskFull;
        case SQLITE_IOERR:
            // A file that the system will not let anyone change, not a fault of the disk.
            switch (databaseError->systemErrno()) {
                case EPERM:
                case EACCES:
                case EROFS:
                    return FailureCause::writeDenied;
                default:
                    return FailureCause::other;
            }
        case SQLITE_CONSTRAINT:
            return FailureCause::refused;
        default:
            return FailureCause::other;
    }
}
