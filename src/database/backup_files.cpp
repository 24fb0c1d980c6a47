// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/backup_files.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace backups {

namespace {

// Finds and describes backups by their file names, which carry the time, a number within the
// second and the reason. fileNameFor writes such a name and partsOf reads it back; the two must
// agree, or a copy just made is not listed. Lookups go through copiesIn, which passes over names
// partsOf refuses and keeps ordinary and damaged copies apart. Only list() opens the copies, to
// add what each one holds.
const QString timeFormat = u"yyyy-MM-ddTHH-mm-ss"_s;
// Stands before an ordinary name, so a damaged copy fails the namePrefix test until partsOf has
// taken this off.
const QString damagedPrefix = u"damaged-"_s;

const QString namePrefix = u"tally_nest-"_s;
const QString nameSuffix = u".sqlite"_s;

// What a copy's name holds: "damaged-"?, "tally_nest-", the time, "-" and its number within the
// second?, "." and the reason's word?, ".sqlite". Read by hand: a regular expression would load
// and compile its engine on every day's first start for this alone.
struct NameParts {
    bool damaged = false;
    QDateTime time;
    // A name without a number is the first of its second; fileNameFor writes numbers from 2 on.
    int sameSecond = 1;
    QString tag;
};

// QChar::isDigit would also accept the digits of other scripts.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Must cover every character tagOf can write, as in "before-deleting-2024-03"; a word with any
// other character would make its copies unreadable to partsOf.
bool isTagCharacter(QChar c) {
    return isAsciiDigit(c) || (c >= u'a' && c <= u'z') || c == u'-';
}

// all_of is true for an empty text, so emptiness is refused first: a name with a bare "-" or "."
// after the time does not count.
bool consistsOf(QStringView text, bool (*belongs)(QChar)) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), belongs);
}

// The time as timeFormat writes it: a digit where the format has a letter other than 'T'.
std::optional<QDateTime> timeFrom(QStringView text) {
    // The text may not be longer than timeFormat, which is indexed alongside it; partsOf passes
    // exactly as many characters.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar format = timeFormat[i];
        const bool figure = format.isLetter() && format != u'T';
        if (figure ? !isAsciiDigit(text[i]) : text[i] != format) {
            return std::nullopt;
        }
    }
    const QDateTime time = QDateTime::fromString(text.toString(), timeFormat);
    // The loop checks only the shape: "2024-02-30T10-00-00" gets through it, but is no real date
    // and ends here.
    return time.isValid() ? std::optional(time) : std::nullopt;
}

std::optional<NameParts> partsOf(QStringView name) {
    NameParts parts;
    parts.damaged = name.startsWith(damagedPrefix);
    if (parts.damaged) {
        name = name.sliced(damagedPrefix.size());
    }
    // The least length is 11 + 19 + 7 = 37 characters, which keeps the slices below within the
    // name. A copy still being written ends in ".partial" and is refused by the suffix test.
    if (!name.startsWith(namePrefix) || !name.endsWith(nameSuffix) ||
        name.size() < namePrefix.size() + timeFormat.size() + nameSuffix.size()) {
        return std::nullopt;
    }
    name = name.sliced(namePrefix.size()).chopped(nameSuffix.size());
    const std::optional<QDateTime> time = timeFrom(name.first(timeFormat.size()));
    if (!time) {
        return std::nullopt;
    }
    parts.time = *time;
    QStringView rest = name.sliced(timeFormat.size());
    if (rest.startsWith(u'-')) {
        const qsizetype dot = rest.indexOf(u'.');
        // For "-2.by-hand" the dot is at 2, the number is "2" and ".by-hand" remains. For "-12"
        // there is no dot, so the number runs to the end.
        const QStringView number = rest.sliced(1, (dot < 0 ? rest.size() : dot) - 1);
        if (!consistsOf(number, isAsciiDigit)) {
            return std::nullopt;
        }
        parts.sameSecond = number.toInt();
        rest = rest.sliced(1 + number.size());
    }
    if (rest.startsWith(u'.')) {
        if (!consistsOf(rest.sliced(1), isTagCharacter)) {
            return std::nullopt;
        }
        parts.tag = rest.sliced(1).toString();
        rest = {};
    }
    // Whatever neither part has used up makes it a foreign name.
    if (!rest.isEmpty()) {
        return std::nullopt;
    }
    return parts;
}

struct NamedCopy {
    QString name;
    NameParts parts;
};

// Newest first; copies of the same second by their number. The folder is listed whole and each
// name read, since a wildcard filter compiles a regular expression as well.
QList<NamedCopy> copiesIn(const QString& folder, bool damaged) {
    QList<NamedCopy> copies;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        const std::optional<NameParts> parts = partsOf(name);
        if (parts && parts->damaged == damaged) {
            copies.append({name, *parts});
        }
    }
    std::sort(copies.begin(), copies.end(), [](const NamedCopy& a, const NamedCopy& b) {
        // Numbers are compared as numbers, so copy 10 comes before copy 9; as text it would not.
        return std::pair(a.parts.time, a.parts.sameSecond) >
               std::pair(b.parts.time, b.parts.sameSecond);
    });
    return copies;
}

