// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SQLiteCpp/Database.h>

#include <QDateTime>
#include <QString>

// Putting a backup in the budget file's place, and keeping what was there.
namespace backups {

// Copies the backup beside the budget file and checks that copy, the very one that is renamed
// into place later: SQLite's integrity check, a version this program reads, and nothing in it
// that a budget file does not hold. Returns the copy's path. A copy that fails is removed and
// nothing else has changed: a damaged backup throws "This backup is damaged", a newer one the
// error of opening such a file.
QString copyBesideChecked(const QString& backupPath, const QString& budgetPath);

// Makes sure that no other connection has the file open, as far as SQLite can tell: a file in
// WAL mode goes back to a rollback journal, which SQLite allows its only connection alone (and
// which folds the WAL's commits into the file). Throws "Another program has the budget file
// open" while another connection holds it.
void holdAlone(SQLite::Database& db);

// Keeps the file at `budgetPath` (with its journal or WAL, if any), which could not be copied as
// a backup, in `folder` under a name of its own; returns that path.
QString keepDamaged(const QString& budgetPath, const QString& folder, const QDateTime& now);

// Renames the checked copy over the budget file, in one step. The connection to the old file
// must be closed; its journal, WAL and shared-memory files, which SQLite would play back into
// the restored file, are removed first.
void putInPlace(const QString& checkedCopy, const QString& budgetPath);

}  // namespace backups
