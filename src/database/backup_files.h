#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The backups folder beside the budget file: what the copies are called and what each holds.
namespace backups {

// One verified copy of the budget file.
struct BackupInfo {
    QString path;
    QDateTime takenAt;  // local time, to the second, from the file's name
    int version = 0;    // the schema version it was written in
    qint64 months = 0;  // its month plans
    qint64 sizeBytes = 0;
    bool operator==(const BackupInfo&) const = default;
};

// "backups" in the budget file's folder.
QString folderFor(const QString& budgetPath);

// "tally_nest-2026-12-15T09-30-00.sqlite"; a second copy in the same second gets "-2", and so on.
QString fileNameFor(const QDateTime& takenAt, int sameSecond = 1);
// The name for a copy taken at `takenAt` in `folder`: numbered after every copy of that same
// second, so that it sorts as the newest.
QString freeName(const QString& folder, const QDateTime& takenAt);
// The time in a backup's file name; none for any other file.
std::optional<QDateTime> timeOfName(const QString& fileName);

// The copies in the folder, newest first, each with what it holds. A copy that cannot be read is
// listed with version 0 and no months.
QList<BackupInfo> list(const QString& folder);
// Only their paths, newest first: cheap enough for the start of every day.
QStringList paths(const QString& folder);

// Whether the folder holds no copy from the day of `now`.
bool dueToday(const QString& folder, const QDateTime& now);

}  // namespace backups
