// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/app_database.h"

#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <csignal>
#include <numeric>
#include <set>
#include <thread>

#include "database/schema.h"
#include "database_test_support.h"

using namespace Qt::StringLiterals;

namespace {

// The tables of a new file as SQLite keeps them in sqlite_master, in creation order.
struct ExpectedTable {
    QString name;
    QString sql;
};

// Order and text both count: the first-start test compares the names in creation order and each
// statement character by character, so a changed default, a moved column or another spacing fails
// it.
const QList<ExpectedTable> expectedTables = {
    {u"month_plans"_s,
     uR"(CREATE TABLE "month_plans" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "year" INTEGER NOT NULL, "month" INTEGER NOT NULL, "opening_balance_cents" INTEGER NOT NULL DEFAULT 0, "buffer_amount_cents" INTEGER NOT NULL DEFAULT 30000, "eating_out_budget_cents" INTEGER NOT NULL DEFAULT 0, "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "cloned_from_id" INTEGER NULL, UNIQUE ("year", "month")))"_s},
    {u"paycheck_definitions"_s,
     uR"(CREATE TABLE "paycheck_definitions" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "month_plan_id" INTEGER NOT NULL, "sequence" INTEGER NOT NULL, "date" INTEGER NOT NULL, "amount_cents" INTEGER NOT NULL, "sort_order" INTEGER NOT NULL))"_s},
    {u"pay_period_items"_s,
     uR"(CREATE TABLE "pay_period_items" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "paycheck_id" INTEGER NOT NULL, "description" TEXT NOT NULL, "comment" TEXT NULL, "amount_cents" INTEGER NOT NULL, "date" INTEGER NOT NULL, "is_paid" INTEGER NOT NULL DEFAULT 0 CHECK ("is_paid" IN (0, 1)), "sort_order" INTEGER NOT NULL))"_s},
    {u"bill_definitions"_s,
     uR"(CREATE TABLE "bill_definitions" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "month_plan_id" INTEGER NOT NULL, "name" TEXT NOT NULL, "subtitle" TEXT NULL, "due_day" INTEGER NOT NULL, "default_amount_cents" INTEGER NOT NULL, "amount_override_cents" INTEGER NULL, "priority" INTEGER NOT NULL DEFAULT 0, "is_auto_pay" INTEGER NOT NULL DEFAULT 0 CHECK ("is_auto_pay" IN (0, 1)), "is_freeform" INTEGER NOT NULL DEFAULT 0 CHECK ("is_freeform" IN (0, 1)), "outstanding_balance_cents" INTEGER NULL, "is_paid" INTEGER NOT NULL DEFAULT 0 CHECK ("is_paid" IN (0, 1)), "name_override" TEXT NULL, "subtitle_override" TEXT NULL, "due_day_override" INTEGER NULL, "is_outside" INTEGER NOT NULL DEFAULT 0 CHECK ("is_outside" IN (0, 1)), "balance_type" INTEGER NULL, "payment_mode" INTEGER NOT NULL DEFAULT 0, "sort_order" INTEGER NOT NULL, "interest_rate_basis_points" INTEGER NULL))"_s},
    {u"payment_rules"_s,
     uR"(CREATE TABLE "payment_rules" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "month_plan_id" INTEGER NOT NULL, "bill_definition_id" INTEGER NOT NULL, "math_source" INTEGER NOT NULL, "rule_type" INTEGER NOT NULL, "minimum_amount_cents" INTEGER NULL, "multiplier" REAL NULL, "addition_cents" INTEGER NULL, "sort_order" INTEGER NOT NULL))"_s},
    {u"payouts"_s,
     uR"(CREATE TABLE "payouts" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "month_plan_id" INTEGER NOT NULL, "position" INTEGER NOT NULL, "description" TEXT NOT NULL, "comment" TEXT NULL, "amount_cents" INTEGER NOT NULL, "date" INTEGER NOT NULL, "is_paid" INTEGER NOT NULL DEFAULT 0 CHECK ("is_paid" IN (0, 1)), "sort_order" INTEGER NOT NULL))"_s},
    {u"misc_items"_s,
     uR"(CREATE TABLE "misc_items" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "month_plan_id" INTEGER NOT NULL, "description" TEXT NOT NULL, "comment" TEXT NULL, "amount_cents" INTEGER NOT NULL, "date" INTEGER NULL, "is_recurring" INTEGER NOT NULL DEFAULT 0 CHECK ("is_recurring" IN (0, 1)), "is_enabled" INTEGER NOT NULL DEFAULT 1 CHECK ("is_enabled" IN (0, 1)), "sort_order" INTEGER NOT NULL))"_s},
    {u"app_settings"_s,
     uR"(CREATE TABLE "app_settings" ("id" INTEGER NOT NULL DEFAULT 1, "default_buffer_cents" INTEGER NOT NULL DEFAULT 30000, "default_paycheck_count" INTEGER NOT NULL DEFAULT 1, PRIMARY KEY ("id")))"_s},
};

