// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sys/types.h>

#include <QString>
#include <memory>
#include <optional>

namespace database_detail {

// Notices what other programs did to the budget file while the connection is open: a commit of
// their own (SQLite's data version moves), or another file put at the path or none left there
// (the path's device and inode no longer those of the file opened). Worker thread only; both
// checks are cheap enough to run before every job.
class OutsideChanges {
public:
    enum class Finding {
        none,
        changed,   // another connection committed to the file
        replaced,  // another file is at the path now
        missing,   // nothing is at the path
    };

    // Remembers the file just opened at `path` and its current data version.
    void start(SQLite::Database& db, const QString& path);
    // Forgets the file, before its connection closes.
    void stop() { _dataVersion.reset(); }

    Finding check();
    // Whether the path still names the file opened, without reading it.
    bool stillAtPath() const { return identityOf(_path) == _identity; }

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    static std::optional<Identity> identityOf(const QByteArray& path);

    QByteArray _path;
    Identity _identity;
    std::unique_ptr<SQLite::Statement> _dataVersion;
    long long _lastVersion = 0;
};

}  // namespace database_detail
