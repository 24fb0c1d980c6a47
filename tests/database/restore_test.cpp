// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a backup back in the budget file's place, and what a kill -9 in the middle of a backup
// or a restore leaves.

#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "database/app_database.h"
#include "database/backup_files.h"
#include "database/schema.h"
#include "database_test_support.h"

using namespace Qt::StringLiterals;

namespace {

qint64 monthCount(SQLite::Database& c) {
    return c.execAndGet(R"(SELECT COUNT(*) FROM "month_plans";)").getInt64();
}

class RestoreTest : public ::testing::Test {
protected:
    QString path() const { return _dir.filePath(u"tally_nest.sqlite"_s); }
    QString folder() const { return _dir.filePath(u"backups"_s); }

    QTemporaryDir _dir;
};

TEST_F(RestoreTest, ARestoreKeepsTheCurrentFileAsABackupAndOpensTheCopy) {
    AppDatabase db(path());
    insertPlan(db, 2026, 1);
    const backups::BackupInfo oneMonth = await(db.backUp());
    insertPlan(db, 2026, 2);
    insertPlan(db, 2026, 3);
    QObject owner;
    QList<qint64> delivered;
    db.watch<qint64>(&owner, {u"month_plans"_s}, &monthCount,
                     [&](const qint64& count) { delivered.append(count); });
    ASSERT_TRUE(spinUntil([&] { return delivered == QList<qint64>{3}; }));
    int reopened = 0;
    QObject::connect(&db, &AppDatabase::fileReopened, &db, [&] { ++reopened; });

    await(db.restore(oneMonth.path));
    // Jobs made once the new file is announced run on it.
    ASSERT_TRUE(spinUntil([&] { return reopened == 1 && delivered.last() == 1; }));
    EXPECT_EQ(await(db.run(&monthCount)), 1);
    // The state before the restore is the newest backup, so the restore can be taken back.
    const QList<backups::BackupInfo> listed = await(db.listBackups());
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first().months, 3);
    // The backup itself is left as it was.
    EXPECT_EQ(FileInspector(oneMonth.path, SQLite::OPEN_READONLY).count(u"month_plans"_s), 1);
    // Writes go to the restored file.
    insertPlan(db, 2026, 4);
    EXPECT_EQ(FileInspector(path(), SQLite::OPEN_READONLY).count(u"month_plans"_s), 2);
}

TEST_F(RestoreTest, ADamagedFileIsKeptAsItWasAndTheBackupOpensInItsPlace) {
    QString backupPath;
    {
        AppDatabase db(path());
        insertPlan(db, 2026, 1);
        backupPath = await(db.backUp()).path;
    }
    const QByteArray damaged = QByteArray("this is no database any more ") + QByteArray(4096, 'x');
    ASSERT_TRUE(writeFileBytes(path(), damaged));

    AppDatabase db(path());
    ASSERT_TRUE(failureOf(db.run(&monthCount)));
    // The list is there while the file cannot be opened.
    const QList<backups::BackupInfo> listed = await(db.listBackups());
    ASSERT_FALSE(listed.isEmpty());
    await(db.restore(listed.first().path));
    EXPECT_EQ(await(db.run(&monthCount)), 1);

    const QStringList kept = QDir(folder()).entryList({u"damaged-*"_s}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(fileBytes(QDir(folder()).filePath(kept.first())), damaged);
    // Listed as damaged, not as a copy to restore.
    EXPECT_FALSE(backups::timeOfName(kept.first()).has_value());
    const QList<backups::BackupInfo> after = await(db.listBackups());
    const auto damagedCopy = std::find_if(after.begin(), after.end(), [&](const auto& info) {
        return QFileInfo(info.path).fileName() == kept.first();
    });
    ASSERT_NE(damagedCopy, after.end());
    EXPECT_TRUE(damagedCopy->damaged);
}

TEST_F(RestoreTest, ABackupOfANewerVersionIsListedButRefusedLikeOpeningSuchAFile) {
    AppDatabase db(path());
    insertPlan(db, 2026, 1);
    const QString newer =
        QDir(folder()).filePath(backups::fileNameFor(QDateTime::currentDateTime().addDays(1)));
    {
        const backups::BackupInfo copy = await(db.backUp());
        ASSERT_TRUE(QFile::copy(copy.path, newer));
        FileInspector(newer).exec(u"PRAGMA user_version = 99;"_s);
    }
    const QByteArray before = fileBytes(path());

    const QList<backups::BackupInfo> listed = await(db.listBackups());
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first().path, newer);
    EXPECT_EQ(listed.first().version, 99);

    const auto refused = failureAs<DatabaseError>(db.restore(newer));
    ASSERT_TRUE(refused.has_value());
    std::string opening;
    try {
        schema::refuseNewer(99);
    } catch (const DatabaseError& error) {
        opening = error.what();
    }
    EXPECT_EQ(std::string(refused->what()), opening);
    EXPECT_EQ(fileBytes(path()), before);
    EXPECT_EQ(await(db.run(&monthCount)), 1);
}