// Restores an environment variable and the application name when a test ends.
class DefaultLocationScope {
public:
    // The initialiser list saves the old state before the body replaces it. The organisation is
    // cleared because Qt puts a non-empty one into the data path as a folder of its own, between
    // the data home and the application name.
    explicit DefaultLocationScope(const QString& dataHome)
        : _hadDataHome(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
          _oldDataHome(qgetenv("XDG_DATA_HOME")),
          _oldName(QCoreApplication::applicationName()),
          _oldOrganisation(QCoreApplication::organizationName()) {
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        QCoreApplication::setApplicationName(u"tally-nest"_s);
        QCoreApplication::setOrganizationName(QString());
    }
    ~DefaultLocationScope() {
        // qgetenv() gives an empty array both for an unset variable and for an empty one, so the
        // flag decides whether to restore the value or to remove the variable.
        if (_hadDataHome) {
            qputenv("XDG_DATA_HOME", _oldDataHome);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
        QCoreApplication::setApplicationName(_oldName);
        QCoreApplication::setOrganizationName(_oldOrganisation);
    }

private:
    bool _hadDataHome;
    QByteArray _oldDataHome;
    QString _oldName;
    QString _oldOrganisation;
};

// Leaves out the columns that have a default or may be NULL, so is_recurring becomes 0 and
// is_enabled 1. The schema has no foreign keys, so monthPlanId may name a month that does not
// exist. Returns the new row's id.
qint64 insertMiscItem(SQLite::Database& db, qint64 monthPlanId, const char* description) {
    SQLite::Statement insert(db, R"(INSERT INTO "misc_items" ("month_plan_id", "description", )"
                                 R"("amount_cents", "sort_order") VALUES (?, ?, 0, 0);)");
    insert.bind(1, static_cast<std::int64_t>(monthPlanId));
    insert.bind(2, description);
    insert.exec();
    return db.getLastInsertRowid();
}

// Ids only grow with AUTOINCREMENT, so ordering by id lists the rows in the order they were
// inserted.
QStringList miscDescriptions(SQLite::Database& db) {
    SQLite::Statement query(db, R"(SELECT "description" FROM "misc_items" ORDER BY "id";)");
    QStringList result;
    while (query.executeStep()) {
        result.append(QString::fromStdString(query.getColumn(0).getString()));
    }
    return result;
}

// Each test gets a fresh fixture and so an empty folder of its own; path() names a file that does
// not exist until a database runs its first job on it.
class AppDatabaseTest : public ::testing::Test {
protected:
    QString path() const { return _dir.filePath(u"tally_nest.sqlite"_s); }

    QTemporaryDir _dir;
};

TEST_F(AppDatabaseTest, FirstStartCreatesTheEightTablesTheSettingsRowAndVersion6) {
    const QString filePath = _dir.filePath(u"missing/folder/tally_nest.sqlite"_s);
    {
        AppDatabase db(filePath);
        // Nothing is touched before the first job.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(filePath).absolutePath()));
        EXPECT_EQ(await(db.run([](SQLite::Database&) { return 7; })), 7);
    }
    ASSERT_TRUE(QFileInfo::exists(filePath));

    FileInspector file(filePath, SQLite::OPEN_READONLY);
    // Reading in rowid order gives creation order. The name filter drops sqlite_sequence, which
    // SQLite adds by itself for AUTOINCREMENT columns.
    const QStringList tables = file.rows(
        u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY rowid;"_s);
    QStringList expectedNames;
    for (const auto& table : expectedTables) {
        expectedNames.append(table.name);
    }
    EXPECT_EQ(tables, expectedNames);
    for (const auto& table : expectedTables) {
        SCOPED_TRACE(table.name.toStdString());
        EXPECT_EQ(file.rows(u"SELECT sql FROM sqlite_master WHERE name = '%1';"_s.arg(table.name)),
                  QStringList{table.sql});
    }
    // No views or triggers; the only indexes beside SQLite's own are those for finding a
    // month's rows.
    EXPECT_EQ(file.rows(u"SELECT name FROM sqlite_master WHERE type IN ('view', 'trigger');"_s),
              QStringList{});
    EXPECT_EQ(file.indexes(), lookupIndexes);
    EXPECT_EQ(file.userVersion(), 6);
    // The columns are joined by bars: id 1, a buffer of 30000 cents and one paycheck, the defaults
    // of app_settings.
    EXPECT_EQ(file.rows(u"SELECT * FROM app_settings;"_s), QStringList{u"1|30000|1"_s});
    EXPECT_EQ(file.count(u"month_plans"_s), 0);
}

TEST_F(AppDatabaseTest, DefaultFileLiesInTheApplicationDataFolder) {
    // Must stand before the database, which takes its default path from this environment; being
    // declared first, it also restores the old values only after the database is gone.
    DefaultLocationScope scope(_dir.path());
    const QString expected = _dir.path() + u"/tally-nest/tally_nest.sqlite"_s;
    AppDatabase db;
    EXPECT_EQ(db.filePath(), expected);
    EXPECT_FALSE(QFileInfo::exists(expected));
    await(db.run([](SQLite::Database&) {}));
    EXPECT_TRUE(QFileInfo::exists(expected));
}

TEST_F(AppDatabaseTest, JobsRunOneAtATimeInArrivalOrderOnOneWorkerThread) {
    AppDatabase db(path());
    std::mutex mutex;
    std::vector<int> order;
    std::set<std::thread::id> threads;
    // Counts the jobs inside their body. fetch_add() returns the value before adding, so anything
    // but 0 means that another job had not left yet.
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    QList<QFuture<void>> futures;
    for (int i = 0; i < 60; ++i) {
        // i is copied because the job may run after the loop has moved on; the other captures are
        // references to locals that live until the futures have been awaited.
        auto job = [&, i](SQLite::Database&) {
            if (running.fetch_add(1) != 0) {
                overlapped = true;
            }
            {
                std::lock_guard lock(mutex);
                order.push_back(i);
                threads.insert(std::this_thread::get_id());
            }
            running.fetch_sub(1);
        };
        // Even numbers go in as plain jobs and odd ones as transactions, which shows that both
        // kinds share one queue.
        futures.append(i % 2 == 0 ? db.run(job) : db.transaction(job));
    }
    for (const auto& future : futures) {
        await(future);
    }
    std::vector<int> expected(60);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST_F(AppDatabaseTest, FailingJobFailsOnlyItsOwnFuture) {
    AppDatabase db(path());
    // All three jobs are queued before any result is looked at, so the last one runs on a
    // connection that has already seen two failures.
    auto thrown = db.run([](SQLite::Database&) -> int { throw std::logic_error("refused"); });
    auto badSql = db.run([](SQLite::Database& c) { c.exec("SELECT * FROM no_such_table;"); });
    auto after =
        db.run([](SQLite::Database& c) { return c.execAndGet("SELECT 41 + 1;").getInt(); });

    const auto logicError = failureAs<std::logic_error>(thrown);
    ASSERT_TRUE(logicError.has_value());
    EXPECT_STREQ(logicError->what(), "refused");

    // SQLite's own errors arrive as DatabaseError with SQLite's message and code.
    const auto sqlError = failureAs<DatabaseError>(badSql);
    ASSERT_TRUE(sqlError.has_value());
    // SQLITE_ERROR is SQLite's general code, so the message is needed as well to tell a missing
    // table from other faulty SQL.
    EXPECT_EQ(sqlError->code(), SQLITE_ERROR);
    EXPECT_NE(std::string(sqlError->what()).find("no such table"), std::string::npos);

    EXPECT_EQ(await(after), 42);
}

TEST_F(AppDatabaseTest, ConstraintFailureFailsOnlyThatStatement) {
    AppDatabase db(path());
    await(db.run([](SQLite::Database& c) {
        c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES (2025, 3);)");
        insertMiscItem(c, 1, "kept");
    }));

    struct Case {
        const char* name;
        const char* sql;
        // The primary code sits in the low byte: SQLITE_CONSTRAINT_UNIQUE is 2067, that is 8 * 256
        // + 19, and 19 is SQLITE_CONSTRAINT. So code() is the same for all cases, while this value
        // names the kind of constraint.
        int extendedCode;
    };
    const Case cases[] = {
        {"second plan for the same month",
         R"(INSERT INTO "month_plans" ("year", "month") VALUES (2025, 3);)",
         SQLITE_CONSTRAINT_UNIQUE},
        {"boolean 2 on insert",
         R"(INSERT INTO "misc_items" ("month_plan_id", "description", "amount_cents", "sort_order", "is_enabled") VALUES (1, 'x', 0, 0, 2);)",
         SQLITE_CONSTRAINT_CHECK},
        {"boolean 2 on update", R"(UPDATE "misc_items" SET "is_recurring" = 2;)",
         SQLITE_CONSTRAINT_CHECK},
        {"NULL in a required column",
         R"(INSERT INTO "month_plans" ("year", "month") VALUES (NULL, 4);)",
         SQLITE_CONSTRAINT_NOTNULL},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string sql = testCase.sql;
        const auto error = failureAs<DatabaseError>(db.run([sql](SQLite::Database& c) {
            // run() opens no transaction, so this statement commits on its own before the next one
            // fails.
            c.exec(R"(UPDATE "misc_items" SET "description" = 'changed before';)");
            c.exec(sql);
        }));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), SQLITE_CONSTRAINT);
        EXPECT_EQ(error->extendedCode(), testCase.extendedCode);
        // The statement before the failing one stays; nothing of the failing one is written.
        EXPECT_EQ(await(db.run([](SQLite::Database& c) { return miscDescriptions(c); })),
                  QStringList{u"changed before"_s});
        // Puts the text back so that the next case can see its own first statement take effect,
        // and the final check finds the original.
        await(db.run([](SQLite::Database& c) {
            c.exec(R"(UPDATE "misc_items" SET "description" = 'kept';)");
        }));
    }
    FileInspector file(path(), SQLite::OPEN_READONLY);
    EXPECT_EQ(file.rows(u"SELECT year, month FROM month_plans;"_s), QStringList{u"2025|3"_s});
    // 0 and 1 are the column defaults: the refused update to 2 left is_recurring alone, and the
    // refused insert added no row.
    EXPECT_EQ(file.rows(u"SELECT description, is_recurring, is_enabled FROM misc_items;"_s),
              QStringList{u"kept|0|1"_s});
}

TEST_F(AppDatabaseTest, TransactionRollsBackOnAnyFailure) {
    AppDatabase db(path());
    struct Case {
        const char* name;
        std::function<void(SQLite::Database&)> failAfterInsert;
    };
    const Case cases[] = {
        {"exception of the job", [](SQLite::Database&) { throw std::runtime_error("stop"); }},
        {"failing statement",
         [](SQLite::Database& c) { c.exec(R"(INSERT INTO "nope" VALUES (1);)"); }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto future = db.transaction([&](SQLite::Database& c) {
            insertMiscItem(c, 1, "rolled back");
            testCase.failAfterInsert(c);
        });
        EXPECT_TRUE(failureOf(future) != nullptr);
    }
    const auto committed = db.transaction([](SQLite::Database& c) {
        insertMiscItem(c, 1, "first");
        insertMiscItem(c, 1, "second");
        // The job reads its own uncommitted rows here; the separate connection below can see them
        // only if the commit took place.
        return miscDescriptions(c);
    });
    EXPECT_EQ(await(committed), (QStringList{u"first"_s, u"second"_s}));
    FileInspector file(path(), SQLite::OPEN_READONLY);
    EXPECT_EQ(miscDescriptions(file.db()), (QStringList{u"first"_s, u"second"_s}));
}

TEST_F(AppDatabaseTest, DestructionRunsTheQueuedJobsFirst) {
    QList<QFuture<qint64>> futures;
    {
        AppDatabase db(path());
        for (int i = 0; i < 20; ++i) {
            futures.append(db.run([](SQLite::Database& c) { return insertMiscItem(c, 1, "q"); }));
        }
    }
    for (const auto& future : futures) {
        EXPECT_TRUE(future.isFinished());
    }
    // Ids start at 1 in the new table, so the last of 20 inserts returns 20 only if all earlier
    // ones ran before it.
    EXPECT_EQ(futures.last().result(), 20);
    FileInspector file(path(), SQLite::OPEN_READONLY);
    EXPECT_EQ(file.count(u"misc_items"_s), 20);
}

// Files that are not SQLite databases, or damaged ones: every job fails with SQLite's error and
// the file keeps every byte.
TEST_F(AppDatabaseTest, UnreadableFileFailsAndIsLeftByteForByte) {
    // A valid file with a few rows to damage.
    const QString validPath = _dir.filePath(u"valid.sqlite"_s);
    {
        AppDatabase db(validPath);
        // The 57-character text alone takes 11400 bytes for 200 rows, about three pages of 4096
        // bytes, and one transaction spares 200 separate commits.
        await(db.transaction([](SQLite::Database& c) {
            c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES (2025, 3);)");
            for (int i = 0; i < 200; ++i) {
                insertMiscItem(c, 1, "a description long enough to need a few pages of the file");
            }
        }));
    }
    const QByteArray valid = fileBytes(validPath);
    // The damage below needs this size: overwriting the last three pages must not reach page 1,
    // and cutting to 4608 bytes must really lose data.
    ASSERT_GT(valid.size(), 4 * 4096);

    QByteArray text;
    while (text.size() < 8192) {
        text += "These are the minutes of the meeting, not a database.\n";
    }
    QByteArray garbledSchema = valid;
    // Page 1 holds the 100-byte header and then the schema table's b-tree page.
    for (int i = 100; i < 4096; ++i) {
        // Starting at byte 100 leaves the header valid, so SQLite accepts the file as a database
        // and stumbles over the schema instead.
        garbledSchema[i] = static_cast<char>(0xA5);
    }
    QByteArray garbledData = valid;
    // The misc items were written last, so they fill the end of the file.
    for (qsizetype i = valid.size() - 3 * 4096; i < valid.size(); ++i) {
        garbledData[i] = static_cast<char>(0x5A);
    }

    struct Case {
        const char* name;
        QByteArray bytes;
        bool unreadableSchema;  // then even a write to an intact table cannot happen
    };
    // The two unreadable schemas cover a file that is no database and one whose table list is
    // destroyed. In the last two, page 1 is whole; the cut file keeps that page and only 512 bytes
    // of the second.
    const Case cases[] = {
        {"text file", text, true},
        {"garbled schema page", garbledSchema, true},
        {"garbled data pages", garbledData, false},
        {"header of a database, body cut off", valid.left(4096 + 512), false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString damaged = _dir.filePath(QString::fromUtf8(testCase.name) + u".sqlite"_s);
        ASSERT_TRUE(writeFileBytes(damaged, testCase.bytes));
        {
            AppDatabase db(damaged);
            // Selecting whole rows makes SQLite walk the table's own pages; a mere count could be
            // answered from an index and miss the damage.
            auto readAll = [](SQLite::Database& c) {
                SQLite::Statement query(c, R"(SELECT * FROM "misc_items";)");
                qint64 rows = 0;
                while (query.executeStep()) {
                    ++rows;
                }
                return rows;
            };
            for (int attempt = 0; attempt < 2; ++attempt) {
                const auto error = failureAs<DatabaseError>(db.run(readAll));
                ASSERT_TRUE(error.has_value());
                EXPECT_TRUE(error->code() == SQLITE_NOTADB || error->code() == SQLITE_CORRUPT)
                    << error->code() << " " << error->what();
            }
            // The other files are not written to, because a write to an undamaged table might
            // succeed and change the bytes compared below.
            if (testCase.unreadableSchema) {
                EXPECT_TRUE(failureOf(db.run([](SQLite::Database& c) {
                                c.exec(R"(INSERT INTO "month_plans" ("year", "month") )"
                                       R"(VALUES (2030, 1);)");
                            })) != nullptr);
            }
        }
        EXPECT_TRUE(fileBytes(damaged) == testCase.bytes);
        // SQLite names its rollback journal after the file; one left behind could be played back
        // at a later opening and alter the damaged file.
        EXPECT_FALSE(QFileInfo::exists(damaged + u"-journal"_s));
    }
}

TEST_F(AppDatabaseTest, UnusableFolderFailsEveryJobAndIsRemembered) {
    // A regular file where a parent folder should be makes creating the folder fail for every
    // user, even one whom permissions do not stop.
    const QString blocker = _dir.filePath(u"blocker"_s);
    ASSERT_TRUE(writeFileBytes(blocker, "a file where a folder should be"));
    struct Case {
        const char* name;
        QString filePath;
        const char* message;
    };
    const Case cases[] = {
        {"folder cannot be created", blocker + u"/tally-nest/tally_nest.sqlite"_s,
         "cannot create the database folder"},
        {"the file's place is taken by a folder", _dir.path(), "unable to open database file"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        AppDatabase db(testCase.filePath);
        int deliveries = 0;
        QObject owner;
        // This watch must stay silent: its query cannot run, so the count is still 0 after the
        // events are processed.
        db.watch<int>(
            &owner, {u"month_plans"_s}, [](SQLite::Database&) { return 1; },
            [&](const int&) { ++deliveries; });
        for (int attempt = 0; attempt < 3; ++attempt) {
            const auto error = failureAs<DatabaseError>(db.run([](SQLite::Database&) {}));
            ASSERT_TRUE(error.has_value());
            EXPECT_NE(std::string(error->what()).find(testCase.message), std::string::npos)
                << error->what();
            // Both cases share one code, although the first already fails at the folder and only
            // the second at SQLite's own opening.
            EXPECT_EQ(error->code(), SQLITE_CANTOPEN);
            // The failed opening is kept even when the obstacle goes away.
            QFile::remove(blocker);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(deliveries, 0);
    }
}

// Holds a lock on the file through a connection of the test's own, as another program would.
class LockHolder {
public:
    // begin decides how strong the lock is: BEGIN EXCLUSIVE takes it at once, while a plain BEGIN
    // takes none until the first statement reads or writes.
    LockHolder(const QString& path, const char* begin) : _file(path) {
        _file.exec(QString::fromLatin1(begin));
    }
    ~LockHolder() {
        // The thread uses this object, so it has to end before the members go; after that,
        // release() finds the work done or does it itself.
        if (_releaser.joinable()) {
            _releaser.join();
        }
        release();
    }
    void release() {
        // exchange() lets only the first caller commit, whether that is the timer thread, the test
        // or the destructor. A second COMMIT would fail for want of an open transaction.
        if (!_released.exchange(true)) {
            _file.exec(u"COMMIT;"_s);
        }
    }
    // Needs a thread of its own because the test is waiting for the blocked job meanwhile. Call it
    // at most once: assigning to a std::thread that is still joinable ends the program.
    void releaseAfter(std::chrono::milliseconds delay) {
        _releaser = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            release();
        });
    }
    FileInspector& file() { return _file; }

private:
    FileInspector _file;
    std::atomic<bool> _released = false;
    std::thread _releaser;
};

TEST_F(AppDatabaseTest, ALockHeldForASecondIsWaitedFor) {
    {
        AppDatabase db(path());
        insertPlan(db, 2025, 3);
    }
    // In the first pass the lock is met while the file is being opened, in the second by the
    // insert on a connection that is already open.
    for (const bool alreadyOpen : {false, true}) {
        SCOPED_TRACE(alreadyOpen ? "write on an open file" : "opening");
        AppDatabase db(path());
        WriteFailureLog failures(db);
        if (alreadyOpen) {
            await(db.run([](SQLite::Database&) {}));
        }
        LockHolder other(path(), "BEGIN EXCLUSIVE;");
        // One second must be shorter than the default waiting time of the database, or the job
        // would end with a busy error.
        other.releaseAfter(std::chrono::seconds(1));
        const qint64 id =
            await(db.run([](SQLite::Database& c) { return insertMiscItem(c, 1, "x"); }));
        EXPECT_GT(id, 0);
        // An empty job and then the event loop give a report time to arrive; without them the
        // empty list would prove nothing.
        await(db.run([](SQLite::Database&) {}));
        QCoreApplication::processEvents();
        EXPECT_TRUE(failures.reports.isEmpty());
    }
    FileInspector file(path(), SQLite::OPEN_READONLY);
    EXPECT_EQ(file.count(u"misc_items"_s), 2);
}

TEST_F(AppDatabaseTest, AnOpeningThatFailsOnALockIsTriedAgainByTheNextJob) {
    {
        AppDatabase db(path());
        insertPlan(db, 2025, 3);
    }
    // The short waiting time lets the opening fail after 100 ms, as the lock is held until the
    // test releases it.
    AppDatabase db(path(), std::chrono::milliseconds(100));
    LockHolder other(path(), "BEGIN EXCLUSIVE;");
    QObject owner;
    QList<qint64> delivered;
    // Registered while the file is locked, so its first query cannot run yet; it has to be kept
    // for a later opening.
    db.watch<qint64>(
        &owner, {u"month_plans"_s},
        [](SQLite::Database& c) {
            return c.execAndGet(R"(SELECT COUNT(*) FROM "month_plans";)").getInt64();
        },
        [&](const qint64& count) { delivered.append(count); });
    const auto waiting = db.run([](SQLite::Database&) {});
    const auto error = failureAs<DatabaseError>(waiting);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), SQLITE_BUSY);
    EXPECT_EQ(failureCause(*error), FailureCause::locked);
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered.isEmpty());

    // Once the other program lets go, the next job opens the file, and the watch that could
    // not start delivers after all.
    other.release();
    EXPECT_EQ(await(db.run([](SQLite::Database& c) {
                  return c.execAndGet(R"(SELECT COUNT(*) FROM "month_plans";)").getInt64();
              })),
              1);
    // The first delivery counts the one plan made at the top of the test. The second, after
    // another plan, shows that the late watch also follows new writes.
    ASSERT_TRUE(spinUntil([&] { return delivered.size() == 1; }));
    EXPECT_EQ(delivered.first(), 1);
    insertPlan(db, 2025, 4);
    ASSERT_TRUE(spinUntil([&] { return delivered.size() == 2; }));
    EXPECT_EQ(delivered.last(), 2);
}

