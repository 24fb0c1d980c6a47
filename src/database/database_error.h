// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

// Why a database job failed, in the terms the window explains it to the user.
enum class FailureCause {
    locked,    // another program held the file longer than the connection waits
    readOnly,  // the file cannot be written
    // the system refuses writes to a file that was open for writing (an immutable file)
    writeDenied,
    moved,     // the file was moved or deleted under the program
    replaced,  // another file was opened at the path since the job was made
    diskFull,  // no room left for the file or its journal
    refused,   // a constraint of the file or the change set's own check turned the change down
    other,
};

// A failure of the database file or of a statement: SQLite's message and result codes, or -1
// for failures that did not come from SQLite itself.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, int code = -1, int extendedCode = -1,
                           int systemErrno = 0);

    int code() const { return _code; }
    int extendedCode() const { return _extendedCode; }
    // The operating system's error number behind an I/O failure, 0 when there was none.
    int systemErrno() const { return _systemErrno; }

private:
    int _code;
    int _extendedCode;
    int _systemErrno;
};

// The budget file is no longer at its path (moved or deleted), so nothing may be written to it.
class FileMovedError : public DatabaseError {
public:
    FileMovedError();
};

// A job made for the file that was at the path before another was opened there: it did not run.
class FileReplacedError : public DatabaseError {
public:
    FileReplacedError();
};

// The cause of a failure that a job reported; `other` for anything not from the file.
FailureCause failureCause(const std::exception& error);
