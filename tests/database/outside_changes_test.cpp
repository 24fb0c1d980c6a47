// SPDX-License-Identifier: GPL-3.0-or-later
// Changes that other programs make to the budget file while the program has it open: their
// commits, another file renamed over the path, the file deleted, and the messages of faults.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "database/app_database.h"
#include "database_test_support.h"

using namespace Qt::StringLiterals;

namespace {

// What the database told about the file, in order.
struct FileEventLog {
    explicit FileEventLog(AppDatabase& db) {
        QObject::connect(&db, &AppDatabase::changedElsewhere, &db,
                         [this] { events.append(u"changed"_s); });
        QObject::connect(&db, &AppDatabase::fileReopened, &db,
                         [this] { events.append(u"reopened"_s); });
        QObject::connect(&db, &AppDatabase::fileLost, &db, [this] { events.append(u"lost"_s); });
    }
    QStringList events;
};

qint64 monthCount(SQLite::Database& c) {
    return c.execAndGet(R"(SELECT COUNT(*) FROM "month_plans";)").getInt64();
}

class OutsideChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _db = std::make_unique<AppDatabase>(path());
        insertPlan(*_db, 2026, 1);
        _db->watch<qint64>(&_owner, {u"month_plans"_s}, &monthCount, [this](const qint64& count) {
            delivered.append(count);
            deliveredIn.append(_db->fileGeneration());
        });
        ASSERT_TRUE(spinUntil([&] { return delivered == QList<qint64>{1}; }));
    }

    QString path() const { return _dir.filePath(u"tally_nest.sqlite"_s); }
    QString inDir(const QString& name) const { return _dir.filePath(name); }
    AppDatabase& db() { return *_db; }

    // Keeps the file's inode reachable under another name, to look at it after it left the path.
    QString keepInode() {
        const QString link = inDir(u"old-inode.sqlite"_s);
        EXPECT_EQ(
            ::link(QFile::encodeName(path()).constData(), QFile::encodeName(link).constData()), 0);
        return link;
    }

    // Within the two seconds a change from elsewhere may take to show, with no job to help.
    static constexpr int withinTwoSecondsMs = 2000;

    QTemporaryDir _dir;
    std::unique_ptr<AppDatabase> _db;
    QObject _owner;
    QList<qint64> delivered;
    QList<quint64> deliveredIn;  // the generation announced when each delivery arrived
};

TEST_F(OutsideChangesTest, ACommitOfAnotherConnectionReachesTheWatchesWithinTwoSecondsUnasked) {
    FileEventLog log(db());
    {
        FileInspector other(path());
        other.exec(uR"(INSERT INTO "month_plans" ("year", "month") VALUES (2026, 2);)"_s);
    }
    EXPECT_TRUE(spinUntil([&] { return delivered.size() == 2; }, withinTwoSecondsMs));
    EXPECT_EQ(delivered.last(), 2);
    EXPECT_EQ(log.events, QStringList{u"changed"_s});

    // Asked at once, e.g. when the window comes to the front: no waiting for the next look.
    {
        FileInspector other(path());
        other.exec(uR"(INSERT INTO "month_plans" ("year", "month") VALUES (2026, 3);)"_s);
    }
    db().checkForOutsideChanges();
    EXPECT_TRUE(spinUntil([&] { return delivered.size() == 3; }, 500));
    EXPECT_EQ(delivered.last(), 3);

    // The program's own writes are no change from elsewhere.
    insertPlan(db(), 2026, 4);
    ASSERT_TRUE(spinUntil([&] { return delivered.size() == 4; }));
    spinUntil([] { return false; }, 1500);
    EXPECT_EQ(log.events, (QStringList{u"changed"_s, u"changed"_s}));
}

TEST_F(OutsideChangesTest, AFileRenamedOverThePathIsOpenedAndTheOldOneGetsNoWrite) {
    FileEventLog log(db());
    // A sync tool writes the new state beside the file and renames it over the path.
    const QString incoming = inDir(u"incoming.sqlite"_s);
    ASSERT_TRUE(QFile::copy(path(), incoming));
    {
        FileInspector other(incoming);
        other.exec(uR"(INSERT INTO "month_plans" ("year", "month") VALUES (2026, 7);)"_s);
        other.exec(uR"(INSERT INTO "month_plans" ("year", "month") VALUES (2026, 8);)"_s);
    }
    const QString oldInode = keepInode();
    const QByteArray oldBytes = fileBytes(oldInode);
    ASSERT_EQ(
        ::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path()).constData()),
        0);

    EXPECT_TRUE(spinUntil([&] { return log.events.contains(u"reopened"_s); }, withinTwoSecondsMs));
    // Every watch starts anew on the new file, which is announced first: a write made from what
    // the watch brings is made for the new file.
    ASSERT_TRUE(spinUntil([&] { return !delivered.isEmpty() && delivered.last() == 3; }));
    EXPECT_EQ(deliveredIn.last(), 2u);

    insertPlan(db(), 2026, 9);
    EXPECT_EQ(FileInspector(path()).count(u"month_plans"_s), 4);
    EXPECT_EQ(fileBytes(oldInode), oldBytes);
}