TEST_F(AppDatabaseTest, EveryFailedWriteIsReportedWithItsCauseAndNothingElseIs) {
    AppDatabase db(path(), std::chrono::milliseconds(50));
    WriteFailureLog failures(db);
    insertPlan(db, 2025, 3);
    // 65536 bytes need 16 pages of 4096, more than a freshly made file has spare, so the insert
    // must enlarge the file.
    const QByteArray longText(64 * 1024, 'x');

    struct Case {
        const char* name;
        const char* before;  // run on the worker's connection first, in a job of its own
        std::function<void(SQLite::Database&)> job;
        bool inTransaction;
        const char* after;
        // Empty for failures that must not be reported: a plain job that only read or ran no
        // statement. A failed transaction is reported even if it had written nothing.
        std::optional<FailureCause> reported;
    };
    // query_only makes SQLite refuse writes on that connection. max_page_count cannot go below the
    // present size, so asking for 1 freezes the file as it is and the long text finds no room.
    const Case cases[] = {
        {"read-only connection", "PRAGMA query_only = 1;",
         [](SQLite::Database& c) { insertMiscItem(c, 1, "never"); }, false,
         "PRAGMA query_only = 0;", FailureCause::readOnly},
        {"full disk", "PRAGMA max_page_count = 1;",
         [&](SQLite::Database& c) { insertMiscItem(c, 1, longText.constData()); }, false,
         "PRAGMA max_page_count = 1000000;", FailureCause::diskFull},
        {"constraint", nullptr,
         [](SQLite::Database& c) {
             c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES (2025, 3);)");
         },
         false, nullptr, FailureCause::refused},
        {"change set refused by its check", nullptr,
         [](SQLite::Database& c) { insertRow(c, tables::monthPlans, MonthPlansCompanion{}); },
         false, nullptr, FailureCause::refused},
        {"transaction given up before writing", nullptr,
         [](SQLite::Database&) { throw std::runtime_error("source month missing"); }, true, nullptr,
         FailureCause::other},
        {"failing read", nullptr,
         [](SQLite::Database& c) { c.exec(R"(SELECT * FROM "no_such_table";)"); }, false, nullptr,
         std::nullopt},
        {"job failing without a statement", nullptr,
         [](SQLite::Database&) { throw std::runtime_error("no month plan"); }, false, nullptr,
         std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        failures.reports.clear();
        const auto sqlJob = [](const char* sql) {
            return [sql](SQLite::Database& c) { c.exec(sql); };
        };
        if (testCase.before != nullptr) {
            await(db.run(sqlJob(testCase.before)));
        }
        const auto future =
            testCase.inTransaction ? db.transaction(testCase.job) : db.run(testCase.job);
        const auto failure = failureOf(future);
        EXPECT_NE(failure, nullptr);
        if (testCase.after != nullptr) {
            await(db.run(sqlJob(testCase.after)));
        }
        await(db.run([](SQLite::Database&) {}));
        QCoreApplication::processEvents();
        if (!testCase.reported) {
            EXPECT_TRUE(failures.reports.isEmpty());
            continue;
        }
        ASSERT_EQ(failures.reports.size(), 1);
        EXPECT_EQ(failures.reports[0].first, *testCase.reported);
        EXPECT_FALSE(failures.reports[0].second.isEmpty());
    }
    // Reports are handed over to the test's thread although the writes fail on the worker.
    EXPECT_EQ(failures.threads, std::set<QThread*>{QThread::currentThread()});
    // Nothing of the refused writes landed.
    FileInspector file(path(), SQLite::OPEN_READONLY);
    EXPECT_EQ(file.count(u"misc_items"_s), 0);
    EXPECT_EQ(file.count(u"month_plans"_s), 1);
}

