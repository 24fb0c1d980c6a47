// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/change_session.h"

#include "database/database_error.h"
#include "database/table_layouts.h"

namespace database_detail {

namespace {

// Records a job's writes in an SQLite session and returns them as bytes. The constructor opens the
// session on the main database and attaches the tables one by one; changeset() can then be asked
// for what was recorded. A failing SQLite call becomes a DatabaseError carrying the primary code
// (the low byte) and the full result.
void check(sqlite3* handle, int result) {
    if (result != SQLITE_OK) {
        throw DatabaseError(sqlite3_errmsg(handle), result & 0xff, result);
    }
}

sqlite3_session* startSession(sqlite3* handle) {
    sqlite3_session* session = nullptr;
    check(handle, sqlite3session_create(handle, "main", &session));
    return session;
}

}  // namespace

ChangeSession::ChangeSession(sqlite3* handle)
    : _session(startSession(handle), &sqlite3session_delete) {
    // The tables the layouts describe, so that a table added there is followed too.
    forEachTable([&](auto layout) {
        const QByteArray name = decltype(layout)::table.toUtf8();
        // If this throws, _session is already built, so its deleter still ends the session.
        check(handle, sqlite3session_attach(_session.get(), name.constData()));
    });
}

QByteArray ChangeSession::changeset() const {
    int size = 0;
    void* bytes = nullptr;
    const int result = sqlite3session_changeset(_session.get(), &size, &bytes);
    // Copied before the result is checked, so that SQLite's buffer is freed on failure too.
    const QByteArray changes(static_cast<const char*>(bytes), size);
    sqlite3_free(bytes);
    if (result != SQLITE_OK) {
        throw DatabaseError(sqlite3_errstr(result), result & 0xff, result);
    }
    return changes;
}

}  // namespace database_detail