// A folder of copies as weeks of use leave it: twelve this month (the newest named a few seconds
// ago), one from three months back, each with one month more than the one before it.
class ChosenCopyTest : public RestoreTest {
protected:
    void placeCopies() {
        QFile::remove(path());
        QDir(folder()).removeRecursively();
        byAge.clear();
        const QDateTime now = QDateTime::currentDateTime();
        AppDatabase db(path());
        await(db.run([](SQLite::Database&) {}));
        for (int i = 0; i < 13; ++i) {
            insertPlan(db, 2000 + i, 1);
            const QDateTime when = i == 0 ? now.addMonths(-3) : now.addSecs(-2 * (13 - i));
            const QString named = QDir(folder()).filePath(backups::fileNameFor(when));
            // Placed, not taken: a copy taken would prune the ones placed before it.
            ASSERT_TRUE(QFile::copy(path(), named));
            byAge.prepend(named);  // newest first
        }
        insertPlan(db, 2100, 1);
        // Only the copies placed above.
        for (const QString& copy : backups::paths(folder())) {
            if (!byAge.contains(copy)) {
                QFile::remove(copy);
            }
        }
    }

    QStringList folderNames() const { return QDir(folder()).entryList(QDir::Files); }

    QStringList byAge;
};

TEST_F(ChosenCopyTest, ARestoreGivesExactlyTheCopyKeepsItAndCanBeTakenBack) {
    struct Case {
        const char* name;
        int index;  // in byAge
        bool truncate;
    };
    const Case cases[] = {
        {"a truncated copy", 3, true},
        {"the newest copy", 0, false},
        {"the tenth newest of this month", 9, false},
        {"the copy kept for an earlier month", 12, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        placeCopies();
        const QString chosen = byAge[testCase.index];
        ASSERT_TRUE(QFileInfo::exists(chosen));
        if (testCase.truncate) {
            QFile file(chosen);
            ASSERT_TRUE(file.resize(file.size() / 2));
        }
        const QStringList before = dumpFile(path());
        const QByteArray beforeBytes = fileBytes(path());
        const QByteArray chosenBytes = fileBytes(chosen);

        AppDatabase db(path());
        await(db.run([](SQLite::Database&) {}));
        const QStringList namesOpened = folderNames();
        if (testCase.truncate) {
            const auto refused = failureAs<DatabaseError>(db.restore(chosen));
            ASSERT_TRUE(refused.has_value());
            EXPECT_TRUE(QString::fromUtf8(refused->what()).startsWith(u"This backup is damaged"_s))
                << refused->what();
            EXPECT_EQ(fileBytes(path()), beforeBytes);
            EXPECT_EQ(folderNames(), namesOpened);
            EXPECT_FALSE(QFileInfo::exists(path() + u".restoring"_s));
            EXPECT_EQ(await(db.run(&monthCount)), 14);
            continue;
        }
        const QStringList copyDump = dumpFile(chosen);
        const backups::BackupInfo kept = await(db.restore(chosen));
        EXPECT_EQ(dumpFile(path()), copyDump);
        EXPECT_EQ(await(db.run(&monthCount)), 13 - testCase.index);
        // The copy restored from is still there, untouched.
        EXPECT_EQ(fileBytes(chosen), chosenBytes);
        for (const QString& suffix : {u"-journal"_s, u"-wal"_s, u"-shm"_s, u".restoring"_s}) {
            EXPECT_FALSE(QFileInfo::exists(path() + suffix)) << suffix.toStdString();
        }
        // Undoing the restore brings back the file as it was.
        EXPECT_EQ(dumpFile(kept.path), before);
        await(db.restore(kept.path));
        EXPECT_EQ(dumpFile(path()), before);
        EXPECT_EQ(await(db.run(&monthCount)), 14);
    }
}

// Another program holds the file in WAL mode with a commit that is still only in its WAL: the
// restore is refused while it has the file open, and afterwards gives exactly the copy.
TEST_F(RestoreTest, AFileHeldOpenByAnotherProgramIsNotReplacedUnderIt) {
    QString copyPath;
    {
        AppDatabase db(path());
        insertPlan(db, 2026, 1);
        copyPath = await(db.backUp()).path;
    }
    const QStringList copyDump = dumpFile(copyPath);
    AppDatabase db(path());
    await(db.run([](SQLite::Database&) {}));
    {
        FileInspector other(path());
        other.rows(u"PRAGMA journal_mode = WAL;"_s);
        other.exec(u"PRAGMA wal_autocheckpoint = 0;"_s);
        other.exec(u"BEGIN;"_s);
        for (int year = 3000; year < 3050; ++year) {
            other.exec(
                uR"(INSERT INTO "month_plans" ("year", "month") VALUES (%1, 1);)"_s.arg(year));
        }
        other.exec(u"COMMIT;"_s);
        ASSERT_GT(QFileInfo(path() + u"-wal"_s).size(), 0);

        const auto refused = failureAs<DatabaseError>(db.restore(copyPath));
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(QString::fromUtf8(refused->what()).contains(u"Another program"_s))
            << refused->what();
        EXPECT_EQ(failureCause(*refused), FailureCause::locked);
        EXPECT_EQ(other.count(u"month_plans"_s), 51);
    }
    // The other program is gone: its commit is in the copy kept first, the copy in the file.
    const backups::BackupInfo kept = await(db.restore(copyPath));
    EXPECT_EQ(dumpFile(path()), copyDump);
    EXPECT_EQ(await(db.run(&monthCount)), 1);
    EXPECT_EQ(FileInspector(kept.path, SQLite::OPEN_READONLY).count(u"month_plans"_s), 51);
    EXPECT_FALSE(QFileInfo::exists(path() + u"-wal"_s));
    EXPECT_FALSE(QFileInfo::exists(path() + u"-shm"_s));
}

TEST_F(RestoreTest, TheLeftoversOfKilledCopiesAreRemovedByTheNextCopy) {
    AppDatabase db(path());
    await(db.backUp());
    const QStringList leftovers = {
        u"tally_nest-2026-12-01T10-00-00.sqlite.partial"_s,
        u"tally_nest-2026-12-01T10-00-00.sqlite.partial-journal"_s,
        u"tally_nest-2026-12-02T10-00-00-2.sqlite.partial-journal"_s,
    };
    for (const QString& name : leftovers) {
        ASSERT_TRUE(writeFileBytes(QDir(folder()).filePath(name), QByteArray(512, 'x')));
    }
    await(db.backUp());
    for (const QString& name : leftovers) {
        EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(name))) << name.toStdString();
    }
}