// A job carries the file it was made for: the ids and values of a write made from what one file
// showed never land in another file put at the path before the write ran.
TEST_F(OutsideChangesTest, AWriteQueuedBeforeARenameOverThePathFailsAndTheNewFileIsUnchanged) {
    FileEventLog log(db());
    WriteFailureLog failures(db());
    const QString incoming = inDir(u"incoming.sqlite"_s);
    ASSERT_TRUE(QFile::copy(path(), incoming));
    FileInspector(incoming).exec(
        uR"(INSERT INTO "month_plans" ("year", "month") VALUES (2026, 7);)"_s);
    const QByteArray incomingBytes = fileBytes(incoming);

    // The worker is held by a job of its own, so that the write waits in the queue while the
    // file is swapped.
    std::atomic<bool> release = false;
    std::atomic<bool> holding = false;
    const auto hold = db().run([&](SQLite::Database&) {
        holding = true;
        while (!release) {
            QThread::msleep(5);
        }
    });
    ASSERT_TRUE(spinUntil([&] { return holding.load(); }));
    const auto remove = db().transaction(
        [](SQLite::Database& c) { c.exec(R"(DELETE FROM "month_plans" WHERE "id" = 1;)"); });
    ASSERT_EQ(
        ::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path()).constData()),
        0);
    release = true;
    await(hold);

    const auto error = failureAs<FileReplacedError>(remove);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(failureCause(*error), FailureCause::replaced);
    EXPECT_EQ(fileBytes(path()), incomingBytes);
    ASSERT_TRUE(spinUntil([&] { return log.events.contains(u"reopened"_s); }));
    ASSERT_TRUE(spinUntil([&] { return !failures.reports.isEmpty(); }));
    EXPECT_EQ(
        failures.reports.first(),
        std::make_pair(FailureCause::replaced, u"The budget file was replaced; shown again"_s));
    // Made once the new file is announced, the same write goes to it.
    await(db().transaction(
        [](SQLite::Database& c) { c.exec(R"(DELETE FROM "month_plans" WHERE "id" = 1;)"); }));
    EXPECT_EQ(FileInspector(path()).count(u"month_plans"_s), 1);
    EXPECT_EQ(failures.reports.size(), 1);
}

// A rename over the path while a write's transaction runs: the commit lands in the file that
// was replaced. The program says so, with the change, and can make it again in the new file.
TEST_F(OutsideChangesTest, AWriteThatRacedARenameIsToldWithItsChangeAndCanBeMadeAgain) {
    FileEventLog log(db());
    QList<RecordedChange> missed;
    QObject::connect(&db(), &AppDatabase::changeMissedFile, &db(),
                     [&](const RecordedChange& change) { missed.append(change); });
    const QString incoming = inDir(u"incoming.sqlite"_s);
    ASSERT_TRUE(QFile::copy(path(), incoming));
    const QString oldInode = keepInode();

    ASSERT_NO_FATAL_FAILURE(writeBufferRacingARename(db(), 1, incoming, path()));

    ASSERT_TRUE(spinUntil([&] { return missed.size() == 1; }));
    const QList<RowChange> rows = missed.first().rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().after.value(u"bufferAmountCents"_s), SqlValue(qint64{17500}));
    const auto buffer = [](const QString& file) {
        return FileInspector(file, SQLite::OPEN_READONLY)
            .integer(u"SELECT buffer_amount_cents FROM month_plans WHERE id = 1;"_s);
    };
    EXPECT_EQ(buffer(oldInode), 17500);
    EXPECT_NE(buffer(path()), 17500);

    ASSERT_TRUE(spinUntil([&] { return log.events.contains(u"reopened"_s); }, withinTwoSecondsMs));
    await(db().makeAgain(missed.first()));
    EXPECT_EQ(buffer(path()), 17500);
}

TEST_F(OutsideChangesTest, ADeletedFileFailsEveryJobWritesNothingAndOpensOnceBack) {
    FileEventLog log(db());
    const QString oldInode = keepInode();
    const QByteArray oldBytes = fileBytes(oldInode);
    ASSERT_TRUE(QFile::remove(path()));

    EXPECT_TRUE(spinUntil([&] { return log.events.contains(u"lost"_s); }, withinTwoSecondsMs));
    WriteFailureLog failures(db());
    const auto write = db().transaction([](SQLite::Database& c) {
        c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES (2026, 5);)");
    });
    const auto error = failureAs<DatabaseError>(write);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(failureCause(*error), FailureCause::moved);
    EXPECT_EQ(failureCause(*failureAs<DatabaseError>(db().run(&monthCount))), FailureCause::moved);
    // No new empty file at the path, and the old one as it was.
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_EQ(fileBytes(oldInode), oldBytes);

    // Put back, it is opened again while nothing is asked of it, and announced as a new file.
    ASSERT_EQ(
        ::rename(QFile::encodeName(oldInode).constData(), QFile::encodeName(path()).constData()),
        0);
    EXPECT_TRUE(spinUntil([&] { return log.events.contains(u"reopened"_s); }, withinTwoSecondsMs));
    EXPECT_EQ(await(db().run(&monthCount)), 1);
}