TEST_F(AppDatabaseTest, ATableDroppedThroughTheWorkerIsGone) {
    AppDatabase db(path());
    await(db.run([](SQLite::Database& c) {
        c.exec(R"(CREATE TABLE "scratch" ("x" INTEGER);)");
        c.exec(R"(INSERT INTO "scratch" VALUES (1);)");
    }));
    await(db.run([](SQLite::Database& c) { c.exec(R"(DROP TABLE IF EXISTS "scratch";)"); }));
    FileInspector file(path(), SQLite::OPEN_READONLY);
    EXPECT_EQ(file.rows(u"SELECT name FROM sqlite_master WHERE name = 'scratch';"_s),
              QStringList{});
}

// Watches: one delivery at start, one after every committed job that wrote to a watched table.
class WatchTest : public AppDatabaseTest {
protected:
    // The plan for March 2025 opens the file before any watch starts and later serves as the
    // duplicate that makes a statement fail.
    void SetUp() override {
        _db = std::make_unique<AppDatabase>(path());
        await(_db->run([](SQLite::Database& c) {
            c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES (2025, 3);)");
        }));
    }

    // Watches the misc item descriptions; every delivery lands in _deliveries.
    QObject* watchMisc(QObject* owner) {
        // The query runs on the worker with its connection and the callback on the watching
        // thread, so _deliveries and _threads need no lock. The returned subscription is a child
        // of owner and ends with it.
        return _db->watch<QStringList>(
            owner, {u"misc_items"_s}, [](SQLite::Database& c) { return miscDescriptions(c); },
            [this](const QStringList& value) {
                _deliveries.append(value);
                _threads.insert(QThread::currentThread());
            });
    }

    // Lets queued deliveries arrive: a job queued now runs after every earlier one, and its
    // deliveries were posted before it finished.
    void settle() {
        await(_db->run([](SQLite::Database&) {}));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Destroyed before the base class's folder, so the file is closed when the folder is removed.
    std::unique_ptr<AppDatabase> _db;
    QList<QStringList> _deliveries;
    std::set<QThread*> _threads;
};

