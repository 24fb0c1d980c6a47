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

const QRegularExpression& namePattern() {
    static const QRegularExpression pattern(
        uR"(^tally_nest-(\d{4}-\d{2}-\d{2}T\d{2}-\d{2}-\d{2})(?:-(\d+))?\.sqlite$)"_s);
    return pattern;
}

int sameSecondOf(const QString& fileName) {
    const QString number = namePattern().match(fileName).captured(2);
    return number.isEmpty() ? 1 : number.toInt();
}

// Newest first; copies of the same second by their number.
QStringList backupNames(const QString& folder) {
    QStringList names;
    for (const QString& name : QDir(folder).entryList({u"tally_nest-*.sqlite"_s}, QDir::Files)) {
        if (timeOfName(name)) {
            names.append(name);
        }
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return std::pair(*timeOfName(a), sameSecondOf(a)) >
               std::pair(*timeOfName(b), sameSecondOf(b));
    });
    return names;
}

void readContents(BackupInfo& info) {
    try {
        SQLite::Database copy(info.path.toUtf8().constData(), SQLite::OPEN_READONLY);
        info.version = copy.execAndGet("PRAGMA user_version;").getInt();
        info.months = copy.execAndGet(R"(SELECT COUNT(*) FROM "month_plans";)").getInt64();
    } catch (const SQLite::Exception&) {
        // Listed all the same, so that the user sees it; restoring it will say what is wrong.
    }
}

}  // namespace

QString folderFor(const QString& budgetPath) {
    return QFileInfo(budgetPath).absolutePath() + u"/backups"_s;
}

QString fileNameFor(const QDateTime& takenAt, int sameSecond) {
    const QString suffix = sameSecond > 1 ? u"-"_s + QString::number(sameSecond) : QString();
    return u"tally_nest-"_s + takenAt.toString(timeFormat) + suffix + u".sqlite"_s;
}

QString freeName(const QString& folder, const QDateTime& takenAt) {
    const QString sameSecondPattern =
        u"tally_nest-"_s + takenAt.toString(timeFormat) + u"*.sqlite"_s;
    int highest = 0;
    for (const QString& name : QDir(folder).entryList({sameSecondPattern}, QDir::Files)) {
        if (timeOfName(name)) {
            highest = std::max(highest, sameSecondOf(name));
        }
    }
    return fileNameFor(takenAt, highest + 1);
}

std::optional<QDateTime> timeOfName(const QString& fileName) {
    const QRegularExpressionMatch match = namePattern().match(fileName);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDateTime time = QDateTime::fromString(match.captured(1), timeFormat);
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time;
}

QList<BackupInfo> list(const QString& folder) {
    QList<BackupInfo> result;
    for (const QString& name : backupNames(folder)) {
        BackupInfo info;
        info.path = QDir(folder).filePath(name);
        info.takenAt = *timeOfName(name);
        info.sizeBytes = QFileInfo(info.path).size();
        readContents(info);
        result.append(info);
    }
    return result;
}

QStringList paths(const QString& folder) {
    QStringList result;
    for (const QString& name : backupNames(folder)) {
        result.append(QDir(folder).filePath(name));
    }
    return result;
}

bool dueToday(const QString& folder, const QDateTime& now) {
    const QStringList names = backupNames(folder);
    return std::none_of(names.begin(), names.end(), [&](const QString& name) {
        return timeOfName(name)->date() == now.date();
    });
}

}  // namespace backups
