// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/statement_time_limit.h"

namespace database_detail {

namespace {

// Virtual machine steps between two looks at the clock: often enough to stop within a few
// milliseconds, rare enough to cost nothing.
constexpr int stepsBetweenChecks = 10000;

}  // namespace

void StatementTimeLimit::install(sqlite3* handle) {
    restart();
    sqlite3_progress_handler(handle, stepsBetweenChecks, &StatementTimeLimit::_onProgress, this);
}

int StatementTimeLimit::_onProgress(void* self) {
    const auto* limit = static_cast<const StatementTimeLimit*>(self);
    return std::chrono::steady_clock::now() > limit->_deadline ? 1 : 0;
}

}  // namespace database_detail
