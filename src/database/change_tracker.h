// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sqlite3.h>

#include <QSet>
#include <QString>
#include <string>

#include "database/changed_rows.h"

namespace database_detail {

// Follows one connection through SQLite's hooks: which rows of which tables each committed write
// touched, so that watches of them run again and a month read before is brought up to date, and
// whether the current job prepared a statement that writes. Worker thread only.
class ChangeTracker {
public:
    // Installs the hooks on the connection; the tracker must outlive it or be reinstalled.
    void install(sqlite3* handle);

    // A new job starts: forgets whether the last one wrote.
    void beginJob() { _jobWrites = false; }
    bool jobWrites() const { return _jobWrites; }
    // While set, a statement that would change the file is refused when it is prepared.
    void refuseWrites(bool refuse) { _refusingWrites = refuse; }

    // Called after a job: with no transaction left open, its last commit either went through or
    // rolled back.
    void settleAfterJob();
    // The rows changed and committed since the last call.
    ChangedRows takeCommitted() { return std::exchange(_committed, {}); }

private:
    static void _onUpdate(void* self, int, const char*, const char* table, sqlite3_int64 rowid);
    static int _onCommit(void* self);
    static void _onRollback(void* self);
    static int _authorize(void* self, int action, const char* subject, const char*, const char*,
                          const char*);
    void _settleCommit();
    void _confirmCommit();

    sqlite3* _handle = nullptr;
    bool _jobWrites = false;  // the current job prepared a statement that changes the file
    bool _refusingWrites = false;
    std::string _droppingTable;          // the table of the DROP TABLE being prepared
    ChangedRows _pending;                // changed since the last commit or rollback
    ChangedRows _committing;             // handed to a commit that has not been seen to succeed yet
    sqlite3_int64 _changesAtCommit = 0;  // the connection's total changes at that commit
    ChangedRows _committed;              // changed and committed, not yet taken
};

}  // namespace database_detail
