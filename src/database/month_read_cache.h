// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SQLiteCpp/Database.h>

#include <optional>

#include "database/changed_rows.h"
#include "database/month_data.h"

namespace database_detail {

// The month last read on the worker's connection. The screen reads its month again after every
// write, and a write changes a row or a few: those are read back and put in place, rather than
// the whole month. It follows the connection's own commits row by row; a commit of another
// program (seen through PRAGMA data_version), another file, another month or a change of many
// rows makes the next read a whole one. Worker thread only.
class MonthReadCache {
public:
    // The month as a whole read would give it now; throws when no plan has that id.
    MonthData read(SQLite::Database& db, qint64 monthPlanId);
    // Rows the connection committed since the last read.
    void follow(const ChangedRows& changed);
    // The next read is a whole one (the file was closed or changed by another program).
    void forget();

    // Makes this the cache that readMonthData() uses on the calling thread.
    void serveThisThread();
    // The cache serving the calling thread, if any.
    static MonthReadCache* ofThisThread();

private:
    MonthData _readWhole(SQLite::Database& db, qint64 monthPlanId);
    // False when the cached month cannot be brought up to date row by row.
    bool _catchUp(SQLite::Database& db);

    const sqlite3* _connection = nullptr;
    long long _dataVersion = 0;
    std::optional<MonthData> _month;
    ChangedRows _changed;
};

}  // namespace database_detail
