// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace SQLite {
class Database;
}

// The backups folder beside the budget file: what the copies are called and what each holds.
namespace backups {

// Why a copy was taken; kept in its file name. Copies named before reasons were kept have none.
enum class Purpose { unknown, dayStart, upgrade, monthDelete, restore, byHand };

struct Reason {
    Reason() = default;
    // A purpose alone is a reason.
    Reason(Purpose why, QDate deleted = {}) : purpose(why), month(deleted) {}
    // Before the plan is deleted: the worker reads its month for the name.
    static Reason beforeDeleting(qint64 monthPlanId) {
        Reason reason(Purpose::monthDelete);
        reason.monthPlanId = monthPlanId;
        return reason;
    }

    Purpose purpose = Purpose::unknown;
    QDate month;             // the month deleted, for monthDelete
    qint64 monthPlanId = 0;  // see beforeDeleting()
    bool operator==(const Reason&) const = default;
};

// One copy of the budget file: a verified copy, or the file as it was when it could not be
// copied as one (damaged).
struct BackupInfo {
    QString path;
    QDateTime takenAt;  // local time, to the second, from the file's name
    Reason reason;
    bool damaged = false;
    int version = 0;    // the schema version it was written in
    qint64 months = 0;  // its month plans
    qint64 sizeBytes = 0;
    bool operator==(const BackupInfo&) const = default;
};

// "backups" in the budget file's folder.
QString folderFor(const QString& budgetPath);

// "tally_nest-2026-12-15T09-30-00.day-start.sqlite"; a second copy in the same second gets "-2"
// after the time, and so on; a copy of no known reason has no word.
QString fileNameFor(const QDateTime& takenAt, int sameSecond = 1, const Reason& reason = {});
// The name for a copy taken at `takenAt` in `folder`: numbered after every copy of that same
// second, so that it sorts as the newest.
QString freeName(const QString& folder, const QDateTime& takenAt, const Reason& reason = {});
// The name of the budget file kept as damaged at `takenAt` in `folder`.
QString damagedName(const QString& folder, const QDateTime& takenAt);
// The time in a verified copy's file name; none for any other file (damaged ones included).
std::optional<QDateTime> timeOfName(const QString& fileName);
// The reason in a copy's file name.
Reason reasonOfName(const QString& fileName);

// The copies in the folder, verified and damaged, newest first, each with what it holds. A copy
// that cannot be read is listed with version 0 and no months.
QList<BackupInfo> list(const QString& folder);
// Only the paths of the verified copies, newest first: cheap enough for the start of every day.
QStringList paths(const QString& folder);
// The paths of the copies kept as damaged, newest first.
QStringList damagedPaths(const QString& folder);

// The month plans in a budget file.
qint64 monthCount(SQLite::Database& db);

// Whether the folder holds no copy from the day of `now`.
bool dueToday(const QString& folder, const QDateTime& now);

}  // namespace backups