TEST_F(WatchTest, DeliversAtStartAndAfterEachWriteToAWatchedTable) {
    QObject owner;
    watchMisc(&owner);
    ASSERT_TRUE(spinUntil([&] { return _deliveries.size() == 1; }));
    EXPECT_EQ(_deliveries.last(), QStringList{});

    struct Step {
        const char* name;
        std::function<void(SQLite::Database&)> write;
        QStringList expected;  // empty: no delivery expected
        // Needed beside expected, because emptying the table also delivers an empty list.
        bool delivers;
    };
    // The steps build on each other: after the update the table holds b, and the insert of two
    // makes it b, c, d. The last step matters because SQLite may clear a whole table at once
    // without calling its update hook for the rows.
    const Step steps[] = {
        {"insert", [](SQLite::Database& c) { insertMiscItem(c, 1, "a"); }, {u"a"_s}, true},
        {"update",
         [](SQLite::Database& c) { c.exec(R"(UPDATE "misc_items" SET "description" = 'b';)"); },
         {u"b"_s},
         true},
        {"write to another table",
         [](SQLite::Database& c) {
             c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES (2025, 4);)");
         },
         {},
         false},
        {"update matching no row",
         [](SQLite::Database& c) {
             c.exec(R"(UPDATE "misc_items" SET "description" = 'x' WHERE "id" = 99;)");
         },
         {},
         false},
        {"read only", [](SQLite::Database& c) { miscDescriptions(c); }, {}, false},
        {"insert of two",
         [](SQLite::Database& c) {
             insertMiscItem(c, 1, "c");
             insertMiscItem(c, 1, "d");
         },
         {u"b"_s, u"c"_s, u"d"_s},
         true},
        {"delete without a WHERE clause",
         [](SQLite::Database& c) { c.exec(R"(DELETE FROM "misc_items";)"); },
         {},
         true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto before = _deliveries.size();
        await(_db->run(step.write));
        settle();
        if (step.delivers) {
            ASSERT_EQ(_deliveries.size(), before + 1);
            EXPECT_EQ(_deliveries.last(), step.expected);
        } else {
            EXPECT_EQ(_deliveries.size(), before);
        }
    }
    EXPECT_EQ(_threads, std::set<QThread*>{QThread::currentThread()});
}

