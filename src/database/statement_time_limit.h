// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sqlite3.h>

#include <chrono>

namespace database_detail {

// Caps how long the statements of one job may run, so that nothing a file holds (a query that
// recurses without end, a huge join) can hang the program: past the limit SQLite interrupts the
// statement, which fails with SQLITE_INTERRUPT and rolls back. Time spent waiting for another
// program's lock does not count. Worker thread only.
class StatementTimeLimit {
public:
    static constexpr std::chrono::milliseconds defaultLimit{10000};

    explicit StatementTimeLimit(std::chrono::milliseconds limit = defaultLimit) : _limit(limit) {}

    // Installs the check on the connection; the limit must outlive it or be reinstalled.
    void install(sqlite3* handle);
    // A new job starts: its statements get the whole limit again.
    void restart() { _deadline = std::chrono::steady_clock::now() + _limit; }

private:
    static int _onProgress(void* self);

    std::chrono::milliseconds _limit;
    std::chrono::steady_clock::time_point _deadline = std::chrono::steady_clock::now() + _limit;
};

}  // namespace database_detail
