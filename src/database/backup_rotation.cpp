#include "database/backup_rotation.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "database/backup_copy.h"
#include "database/backup_files.h"

namespace backups {

QList<int> removable(const QList<QDateTime>& newestFirst, QDate today) {
    const QDate oldestMonth = QDate(today.year(), today.month(), 1).addMonths(-(keptMonths - 1));
    QSet<QDate> monthsSeen;
    QList<int> remove;
    for (int i = 0; i < newestFirst.size(); ++i) {
        const QDate date = newestFirst[i].date();
        const QDate month(date.year(), date.month(), 1);
        // The first copy met of a month is that month's newest.
        const bool newestOfItsMonth = month >= oldestMonth && !monthsSeen.contains(month);
        monthsSeen.insert(month);
        if (i >= keptNewest && !newestOfItsMonth) {
            remove.append(i);
        }
    }
    return remove;
}

void prune(const QString& folder, QDate today) {
    const QStringList newestFirst = paths(folder);
    QList<QDateTime> times;
    for (const QString& path : newestFirst) {
        times.append(*timeOfName(QFileInfo(path).fileName()));
    }
    for (const int index : removable(times, today)) {
        QFile::remove(newestFirst[index]);
    }
    syncFolder(folder);
}

}  // namespace backups