TEST_F(WatchTest, TransactionDeliversOnceAfterCommitAndNotAtAllAfterRollback) {
    QObject owner;
    watchMisc(&owner);
    ASSERT_TRUE(spinUntil([&] { return _deliveries.size() == 1; }));

    // Three writes must give one delivery with the final state only: b was renamed to c before the
    // commit, so the watch never sees it.
    auto committed = _db->transaction([](SQLite::Database& c) {
        insertMiscItem(c, 1, "a");
        insertMiscItem(c, 1, "b");
        c.exec(R"(UPDATE "misc_items" SET "description" = 'c' WHERE "description" = 'b';)");
    });
    await(committed);
    settle();
    ASSERT_EQ(_deliveries.size(), 2);
    EXPECT_EQ(_deliveries.last(), (QStringList{u"a"_s, u"c"_s}));

    auto rolledBack = _db->transaction([](SQLite::Database& c) {
        insertMiscItem(c, 1, "never");
        throw std::runtime_error("give up");
    });
    EXPECT_TRUE(failureOf(rolledBack) != nullptr);
    settle();
    EXPECT_EQ(_deliveries.size(), 2);
    // Nor does the rolled-back write count when a later job commits elsewhere.
    await(_db->run([](SQLite::Database& c) {
        c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES (2031, 1);)");
    }));
    // A table name remembered from the rolled-back transaction would show up here as a third
    // delivery.
    settle();
    EXPECT_EQ(_deliveries.size(), 2);

    // A plain job whose second statement fails: the first one is committed and delivered.
    auto halfDone = _db->run([](SQLite::Database& c) {
        // Without a transaction this insert is committed at once, and the duplicate month after it
        // fails alone. The watch therefore has to deliver e although the job's future fails.
        insertMiscItem(c, 1, "e");
        c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES (2025, 3);)");
    });
    EXPECT_TRUE(failureOf(halfDone) != nullptr);
    settle();
    ASSERT_EQ(_deliveries.size(), 3);
    EXPECT_EQ(_deliveries.last(), (QStringList{u"a"_s, u"c"_s, u"e"_s}));
}

