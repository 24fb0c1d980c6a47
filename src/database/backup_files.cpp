// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/backup_files.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace backups {

namespace {

const QString timeFormat = u"yyyy-MM-ddTHH-mm-ss"_s;
const QString damagedPrefix = u"damaged-"_s;

// Captures: 1 "damaged-" or nothing, 2 the time, 3 the number within its second, 4 the reason.
const QRegularExpression& namePattern() {
    static const QRegularExpression pattern(
        uR"(^(damaged-)?tally_nest-(\d{4}-\d{2}-\d{2}T\d{2}-\d{2}-\d{2})(?:-(\d+))?(?:\.([a-z0-9-]+))?\.sqlite$)"_s);
    return pattern;
}

std::optional<QDateTime> timeIn(const QRegularExpressionMatch& match) {
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDateTime time = QDateTime::fromString(match.captured(2), timeFormat);
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time;
}

int sameSecondOf(const QString& fileName) {
    const QString number = namePattern().match(fileName).captured(3);
    return number.isEmpty() ? 1 : number.toInt();
}

const QString monthDeleteTag = u"before-deleting"_s;

QString tagOf(const Reason& reason) {
    switch (reason.purpose) {
        case Purpose::unknown:
            return {};
        case Purpose::dayStart:
            return u"day-start"_s;
        case Purpose::upgrade:
            return u"before-upgrade"_s;
        case Purpose::monthDelete:
            return reason.month.isValid()
                       ? monthDeleteTag + u'-' + reason.month.toString(u"yyyy-MM"_s)
                       : monthDeleteTag;
        case Purpose::restore:
            return u"before-restoring"_s;
        case Purpose::byHand:
            return u"by-hand"_s;
    }
    return {};
}

// Newest first; copies of the same second by their number.
QStringList namesIn(const QString& folder, const QString& prefix) {
    QStringList names;
    for (const QString& name :
         QDir(folder).entryList({prefix + u"tally_nest-*.sqlite"_s}, QDir::Files)) {
        const QRegularExpressionMatch match = namePattern().match(name);
        if (timeIn(match) && match.captured(1) == prefix) {
            names.append(name);
        }
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return std::pair(*timeIn(namePattern().match(a)), sameSecondOf(a)) >
               std::pair(*timeIn(namePattern().match(b)), sameSecondOf(b));
    });
    return names;
}

QStringList backupNames(const QString& folder) {
    return namesIn(folder, QString());
}

int highestOfSecond(const QString& folder, const QString& prefix, const QDateTime& takenAt) {
    int highest = 0;
    for (const QString& name : namesIn(folder, prefix)) {
        if (*timeIn(namePattern().match(name)) == takenAt) {
            highest = std::max(highest, sameSecondOf(name));
        }
    }
    return highest;
}

void readContents(BackupInfo& info) {
    try {
        SQLite::Database copy(info.path.toUtf8().constData(), SQLite::OPEN_READONLY);
        info.version = copy.execAndGet("PRAGMA user_version;").getInt();
        info.months = monthCount(copy);
    } catch (const SQLite::Exception&) {
        // Listed all the same, so that the user sees it; restoring it will say what is wrong.
    }
}

}  // namespace

QString folderFor(const QString& budgetPath) {
    return QFileInfo(budgetPath).absolutePath() + u"/backups"_s;
}

QString fileNameFor(const QDateTime& takenAt, int sameSecond, const Reason& reason) {
    const QString number = sameSecond > 1 ? u"-"_s + QString::number(sameSecond) : QString();
    const QString tag = tagOf(reason);
    return u"tally_nest-"_s + takenAt.toString(timeFormat) + number +
           (tag.isEmpty() ? QString() : u'.' + tag) + u".sqlite"_s;
}

QString freeName(const QString& folder, const QDateTime& takenAt, const Reason& reason) {
    const QDateTime second = takenAt.addMSecs(-takenAt.time().msec());
    return fileNameFor(takenAt, highestOfSecond(folder, QString(), second) + 1, reason);
}

QString damagedName(const QString& folder, const QDateTime& takenAt) {
    const QDateTime second = takenAt.addMSecs(-takenAt.time().msec());
    return damagedPrefix + fileNameFor(takenAt, highestOfSecond(folder, damagedPrefix, second) + 1);
}

std::optional<QDateTime> timeOfName(const QString& fileName) {
    const QRegularExpressionMatch match = namePattern().match(fileName);
    if (!match.captured(1).isEmpty()) {
        return std::nullopt;
    }
    return timeIn(match);
}

Reason reasonOfName(const QString& fileName) {
    const QString tag = namePattern().match(fileName).captured(4);
    for (const Purpose purpose :
         {Purpose::dayStart, Purpose::upgrade, Purpose::restore, Purpose::byHand}) {
        if (tag == tagOf({purpose})) {
            return {purpose};
        }
    }
    if (tag.startsWith(monthDeleteTag)) {
        return {Purpose::monthDelete,
                QDate::fromString(tag.mid(monthDeleteTag.size() + 1) + u"-01"_s, u"yyyy-MM-dd"_s)};
    }
    return {};
}

QList<BackupInfo> list(const QString& folder) {
    QList<BackupInfo> result;
    for (const QString& prefix : {QString(), damagedPrefix}) {
        for (const QString& name : namesIn(folder, prefix)) {
            BackupInfo info;
            info.path = QDir(folder).filePath(name);
            info.takenAt = *timeIn(namePattern().match(name));
            info.reason = reasonOfName(name);
            info.damaged = !prefix.isEmpty();
            info.sizeBytes = QFileInfo(info.path).size();
            readContents(info);
            result.append(info);
        }
    }
    std::stable_sort(result.begin(), result.end(), [](const BackupInfo& a, const BackupInfo& b) {
        return a.takenAt > b.takenAt;
    });
    return result;
}

QStringList paths(const QString& folder) {
    QStringList result;
    for (const QString& name : backupNames(folder)) {
        result.append(QDir(folder).filePath(name));
    }
    return result;
}

QStringList damagedPaths(const QString& folder) {
    QStringList result;
    for (const QString& name : namesIn(folder, damagedPrefix)) {
        result.append(QDir(folder).filePath(name));
    }
    return result;
}

qint64 monthCount(SQLite::Database& db) {
    return db.execAndGet(R"(SELECT COUNT(*) FROM "month_plans";)").getInt64();
}

bool dueToday(const QString& folder, const QDateTime& now) {
    const QStringList names = backupNames(folder);
    return std::none_of(names.begin(), names.end(), [&](const QString& name) {
        return timeOfName(name)->date() == now.date();
    });
}

}  // namespace backups
