// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SQLiteCpp/Database.h>

#include "database/database_error.h"

// A budget file is data from wherever it came from, never code: what a connection allows such a
// file, and what the program checks in it before it reads or writes a row.
namespace trust {

// A file that holds what a budget file of this program never holds; the message names it.
class UntrustedFileError : public DatabaseError {
public:
    explicit UntrustedFileError(const std::string& found);
};

// Turns off what a file could make the connection run: functions with side effects in the
// file's schema (trusted_schema off) and writes to the schema itself (defensive mode).
void harden(SQLite::Database& db);

// Refuses a file with a trigger or a view: none is the program's, and either would run or stand
// in for a table behind its back. Reads only the schema table.
void refuseForeignObjects(SQLite::Database& db);

// Refuses a file whose tables of the program differ from the program's own in their columns (by
// name, declared type, NOT NULL and key) or that have indexes of their own. Tables of other names
// are left alone; a missing lookup index is not a fault (opening adds it). For a file at the
// current version.
void refuseForeignLayout(SQLite::Database& db);

// Refuses a file with a value of the wrong kind in one of the program's columns (text or a
// fraction where whole cents or seconds belong, ...), naming the table, the column and the row.
// One query per table.
void refuseWrongKinds(SQLite::Database& db);

}  // namespace trust
