// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of the budget file: when they are taken, which are kept, and that each is a checked,
// consistent copy.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "database/app_database.h"
#include "database/backup_files.h"
#include "database/backup_rotation.h"
#include "database/month_dao.h"
#include "database/schema.h"
#include "database_test_support.h"

using namespace Qt::StringLiterals;

namespace {

struct BackupFailureLog {
    explicit BackupFailureLog(AppDatabase& db) {
        QObject::connect(&db, &AppDatabase::backupFailed, &db,
                         [this](const QString& reason) { reasons.append(reason); });
    }
    QStringList reasons;
};

class BackupsTest : public ::testing::Test {
public:
    QString path() const { return _dir.filePath(u"tally_nest.sqlite"_s); }
    QString folder() const { return _dir.filePath(u"backups"_s); }
    QStringList copies() const { return backups::paths(folder()); }

    // A placed copy of the file, named as taken at `when`.
    void placeCopy(const QDateTime& when) {
        QDir().mkpath(folder());
        ASSERT_TRUE(QFile::copy(path(), QDir(folder()).filePath(backups::fileNameFor(when))));
    }

    // A file at the current version with one month, written without the program.
    void writeFileWithOneMonth() {
        QFile::remove(path());
        {
            AppDatabase db(path());
            insertPlan(db, 2026, 1);
        }
        QDir(folder()).removeRecursively();
    }