// A sync tool leaves an empty file at the path (or truncates it): never taken for a new budget.
TEST_F(OutsideChangesTest, AnEmptyFileAtThePathIsRefusedAsNotABudgetFile) {
    FileEventLog log(db());
    const QString oldInode = keepInode();
    const QString empty = inDir(u"empty.sqlite"_s);
    ASSERT_TRUE(writeFileBytes(empty, {}));
    ASSERT_EQ(::rename(QFile::encodeName(empty).constData(), QFile::encodeName(path()).constData()),
              0);
    const auto write = db().transaction([](SQLite::Database& c) {
        c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES (2026, 5);)");
    });
    const auto error = failureAs<DatabaseError>(write);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(QString::fromUtf8(error->what()).startsWith(u"This is not a budget file"_s))
        << error->what();
    EXPECT_EQ(QFileInfo(path()).size(), 0);
    EXPECT_EQ(FileInspector(oldInode, SQLite::OPEN_READONLY).count(u"month_plans"_s), 1);
}

// Another program moves the file away and back, again and again, while the program edits: the
// program never makes a file at the path while it is away.
TEST_F(OutsideChangesTest, AFileMovedAwayAndBackIsNeverMadeAgainWhileAway) {
    const QString away = inDir(u"away.sqlite"_s);
    struct stat original {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &original), 0);
    std::atomic<int> madeWhileAway = 0;
    std::atomic<bool> moving = true;
    {
        std::jthread mover([&] {
            const QByteArray from = QFile::encodeName(path());
            const QByteArray to = QFile::encodeName(away);
            for (int i = 0; i < 6000; ++i) {
                if (::rename(from.constData(), to.constData()) != 0) {
                    continue;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(50 + i % 7 * 20));
                if (::access(from.constData(), F_OK) == 0) {
                    ++madeWhileAway;
                }
                ::rename(to.constData(), from.constData());
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            moving = false;
        });
        for (int year = 3000; moving; ++year) {
            failureOf(db().transaction([year](SQLite::Database& c) {
                c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES ()" +
                       std::to_string(year) + ", 1);");
            }));
        }
    }
    EXPECT_EQ(madeWhileAway, 0);
    struct stat now {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &now), 0);
    EXPECT_EQ(now.st_ino, original.st_ino);
    EXPECT_EQ(FileInspector(path(), SQLite::OPEN_READONLY).rows(u"PRAGMA integrity_check;"_s),
              QStringList{u"ok"_s});
}

// The failures other programs cause, in the words the program uses for them.
TEST(FileFaults, EachFaultIsToldByItsRealCause) {
    struct Case {
        const char* name;
        DatabaseError error;
        FailureCause cause;
    };
    const Case cases[] = {
        {"file moved under the connection",
         DatabaseError("attempt to write a readonly database", SQLITE_READONLY,
                       SQLITE_READONLY_DBMOVED),
         FailureCause::moved},
        {"file gone from its path", FileMovedError(), FailureCause::moved},
        {"read-only file", DatabaseError("readonly", SQLITE_READONLY, SQLITE_READONLY),
         FailureCause::readOnly},
        {"immutable file", DatabaseError("disk I/O error", SQLITE_IOERR, SQLITE_IOERR_WRITE, EPERM),
         FailureCause::writeDenied},
        {"read-only file system",
         DatabaseError("disk I/O error", SQLITE_IOERR, SQLITE_IOERR_WRITE, EROFS),
         FailureCause::writeDenied},
        {"a real fault of the disk",
         DatabaseError("disk I/O error", SQLITE_IOERR, SQLITE_IOERR_WRITE, EIO),
         FailureCause::other},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(failureCause(testCase.error), testCase.cause);
    }
}

// chattr +i on the open file: the kernel refuses the write, which SQLite reports as an I/O error.
TEST_F(OutsideChangesTest, AnImmutableFileIsReportedAsNotWritable) {
    const auto chattr = [&](const char* flag) {
        return QProcess::execute(u"chattr"_s, {QString::fromLatin1(flag), path()}) == 0;
    };
    if (!chattr("+i")) {
        GTEST_SKIP() << "chattr +i needs the right to make files immutable";
    }
    WriteFailureLog failures(db());
    const auto write = db().transaction([](SQLite::Database& c) {
        c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES (2026, 5);)");
    });
    const auto error = failureAs<DatabaseError>(write);
    ASSERT_TRUE(chattr("-i"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(failureCause(*error), FailureCause::writeDenied) << error->what();
    ASSERT_TRUE(spinUntil([&] { return !failures.reports.isEmpty(); }));
    EXPECT_EQ(failures.reports.first().first, FailureCause::writeDenied);
    // Writable again, the next write goes through.
    insertPlan(db(), 2026, 6);
    EXPECT_EQ(await(db().run(&monthCount)), 2);
}

}  // namespace
