#pragma once

#include <QDateTime>
#include <QString>

// Putting a backup in the budget file's place, and keeping what was there.
namespace backups {

// Throws the error of opening a file of a newer version when the backup is one; a backup that
// cannot be read at all throws SQLite's reason.
void refuseUnusable(const QString& backupPath);

// Keeps the file at `budgetPath` (with its journal, if any), which could not be copied as a
// backup, in `folder` under a name of its own that no rotation removes; returns that path.
QString keepDamaged(const QString& budgetPath, const QString& folder, const QDateTime& now);

// Puts a copy of the backup at `budgetPath` in one step: written beside it, synced, then renamed
// over it. The connection to the old file must be closed; its journal, which belongs to the old
// file only, is removed before the rename.
void replaceWith(const QString& backupPath, const QString& budgetPath);

}  // namespace backups