QStringList pathsOf(const QString& folder, bool damaged) {
    QStringList result;
    for (const NamedCopy& copy : copiesIn(folder, damaged)) {
        result.append(QDir(folder).filePath(copy.name));
    }
    return result;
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
            // March 2024 gives "before-deleting-2024-03"; without a valid month the bare word is
            // written.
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

Reason reasonOfTag(const QString& tag) {
    for (const Purpose purpose :
         {Purpose::dayStart, Purpose::upgrade, Purpose::restore, Purpose::byHand}) {
        // Compared with what tagOf writes, so each word stands in one place. The month's deletion
        // is left out of the loop because its tag varies.
        if (tag == tagOf({purpose})) {
            return {purpose};
        }
    }
    if (tag.startsWith(monthDeleteTag)) {
        // From "before-deleting-2024-03" this takes "2024-03" and reads 2024-03-01. The bare word
        // leaves "-01", an invalid date, which tagOf turns back into the bare word.
        return {Purpose::monthDelete,
                QDate::fromString(tag.mid(monthDeleteTag.size() + 1) + u"-01"_s, u"yyyy-MM-dd"_s)};
    }
    return {};
}

// Gives 0 when the second has no copy. Gaps are not filled: with copies 1 and 3 the next is 4, so
// the latest still sorts first. `takenAt` must have no milliseconds, as times read from names have
// none.
int highestOfSecond(const QString& folder, bool damaged, const QDateTime& takenAt) {
    int highest = 0;
    for (const NamedCopy& copy : copiesIn(folder, damaged)) {
        if (copy.parts.time == takenAt) {
            highest = std::max(highest, copy.parts.sameSecond);
        }
    }
    return highest;
}

void readContents(BackupInfo& info) {
    try {
        SQLite::Database copy(info.path.toUtf8().constData(), SQLite::OPEN_READONLY);
        info.version = copy.execAndGet("PRAGMA user_version;").getInt();
        // When this throws, the version read above stays and the months keep their initial value.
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
    // Without this cut, 09:07:03.250 would never equal the 09:07:03 read from a name, and a second
    // copy would get the first one's name. Nothing is reserved: the name stays free until a file
    // is made under it.
    const QDateTime second = takenAt.addMSecs(-takenAt.time().msec());
    return fileNameFor(takenAt, highestOfSecond(folder, false, second) + 1, reason);
}

QString damagedName(const QString& folder, const QDateTime& takenAt) {
    const QDateTime second = takenAt.addMSecs(-takenAt.time().msec());
    // Numbered among the damaged copies alone, whatever ordinary ones share the second.
    return damagedPrefix + fileNameFor(takenAt, highestOfSecond(folder, true, second) + 1);
}

std::optional<QDateTime> timeOfName(const QString& fileName) {
    const std::optional<NameParts> parts = partsOf(fileName);
    // A damaged copy gives no time here, while reasonOfName reads its reason all the same.
    if (!parts || parts->damaged) {
        return std::nullopt;
    }
    return parts->time;
}

Reason reasonOfName(const QString& fileName) {
    const std::optional<NameParts> parts = partsOf(fileName);
    return parts ? reasonOfTag(parts->tag) : Reason{};
}

QList<BackupInfo> list(const QString& folder) {
    QList<BackupInfo> result;
    for (const bool damaged : {false, true}) {
        for (const NamedCopy& copy : copiesIn(folder, damaged)) {
            BackupInfo info;
            info.path = QDir(folder).filePath(copy.name);
            info.takenAt = copy.parts.time;
            info.reason = reasonOfTag(copy.parts.tag);
            info.damaged = damaged;
            info.sizeBytes = QFileInfo(info.path).size();
            readContents(info);
            result.append(info);
        }
    }
    // Both groups arrive sorted, and a stable sort keeps their order at equal times: ordinary
    // copies before damaged ones, higher numbers first.
    std::stable_sort(result.begin(), result.end(), [](const BackupInfo& a, const BackupInfo& b) {
        return a.takenAt > b.takenAt;
    });
    return result;
}

QStringList paths(const QString& folder) {
    return pathsOf(folder, false);
}

QStringList damagedPaths(const QString& folder) {
    return pathsOf(folder, true);
}

qint64 monthCount(SQLite::Database& db) {
    return db.execAndGet(R"(SELECT COUNT(*) FROM "month_plans";)").getInt64();
}

// A copy made for any reason covers its day, but a damaged one does not. The day is the one in the
// name: after a copy at 23:59, the next is due two minutes later. An empty folder is due.
bool dueToday(const QString& folder, const QDateTime& now) {
    const QList<NamedCopy> copies = copiesIn(folder, false);
    return std::none_of(copies.begin(), copies.end(), [&](const NamedCopy& copy) {
        return copy.parts.time.date() == now.date();
    });
}

}  // namespace backups