    QTemporaryDir _dir;
};

TEST_F(BackupsTest, CopiesAreTakenOnTheDaysFirstStartBeforeAnUpgradeAndBeforeAMonthDelete) {
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* name;
        std::function<void(BackupsTest&)> before;  // with the file closed
        std::function<void(AppDatabase&)> action;
        int newCopies;
        int versionOfNewest;
        backups::Reason reasonOfNewest;
    };
    const auto open = [](AppDatabase& db) { await(db.run([](SQLite::Database&) {})); };
    const Case cases[] = {
        {"first start, no copy yet",
         [](BackupsTest&) {},
         open,
         1,
         schema::currentVersion,
         {backups::Purpose::dayStart}},
        {"first start of a later day",
         [&](BackupsTest& t) { t.placeCopy(now.addDays(-1)); },
         open,
         1,
         schema::currentVersion,
         {backups::Purpose::dayStart}},
        {"second start of the same day",
         [&](BackupsTest& t) { t.placeCopy(now.addSecs(-60)); },
         open,
         0,
         schema::currentVersion,
         {}},
        {"upgrade of an older layout",
         [&](BackupsTest& t) {
             t.placeCopy(now.addSecs(-60));
             FileInspector file(t.path());
             file.exec(
                 uR"(ALTER TABLE "bill_definitions" DROP COLUMN "interest_rate_basis_points";)"_s);
             file.exec(u"PRAGMA user_version = 5;"_s);
         },
         open,
         1,
         5,
         {backups::Purpose::upgrade}},
        {"month delete",
         [&](BackupsTest& t) { t.placeCopy(now.addSecs(-60)); },
         [](AppDatabase& db) {
             const qint64 id = await(MonthDao(db).getMonth(2026, 1))->id;
             await(MonthDao(db).deleteMonth(id));
         },
         1,
         schema::currentVersion,
         {backups::Purpose::monthDelete, QDate(2026, 1, 1)}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        writeFileWithOneMonth();
        testCase.before(*this);
        const int before = static_cast<int>(copies().size());
        {
            AppDatabase db(path());
            BackupFailureLog failures(db);
            testCase.action(db);
            EXPECT_TRUE(failures.reasons.isEmpty());
        }
        const QStringList after = copies();
        ASSERT_EQ(after.size(), before + testCase.newCopies);
        FileInspector newest(after.first(), SQLite::OPEN_READONLY);
        EXPECT_EQ(newest.userVersion(), testCase.versionOfNewest);
        // Each holds the file as it was before: the month is still in the copy.
        EXPECT_EQ(newest.count(u"month_plans"_s), 1);
        EXPECT_EQ(newest.rows(u"PRAGMA integrity_check;"_s), QStringList{u"ok"_s});
        // Its name says why it was taken (a placed copy has no reason).
        EXPECT_EQ(backups::reasonOfName(QFileInfo(after.first()).fileName()),
                  testCase.reasonOfNewest);
    }
}

// Copies say why they exist in their names; names of copies taken before that stay readable.
TEST(BackupNames, KeepTheTimeTheNumberWithinItsSecondAndTheReason) {
    const QDateTime when(QDate(2026, 12, 15), QTime(9, 30, 5));
    const backups::Reason reasons[] = {
        {},
        {backups::Purpose::dayStart},
        {backups::Purpose::upgrade},
        {backups::Purpose::monthDelete, QDate(2026, 3, 1)},
        {backups::Purpose::restore},
        {backups::Purpose::byHand},
    };
    for (const backups::Reason& reason : reasons) {
        for (const int sameSecond : {1, 2, 12}) {
            const QString name = backups::fileNameFor(when, sameSecond, reason);
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(backups::timeOfName(name), when);
            EXPECT_EQ(backups::reasonOfName(name), reason);
        }
    }
    EXPECT_EQ(backups::fileNameFor(when, 2, {backups::Purpose::monthDelete, QDate(2026, 3, 1)}),
              u"tally_nest-2026-12-15T09-30-05-2.before-deleting-2026-03.sqlite"_s);
    // As copies were named before: no reason.
    for (const QString& old : {u"tally_nest-2026-12-15T09-30-05.sqlite"_s,
                               u"tally_nest-2026-12-15T09-30-05-3.sqlite"_s}) {
        EXPECT_EQ(backups::timeOfName(old), when);
        EXPECT_EQ(backups::reasonOfName(old), backups::Reason{});
    }
    // A file kept as damaged is no copy to restore.
    EXPECT_FALSE(backups::timeOfName(u"damaged-tally_nest-2026-12-15T09-30-05.sqlite"_s));
    EXPECT_FALSE(backups::timeOfName(u"tally_nest-2026-12-15T09-30-05.sqlite.partial"_s));
    // Names that only look like a copy's are none, and say no reason.
    for (const QString& other : {
             u"tally_nest-2026-12-15T09-30-05-.sqlite"_s,
             u"tally_nest-2026-12-15T09-30-05-2x.sqlite"_s,
             u"tally_nest-2026-12-15T09-30-05..sqlite"_s,
             u"tally_nest-2026-12-15T09-30-05.Day-Start.sqlite"_s,
             u"tally_nest-2026-12-15T09-30-05.day.start.sqlite"_s,
             u"tally_nest-2026-12-15T09-30-05x.sqlite"_s,
             u"tally_nest-2026-12-15T09-30-5.sqlite"_s,
             u"tally_nest-2026-12-15 09-30-05.sqlite"_s,
             u"tally_nest-+026-12-15T09-30-05.sqlite"_s,
             u"tally_nest-2026-13-15T09-30-05.sqlite"_s,
             u"tally_nest-2026-12-15T09-30-05.sqlite-journal"_s,
             u"Tally_nest-2026-12-15T09-30-05.sqlite"_s,
             u"tally_nest-2026-12-15T09-30-05.day-start.SQLITE"_s,
             u"tally_nest-.sqlite"_s,
         }) {
        SCOPED_TRACE(other.toStdString());
        EXPECT_FALSE(backups::timeOfName(other));
        EXPECT_EQ(backups::reasonOfName(other), backups::Reason{});
    }
}

// The day's first start shows its month before the day's copy is taken: reads go ahead of it,
// and the first write waits for it, so the copy still holds the file as the day found it.
TEST_F(BackupsTest, ReadsGoAheadOfTheDaysCopyAndTheFirstWriteWaitsForIt) {
    writeFileWithOneMonth();
    AppDatabase db(path());
    BackupFailureLog failures(db);
    const auto countMonths = [](SQLite::Database& file) {
        return file.execAndGet(R"(SELECT COUNT(*) FROM "month_plans";)").getInt64();
    };
    EXPECT_EQ(await(db.read(countMonths)), 1);
    EXPECT_EQ(copies(), QStringList{});
    // A read that tries to write is refused and writes nothing, so it cannot slip past the copy.
    EXPECT_TRUE(failureOf(db.read([](SQLite::Database& file) {
        file.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES (2026, 2);)");
    })));
    EXPECT_EQ(copies(), QStringList{});
    EXPECT_EQ(await(db.read(countMonths)), 1);