// Keeps the file from growing while it lives, as a full disk would: SQLite then fails when it
// writes the new pages at commit time, after its commit hook ran. The signal the kernel sends
// for a write past the limit is ignored meanwhile, so the write just fails.
class FileSizeLimit {
public:
    // The limit counts for the whole process and so reaches the worker thread. With SIGXFSZ
    // ignored, a write past the limit returns an error instead of ending the program.
    explicit FileSizeLimit(qint64 bytes) {
        getrlimit(RLIMIT_FSIZE, &_previous);
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _previous;
        // Only the soft limit is lowered; the hard one stays, so the destructor may raise the soft
        // one again without special rights.
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler: in the other order, a write in between could
        // raise the signal with its default action, which ends the program.
        setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _previous{};
    void (*_previousHandler)(int) = nullptr;
};

TEST_F(WatchTest, ACommitThatFailsDeliversNothing) {
    QObject owner;
    watchMisc(&owner);
    ASSERT_TRUE(spinUntil([&] { return _deliveries.size() == 1; }));
    // Set on the worker's connection so that the write blocked by the reader gives up after 50 ms.
    await(_db->run([](SQLite::Database& c) { c.setBusyTimeout(50); }));
    const QByteArray longText(64 * 1024, 'x');
    const auto insert = [&](SQLite::Database& c) { insertMiscItem(c, 1, longText.constData()); };

    struct Case {
        const char* name;
        // A shared pointer to void can hold either kind of obstacle and still runs the right
        // destructor, because the deleter is fixed when the object is made.
        std::function<std::shared_ptr<void>()> obstacle;  // in place while the write runs
        int code;
    };
    // BEGIN alone takes no lock, so the reader runs a query to hold a shared one. The writer can
    // then still prepare its change but not commit it, which gives SQLITE_BUSY. In the second case
    // the limit equals the present size, so the first new page fails with SQLITE_IOERR.
    const Case cases[] = {
        {"a reader of another program holds the file",
         [&]() -> std::shared_ptr<void> {
             auto reader = std::make_shared<LockHolder>(path(), "BEGIN;");
             reader->file().integer(u"SELECT COUNT(*) FROM misc_items;"_s);
             return reader;
         },
         SQLITE_BUSY},
        {"the file cannot grow at commit time",
         [&]() -> std::shared_ptr<void> {
             return std::make_shared<FileSizeLimit>(QFileInfo(path()).size());
         },
         SQLITE_IOERR},
    };
    for (const auto& testCase : cases) {
        for (const bool inTransaction : {false, true}) {
            SCOPED_TRACE(std::string(testCase.name) +
                         (inTransaction ? ", transaction" : ", single statement"));
            const qint64 sizeBefore = QFileInfo(path()).size();
            const auto obstacle = testCase.obstacle();
            const auto error = failureAs<DatabaseError>(inTransaction ? _db->transaction(insert)
                                                                      : _db->run(insert));
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->code(), testCase.code) << error->what();
            settle();
            // Still the delivery from the start of the watch, although the insert itself had
            // already run when the commit failed.
            EXPECT_EQ(_deliveries.size(), 1);
            EXPECT_EQ(QFileInfo(path()).size(), sizeBefore);
        }
    }
    // Nothing was written, and the next write delivers only its own row.
    await(_db->run([](SQLite::Database& c) { insertMiscItem(c, 1, "after"); }));
    settle();
    ASSERT_EQ(_deliveries.size(), 2);
    // A row left over from one of the four failed rounds would appear before this one.
    EXPECT_EQ(_deliveries.last(), QStringList{u"after"_s});
}