// Killed with SIGKILL at moments spread over its backups or restores, the child leaves the budget
// file whole (either state) and every copy that existed before untouched.
const char* const childModeVariable = "TALLYNEST_KILL_CHILD";

TEST(KillDuringBackups, DISABLED_ChildBacksUpOrRestoresUntilKilled) {
    const QString mode = qEnvironmentVariable(childModeVariable);
    const QString path = qEnvironmentVariable("TALLYNEST_KILL_FILE");
    const QString backupPath = qEnvironmentVariable("TALLYNEST_KILL_BACKUP");
    AppDatabase db(path);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (int i = 0; i < 4; ++i) {
        if (mode == u"backup"_s) {
            await(db.backUp());
        } else {
            await(db.restore(backupPath));
        }
    }
}

TEST(KillDuringBackups, TheFileAndEveryEarlierCopyStayWhole) {
    for (const QString& mode : {u"backup"_s, u"restore"_s}) {
        for (const int delayMs : {0, 5, 15, 30, 60, 100}) {
            SCOPED_TRACE(mode.toStdString() + " killed after " + std::to_string(delayMs) + " ms");
            QTemporaryDir dir;
            const QString path = dir.filePath(u"tally_nest.sqlite"_s);
            QString backupPath;
            {
                AppDatabase db(path);
                await(db.transaction([](SQLite::Database& c) {
                    for (int year = 2000; year < 3200; ++year) {
                        c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES ()" +
                               std::to_string(year) + ", 1);");
                    }
                }));
                backupPath = await(db.backUp()).path;
                insertPlan(db, 3500, 1);
            }
            QMap<QString, QByteArray> earlier;
            for (const QString& copy : backups::paths(dir.filePath(u"backups"_s))) {
                earlier.insert(copy, fileBytes(copy));
            }

            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(childModeVariable), mode);
            environment.insert(u"TALLYNEST_KILL_FILE"_s, path);
            environment.insert(u"TALLYNEST_KILL_BACKUP"_s, backupPath);
            child.setProcessEnvironment(environment);
            child.start(
                QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=KillDuringBackups.DISABLED_ChildBacksUpOrRestoresUntilKilled"_s,
                 u"--gtest_also_run_disabled_tests"_s});
            ASSERT_TRUE(child.waitForStarted());
            QByteArray output;
            ASSERT_TRUE(spinUntil([&] {
                output += child.readAllStandardOutput();
                return output.contains("ready\n");
            }));
            spinUntil([] { return false; }, delayMs);
            // A child already done has no process to kill (and id 0 would mean our own group).
            if (child.state() == QProcess::Running && child.processId() > 0) {
                ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            }
            // waitForFinished() is false for a child that has already ended.
            ASSERT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished());

            FileInspector file(path, SQLite::OPEN_READONLY);
            EXPECT_EQ(file.rows(u"PRAGMA integrity_check;"_s), QStringList{u"ok"_s});
            const qint64 months = file.count(u"month_plans"_s);
            EXPECT_TRUE(months == 1200 || months == 1201) << months;
            for (auto it = earlier.cbegin(); it != earlier.cend(); ++it) {
                EXPECT_EQ(fileBytes(it.key()), it.value()) << it.key().toStdString();
            }
        }
    }
}

}  // namespace
