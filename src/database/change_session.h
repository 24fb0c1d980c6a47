// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <memory>

namespace database_detail {

// Follows what one job writes to the program's tables through SQLite's session extension, which
// keeps each changed row's values from before the job and after it. Worker thread only; ends
// before the job's connection does.
class ChangeSession {
public:
    explicit ChangeSession(sqlite3* handle);

    // Everything the job changed, as a changeset; empty when it changed nothing.
    QByteArray changeset() const;

private:
    std::unique_ptr<sqlite3_session, void (*)(sqlite3_session*)> _session;
};

}  // namespace database_detail