    insertPlan(db, 2026, 2);
    ASSERT_EQ(copies().size(), 1);
    EXPECT_EQ(backups::reasonOfName(QFileInfo(copies().first()).fileName()).purpose,
              backups::Purpose::dayStart);
    FileInspector copy(copies().first(), SQLite::OPEN_READONLY);
    EXPECT_EQ(copy.count(u"month_plans"_s), 1);
    EXPECT_EQ(await(db.read(countMonths)), 2);
    EXPECT_TRUE(failures.reasons.isEmpty());
}

// A year of copies, several a day, pruned after each as the program does.
TEST(BackupRotation, KeepsTheTenNewestTheNewestOfEachOfTwelveMonthsAndTheirDaysFirst) {
    QList<QDateTime> kept;  // newest first
    const QDate first(2025, 11, 20);
    const QDate last(2026, 12, 15);
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        for (const QTime& time : {QTime(9, 30), QTime(13, 0), QTime(18, 45)}) {
            kept.prepend(QDateTime(day, time));
            const QList<int> remove = backups::removable(kept, day);
            EXPECT_FALSE(remove.contains(0)) << "the newest copy is never removed";
            for (auto it = remove.rbegin(); it != remove.rend(); ++it) {
                kept.removeAt(*it);
            }
        }
    }
    // The ten newest: the last three days and a bit.
    QList<QDateTime> expected;
    for (int i = 0; i < 10; ++i) {
        const QDate day = last.addDays(-(i / 3));
        const QTime time = QList<QTime>{QTime(18, 45), QTime(13, 0), QTime(9, 30)}[i % 3];
        expected.append(QDateTime(day, time));
    }
    // The first copy of the last of those days, which holds the file from before that day.
    expected.append(QDateTime(last.addDays(-3), QTime(9, 30)));
    // Then the last copy of each earlier month back to January 2026, December being covered,
    // with the first copy of its day.
    for (QDate month(2026, 11, 1); month >= QDate(2026, 1, 1); month = month.addMonths(-1)) {
        expected.append(QDateTime(month.addDays(month.daysInMonth() - 1), QTime(18, 45)));
        expected.append(QDateTime(month.addDays(month.daysInMonth() - 1), QTime(9, 30)));
    }
    EXPECT_EQ(kept, expected);
}

TEST_F(BackupsTest, PruningRemovesOnlyTheCopiesNotKeptFromTheFolder) {
    writeFileWithOneMonth();
    const QDateTime start(QDate(2026, 12, 1), QTime(8, 0));
    for (int i = 0; i < 14; ++i) {
        placeCopy(start.addSecs(i * 3600));
    }
    // Files kept as damaged: the newest three stay.
    QStringList damaged;
    for (int i = 0; i < 5; ++i) {
        damaged.append(QDir(folder()).filePath(backups::damagedName(folder(), start.addDays(-i))));
        ASSERT_TRUE(writeFileBytes(damaged.last(), "not a database"));
    }
    // Not a copy of ours: left alone.
    ASSERT_TRUE(QFile::copy(path(), QDir(folder()).filePath(u"damaged-note.sqlite"_s)));
    backups::prune(folder(), QDate(2026, 12, 1));
    const QStringList left = copies();
    // The ten newest, and the day's first.
    ASSERT_EQ(left.size(), 11);
    EXPECT_EQ(QFileInfo(left.first()).fileName(), backups::fileNameFor(start.addSecs(13 * 3600)));
    EXPECT_EQ(QFileInfo(left[9]).fileName(), backups::fileNameFor(start.addSecs(4 * 3600)));
    EXPECT_EQ(QFileInfo(left.last()).fileName(), backups::fileNameFor(start));
    EXPECT_EQ(backups::damagedPaths(folder()), damaged.mid(0, backups::keptDamaged));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder()).filePath(u"damaged-note.sqlite"_s)));
}

