// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/backup_rotation.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "database/backup_copy.h"
#include "database/backup_files.h"

using namespace Qt::StringLiterals;

namespace backups {

// Picks the backup copies to delete and deletes them. removable() sees only times: it marks copies
// kept by count or by month, gathers the days those fall on, then returns the positions of the
// rest. prune() reads the times from the paths and uses the returned positions on that same path
// list, so both lists must keep one order. Damaged files are trimmed separately, and the folder is
// synced last.
QList<int> removable(const QList<QDateTime>& newestFirst, QDate today) {
    // For today 2026-12-15 and keptMonths 12 this is 2026-01-01: eleven months back, because the
    // current month counts as one.
    const QDate oldestMonth = QDate(today.year(), today.month(), 1).addMonths(-(keptMonths - 1));
    QSet<QDate> monthsSeen;
    QList<bool> kept;
    for (int i = 0; i < newestFirst.size(); ++i) {
        const QDate date = newestFirst[i].date();
        const QDate month(date.year(), date.month(), 1);
        // The first copy met of a month is that month's newest.
        const bool newestOfItsMonth = month >= oldestMonth && !monthsSeen.contains(month);
        monthsSeen.insert(month);
        kept.append(i < keptNewest || newestOfItsMonth);
    }
    // A day's first copy is its oldest, the last met of that day.
    QSet<QDate> daysKept;
    for (int i = 0; i < newestFirst.size(); ++i) {
        if (kept[i]) {
            daysKept.insert(newestFirst[i].date());
        }
    }
    QList<int> remove;
    for (int i = 0; i < newestFirst.size(); ++i) {
        const QDate day = newestFirst[i].date();
        // The list is newest first, so a day's first copy is the one whose next entry has another
        // date or is missing.
        const bool firstOfItsDay = i + 1 == newestFirst.size() || newestFirst[i + 1].date() != day;
        if (!kept[i] && !(firstOfItsDay && daysKept.contains(day))) {
            remove.append(i);
        }
    }
    return remove;
}

void prune(const QString& folder, QDate today, const QStringList& spared) {
    const QStringList newestFirst = paths(folder);
    QList<QDateTime> times;
    for (const QString& path : newestFirst) {
        // Dereferenced unchecked: this relies on paths() listing only names that timeOfName() can
        // read.
        times.append(*timeOfName(QFileInfo(path).fileName()));
    }
    for (const int index : removable(times, today)) {
        if (!spared.contains(newestFirst[index])) {
            QFile::remove(newestFirst[index]);
        }
    }
    const QStringList damaged = damagedPaths(folder);
    // Spared files still use up their place, so sparing one does not save another.
    for (qsizetype i = keptDamaged; i < damaged.size(); ++i) {
        if (!spared.contains(damaged[i])) {
            QFile::remove(damaged[i]);
            // Kept with the journal or WAL it had.
            QFile::remove(damaged[i] + u"-journal"_s);
            QFile::remove(damaged[i] + u"-wal"_s);
        }
    }
    syncFolder(folder);
}

}  // namespace backups
