#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// Which backups stay: the newest ten, plus the newest of each of the last twelve calendar months
// (the current one included). The newest copy always stays.
namespace backups {

inline constexpr int keptNewest = 10;
inline constexpr int keptMonths = 12;

// The positions in `newestFirst` (the copies' times, newest first) of the copies to remove.
QList<int> removable(const QList<QDateTime>& newestFirst, QDate today);

// Removes the copies in `folder` that are not kept.
void prune(const QString& folder, QDate today);

}  // namespace backups