// Another program commits pairs of months while copies are taken: every copy holds whole pairs.
TEST_F(BackupsTest, ACopyTakenWhileAnotherConnectionWritesIsConsistent) {
    AppDatabase db(path());
    await(db.run([](SQLite::Database&) {}));
    QList<backups::BackupInfo> taken;
    {
        // Joined when the block ends, also when a backup fails the test.
        std::jthread writer([&](std::stop_token stop) {
            FileInspector other(path());
            other.db().setBusyTimeout(5000);
            for (int year = 3000; !stop.stop_requested(); ++year) {
                other.exec(u"BEGIN IMMEDIATE;"_s);
                for (int month = 1; month <= 2; ++month) {
                    other.exec(uR"(INSERT INTO "month_plans" ("year", "month") VALUES (%1, %2);)"_s
                                   .arg(year)
                                   .arg(month));
                }
                other.exec(u"COMMIT;"_s);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        for (int i = 0; i < 5; ++i) {
            taken.append(await(db.backUp()));
        }
    }
    for (const auto& info : taken) {
        FileInspector copy(info.path, SQLite::OPEN_READONLY);
        EXPECT_EQ(copy.rows(u"PRAGMA integrity_check;"_s), QStringList{u"ok"_s});
        EXPECT_EQ(copy.count(u"month_plans"_s) % 2, 0);
        EXPECT_EQ(copy.count(u"month_plans"_s), info.months);
    }
}

// The page of an index overwritten: the file still opens and reads, but its copy fails the check.
TEST_F(BackupsTest, ACopyThatFailsItsCheckIsRemovedAndReported) {
    writeFileWithOneMonth();
    {
        FileInspector file(path());
        for (int year = 2000; year < 2400; ++year) {
            file.exec(
                uR"(INSERT INTO "month_plans" ("year", "month") VALUES (%1, 2);)"_s.arg(year));
        }
    }
    qint64 pageSize = 0;
    qint64 rootPage = 0;
    {
        FileInspector file(path(), SQLite::OPEN_READONLY);
        pageSize = file.integer(u"PRAGMA page_size;"_s);
        rootPage = file.integer(
            u"SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_month_plans_1';"_s);
    }
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((rootPage - 1) * pageSize));
        file.write(QByteArray(static_cast<int>(pageSize), '\x7f'));
    }
    AppDatabase db(path());
    BackupFailureLog failures(db);
    const auto failure = failureAs<DatabaseError>(db.backUp());
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(QString::fromUtf8(failure->what()).contains(u"integrity"_s)) << failure->what();
    // Reported: the day's first copy at opening, and this one.
    ASSERT_TRUE(spinUntil([&] { return failures.reasons.size() == 2; }));
    EXPECT_TRUE(failures.reasons.last().contains(u"integrity check"_s));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{});
}

TEST_F(BackupsTest, TheListSaysWhenEachCopyWasTakenAndWhatItHolds) {
    writeFileWithOneMonth();
    AppDatabase db(path());
    const backups::BackupInfo first = await(db.backUp());
    insertPlan(db, 2026, 2);
    const backups::BackupInfo second = await(db.backUp());
    const QList<backups::BackupInfo> listed = await(db.listBackups());
    // The day's first copy at opening, then the two asked for, newest first.
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[0], second);
    EXPECT_EQ(listed[1], first);
    EXPECT_EQ(listed[0].months, 2);
    EXPECT_EQ(listed[1].months, 1);
    EXPECT_EQ(listed[0].reason.purpose, backups::Purpose::byHand);
    EXPECT_EQ(listed[2].reason.purpose, backups::Purpose::dayStart);
    EXPECT_EQ(listed[0].version, schema::currentVersion);
    EXPECT_EQ(listed[0].sizeBytes, QFileInfo(second.path).size());
    EXPECT_GT(listed[0].sizeBytes, 0);
    EXPECT_LE(qAbs(listed[0].takenAt.secsTo(QDateTime::currentDateTime())), 5);
}

}  // namespace