TEST_F(WatchTest, WritesQueuedBeforeTheWatchDoNotDeliverTwice) {
    QObject owner;
    // Queued first, so the watch's opening query already sees the row; a delivery for the write on
    // top of that would be the second.
    auto write = _db->run([](SQLite::Database& c) { insertMiscItem(c, 1, "a"); });
    watchMisc(&owner);
    await(write);
    settle();
    ASSERT_EQ(_deliveries.size(), 1);
    EXPECT_EQ(_deliveries.last(), QStringList{u"a"_s});
}

TEST_F(WatchTest, NothingArrivesAfterTheSubscriptionEnds) {
    struct Case {
        const char* name;
        bool deleteOwner;
    };
    for (const Case testCase : {Case{"subscription deleted", false}, Case{"owner deleted", true}}) {
        SCOPED_TRACE(testCase.name);
        // The table keeps the rows of the first pass, so the second compares only the number of
        // deliveries, starting again from 0.
        _deliveries.clear();
        auto* owner = new QObject;
        QPointer<QObject> subscription = watchMisc(owner);
        ASSERT_EQ(subscription->parent(), owner);
        ASSERT_TRUE(spinUntil([&] { return _deliveries.size() == 1; }));

        // The write's delivery is posted before the subscription goes, but not yet handled.
        _db->run([](SQLite::Database& c) { insertMiscItem(c, 1, "late"); }).waitForFinished();
        // waitForFinished() does not run the event loop, so the delivery stays queued for the
        // test's thread. This second job ensures it was posted before the subscription is deleted.
        _db->run([](SQLite::Database&) {}).waitForFinished();
        if (testCase.deleteOwner) {
            delete owner;
            EXPECT_TRUE(subscription.isNull());
        } else {
            delete subscription.data();
            delete owner;
        }
        settle();
        // One more write checks that the worker's side of the watch is quiet too, beside the
        // delivery already queued.
        await(_db->run([](SQLite::Database& c) { insertMiscItem(c, 1, "later"); }));
        settle();
        EXPECT_EQ(_deliveries.size(), 1);
    }
}

TEST_F(WatchTest, FailingQueryDeliversNothingAndKeepsTheWatch) {
    QObject owner;
    // Atomic because the query that uses it runs on the worker thread.
    std::atomic<bool> failNext = true;
    QList<qint64> counts;
    _db->watch<qint64>(
        &owner, {u"misc_items"_s},
        [&](SQLite::Database& c) -> qint64 {
            // exchange() makes exactly the first run fail, that is the one at the start of the
            // watch; later runs count the rows.
            if (failNext.exchange(false)) {
                throw std::runtime_error("query failed");
            }
            return c.execAndGet(R"(SELECT COUNT(*) FROM "misc_items";)").getInt64();
        },
        [&](const qint64& count) { counts.append(count); });
    settle();
    EXPECT_TRUE(counts.isEmpty());
    await(_db->run([](SQLite::Database& c) { insertMiscItem(c, 1, "a"); }));
    settle();
    // The single 1 comes from the insert: the failed start delivered nothing, yet the watch ran
    // its query again.
    EXPECT_EQ(counts, QList<qint64>{1});
}

}  // namespace
