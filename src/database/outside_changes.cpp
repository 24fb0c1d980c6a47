// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/outside_changes.h"

#include <sys/stat.h>

#include <QFile>

namespace database_detail {

namespace {

long long readVersion(SQLite::Statement& query) {
    query.tryReset();
    query.executeStep();
    const long long version = query.getColumn(0).getInt64();
    // A statement left on its row would hold the file's read lock against other programs.
    query.reset();
    return version;
}

}  // namespace

void OutsideChanges::start(SQLite::Database& db, const QString& path) {
    _path = QFile::encodeName(path);
    _identity = identityOf(_path).value_or(Identity{});
    // Prepared once: the check runs before every job and every few moments while idle.
    _dataVersion = std::make_unique<SQLite::Statement>(db, "PRAGMA data_version;");
    _lastVersion = readVersion(*_dataVersion);
}

OutsideChanges::Finding OutsideChanges::check() {
    if (!_dataVersion) {
        return Finding::none;
    }
    const std::optional<Identity> now = identityOf(_path);
    if (!now) {
        return Finding::missing;
    }
    if (*now != _identity) {
        return Finding::replaced;
    }
    long long version = _lastVersion;
    try {
        version = readVersion(*_dataVersion);
    } catch (const SQLite::Exception&) {
        // The file cannot be read just now (e.g. a write to it was refused and its journal is
        // left to roll back): the next job meets the failure itself; look again later.
        _dataVersion->tryReset();
        return Finding::none;
    }
    if (version == _lastVersion) {
        return Finding::none;
    }
    _lastVersion = version;
    return Finding::changed;
}

std::optional<OutsideChanges::Identity> OutsideChanges::identityOf(const QByteArray& path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        return std::nullopt;
    }
    return Identity{info.st_dev, info.st_ino};
}

}  // namespace database_detail
