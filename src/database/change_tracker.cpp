// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/change_tracker.h"

#include <cstring>

namespace database_detail {

void ChangeTracker::install(sqlite3* handle) {
    _handle = handle;
    sqlite3_update_hook(_handle, &ChangeTracker::_onUpdate, this);
    sqlite3_commit_hook(_handle, &ChangeTracker::_onCommit, this);
    sqlite3_rollback_hook(_handle, &ChangeTracker::_onRollback, this);
    sqlite3_set_authorizer(_handle, &ChangeTracker::_authorize, this);
}

void ChangeTracker::settleAfterJob() {
    if (sqlite3_get_autocommit(_handle) != 0) {
        _confirmCommit();
    }
}

// SQLite calls the commit hook before the commit is done, and writing the pages can still fail
// (a full disk, a file that may not grow); a failed commit is always followed by a rollback. So
// the tables of a commit count only once it is seen to have gone through: SQLite adds a finished
// statement's changes to the connection's total after its own commit succeeded (inside a
// transaction, before COMMIT starts), so a total that moved on since the commit hook means that
// commit went through; and a job that ends with no transaction open has seen its last commit
// either succeed or roll back.
void ChangeTracker::_onUpdate(void* self, int, const char*, const char* table,
                              sqlite3_int64 rowid) {
    static_cast<ChangeTracker*>(self)->_pending.add(QString::fromUtf8(table), rowid);
}

int ChangeTracker::_onCommit(void* self) {
    auto* tracker = static_cast<ChangeTracker*>(self);
    tracker->_settleCommit();
    tracker->_committing.unite(tracker->_pending);
    tracker->_pending = {};
    tracker->_changesAtCommit = sqlite3_total_changes64(tracker->_handle);
    return 0;
}

void ChangeTracker::_onRollback(void* self) {
    auto* tracker = static_cast<ChangeTracker*>(self);
    tracker->_settleCommit();
    tracker->_pending = {};
    tracker->_committing = {};
}

void ChangeTracker::_settleCommit() {
    if (!_committing.isEmpty() && sqlite3_total_changes64(_handle) != _changesAtCommit) {
        _confirmCommit();
    }
}

void ChangeTracker::_confirmCommit() {
    _committed.unite(_committing);
    _committing = {};
}

// Runs when a statement is prepared. A DELETE without WHERE would empty the table in one step
// without calling the update hook; answering IGNORE keeps the delete but makes SQLite remove
// (and report) row by row. The delete that belongs to a DROP TABLE is let through: IGNORE there
// would skip the drop without a word. SQLite's own tables are left alone.
namespace {

// The actions of a statement that changes the file.
bool writes(int action) {
    switch (action) {
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DELETE:
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_ALTER_TABLE:
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_INDEX:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_CREATE_VIEW:
        case SQLITE_DROP_INDEX:
        case SQLITE_DROP_TRIGGER:
        case SQLITE_DROP_VIEW:
            return true;
        default:
            return false;
    }
}

}  // namespace

int ChangeTracker::_authorize(void* self, int action, const char* subject, const char*, const char*,
                              const char*) {
    auto* tracker = static_cast<ChangeTracker*>(self);
    // SQLite asks about the delete of a dropped table right after the drop itself.
    const std::string dropping = std::exchange(tracker->_droppingTable, {});
    if (writes(action)) {
        if (tracker->_refusingWrites) {
            return SQLITE_DENY;
        }
        tracker->_jobWrites = true;
    }
    switch (action) {
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_TABLE:
            tracker->_droppingTable = subject != nullptr ? subject : "";
            return SQLITE_OK;
        case SQLITE_DELETE:
            if (subject == nullptr || std::strncmp(subject, "sqlite_", 7) == 0 ||
                dropping == subject) {
                return SQLITE_OK;
            }
            return SQLITE_IGNORE;
        default:
            return SQLITE_OK;
    }
}

}  // namespace database_detail
