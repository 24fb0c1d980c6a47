// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Which backups stay: the newest ten, plus the newest of each of the last twelve calendar months
// (the current one included), plus the first copy of every day that keeps a copy (it holds the
// file as it was before that day's changes). The newest copy always stays. Of the files kept as
// damaged, the newest three stay.
namespace backups {

inline constexpr int keptNewest = 10;
inline constexpr int keptMonths = 12;
inline constexpr int keptDamaged = 3;

// The positions in `newestFirst` (the copies' times, newest first) of the copies to remove.
QList<int> removable(const QList<QDateTime>& newestFirst, QDate today);

// Removes the copies in `folder` that are not kept, never one of `spared` (paths).
void prune(const QString& folder, QDate today, const QStringList& spared = {});

}  // namespace backups
