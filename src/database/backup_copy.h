// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SQLiteCpp/Database.h>

#include <QDateTime>
#include <QString>

#include "database/backup_files.h"

// Taking one backup: a consistent copy of an open budget file, checked before it counts.
namespace backups {

// Copies the file behind `source` into `folder` (created when missing) with SQLite's online
// backup, under a temporary name. The copy counts once PRAGMA integrity_check passes on it and
// its user_version reads back as the source's; only then does it get its name. A copy that fails
// is removed and a DatabaseError says why. Copies a killed program left half-written are removed
// first.
// Its name keeps `reason`.
BackupInfo takeVerified(SQLite::Database& source, const QString& folder, const QDateTime& now,
                        const Reason& reason);

// Makes a rename or removal in `folder` survive a power cut.
void syncFolder(const QString& folder);

}  // namespace backups
