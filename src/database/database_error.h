#pragma once

#include <exception>
#include <stdexcept>
#include <string>

// Why a database job failed, in the terms the window explains it to the user.
enum class FailureCause {
    locked,    // another program held the file longer than the connection waits
    readOnly,  // the file cannot be written
    diskFull,  // no room left for the file or its journal
    refused,   // a constraint of the file or the change set's own check turned the change down
    other,
};

// A failure of the database file or of a statement: SQLite's message and result codes, or -1
// for failures that did not come from SQLite itself.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, int code = -1, int extendedCode = -1);

    int code() const { return _code; }
    int extendedCode() const { return _extendedCode; }

private:
    int _code;
    int _extendedCode;
};

// The cause of a failure that a job reported; `other` for anything not from the file.
FailureCause failureCause(const std::exception& error);
