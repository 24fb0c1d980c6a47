// SPDX-License-Identifier: GPL-3.0-or-later
// Budget files from elsewhere are data, never code: a file with something a budget file of this
// program never holds is refused with what was found named, and nothing in it runs or is written.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "database/app_database.h"
#include "database/checked_file.h"
#include "database/month_dao.h"
#include "database/statement_time_limit.h"
#include "database_test_support.h"

using namespace Qt::StringLiterals;

namespace {

// Handed to `run` as a job, so its result shows whether the file could be opened at all: a good
// file gives the number of its months, and a refused one gives the refusal as the job's failure.
qint64 monthCount(SQLite::Database& c) {
    return c.execAndGet(R"(SELECT COUNT(*) FROM "month_plans";)").getInt64();
}

// A good file written and closed by the program: one month and one misc item.
void writeGoodFile(const QString& path) {
    // The connection lives only as long as this function, and both inserts are awaited before it
    // ends. Callers can therefore alter, copy or compare the file afterwards without the program
    // still holding it.
    AppDatabase db(path);
    const qint64 month = insertPlan(db, 2026, 1);
    await(db.run([month](SQLite::Database& c) {
        // With the table empty before, this row gets rowid 1, which is the row that the refusals
        // name when its amount has been spoiled.
        SQLite::Statement insert(c,
                                 R"(INSERT INTO "misc_items" ("month_plan_id", "description",
                                    "amount_cents", "sort_order") VALUES (?, 'Books', 1200, 0);)");
        insert.bind(1, static_cast<std::int64_t>(month));
        insert.exec();
    }));
}

// One way of altering a good file, with the outcome expected when the program opens it. The name
// also becomes part of the test's name, so two cases must still differ once their punctuation is
// replaced.
struct HostileFile {
    const char* name;
    QStringList statements;  // run on a good file with one month and one misc item
    QString found;           // in the refusal; empty: the file opens
};

class HostileFiles : public ::testing::TestWithParam<HostileFile> {};

// Builds a good file, alters it through a plain SQLite connection, then opens it with the program.
// A case with nothing to be found must still count its one month; each other case must fail its
// first job, name the finding, and leave the file's bytes as they were.
TEST_P(HostileFiles, AreRefusedWithWhatWasFoundOrOpenedSafely) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tally_nest.sqlite"_s);
    writeGoodFile(path);
    QDir(dir.filePath(u"backups"_s)).removeRecursively();
    {
        // The inner scope closes this connection before the bytes are read below, so the snapshot
        // holds the finished alteration.
        FileInspector file(path);
        // The statements run in order, since later ones can depend on earlier ones: a table has to
        // be dropped before a view can take its name.
        for (const QString& sql : GetParam().statements) {
            file.exec(sql);
        }
    }
    // Taken before the program opens the file, so that a write made by opening it would show in
    // the comparison at the end as well as one made by a job.
    const QByteArray before = fileBytes(path);

    AppDatabase db(path);
    const auto opened = db.run(&monthCount);
    if (GetParam().found.isEmpty()) {
        EXPECT_EQ(await(opened), 1);
        return;
    }
    const auto refused = failureAs<DatabaseError>(opened);
    // Stops the test here when the job did not fail as expected, because the lines below
    // dereference the result.
    ASSERT_TRUE(refused.has_value());
    const QString message = QString::fromUtf8(refused->what());
    // Only a part of the message has to match, so a case may give just the words that matter to
    // it, such as `of the table "payouts"` for the rebuilt table.
    EXPECT_TRUE(message.contains(GetParam().found)) << refused->what();
    EXPECT_TRUE(message.startsWith(u"This is not a budget file"_s)) << refused->what();
    // Nothing in it ran and nothing was written to it; a write asked for is refused as well.
    const auto write = db.transaction([](SQLite::Database& c) {
        c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES (2026, 2);)");
    });
    // Waits for the write to fail before the bytes are compared; otherwise the comparison could
    // run ahead of the job.
    EXPECT_TRUE(failureOf(write));
    EXPECT_EQ(fileBytes(path), before);
}

// The spoiled values rely on SQLite's flexible typing: 'twelve' cannot become a number and stays
// text, and 1234.99 cannot become an integer without loss and stays a fraction. The last two cases
// expect no refusal: an additional table with a name of its own, and a description of 2,000,000
// characters.
INSTANTIATE_TEST_SUITE_P(
    , HostileFiles,
    ::testing::Values(
        HostileFile{"a trigger that empties the bills on every new month",
                    {uR"(CREATE TRIGGER "wipe" AFTER INSERT ON "month_plans" BEGIN
                         DELETE FROM "bill_definitions"; DELETE FROM "misc_items"; END;)"_s},
                    uR"(a trigger "wipe" on the table "month_plans")"_s},
        HostileFile{"a recursive trigger",
                    {u"PRAGMA recursive_triggers = ON;"_s,
                     uR"(CREATE TRIGGER "again" AFTER UPDATE ON "month_plans" BEGIN
                         UPDATE "month_plans" SET "opening_balance_cents" =
                         "opening_balance_cents" - 100000; END;)"_s},
                    uR"(a trigger "again")"_s},
        HostileFile{"a view in place of a table",
                    {uR"(DROP TABLE "payouts";)"_s,
                     uR"(CREATE VIEW "payouts" AS SELECT 1 AS "id", 1 AS "month_plan_id",
                         0 AS "position", 'x' AS "description", NULL AS "comment",
                         9000000000000000000 AS "amount_cents", 0 AS "date", 0 AS "is_paid",
                         0 AS "sort_order";)"_s},
                    uR"(a view in place of the table "payouts")"_s},
        HostileFile{"a view of another name",
                    {uR"(CREATE VIEW "summary" AS SELECT * FROM "month_plans";)"_s},
                    uR"(a view "summary")"_s},
        HostileFile{"a table with an extra column",
                    {uR"(ALTER TABLE "misc_items" ADD COLUMN "secret" TEXT;)"_s},
                    uR"(a column "secret" in the table "misc_items")"_s},
        HostileFile{
            "a table rebuilt without its integer primary key",
            {uR"(CREATE TABLE "copy" AS SELECT * FROM "payouts";)"_s, uR"(DROP TABLE "payouts";)"_s,
             uR"(ALTER TABLE "copy" RENAME TO "payouts";)"_s},
            uR"(of the table "payouts")"_s},
        HostileFile{
            "an index of its own",
            {uR"(CREATE UNIQUE INDEX "one_per_amount" ON "misc_items" ("amount_cents");)"_s},
            uR"(an index "one_per_amount")"_s},
        HostileFile{"text in an amount",
                    {uR"(UPDATE "misc_items" SET "amount_cents" = 'twelve';)"_s},
                    uR"(text in the row 1 of the table "misc_items", column "amount_cents")"_s},
        HostileFile{
            "a fraction in an amount",
            {uR"(UPDATE "misc_items" SET "amount_cents" = 1234.99;)"_s},
            uR"(a fraction in the row 1 of the table "misc_items", column "amount_cents")"_s},
        HostileFile{"a date in words",
                    {uR"(UPDATE "month_plans" SET "created_at" = 'next friday';)"_s},
                    uR"(column "created_at")"_s},
        HostileFile{"a table of another name (left alone)",
                    {uR"(CREATE TABLE "notes" ("text" TEXT);)"_s},
                    QString()},
        HostileFile{"a very long text",
                    {uR"(UPDATE "misc_items" SET "description" = printf('%.*c', 2000000, 'x');)"_s},
                    QString()}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores here, so each run of other
        // characters becomes one underscore: "a view of another name" gives
        // "a_view_of_another_name".
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"_"_s);
        return name.toStdString();
    });

// A name of megabytes from a file made elsewhere is read cut, and the file keeps it whole.
// A file as the program left it is not read value by value again on the next open; any change
// from elsewhere since, made while the program ran or after, brings the full check back.
struct OutsideChange {
    const char* name;
    bool whileOpen;                                 // made while the program has the file open
    std::function<void(const QString& path)> make;  // leaves text in the misc item's amount
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. It shows a failing case by its name instead of by the raw bytes of the struct.
void PrintTo(const OutsideChange& change, std::ostream* out) {
    *out << change.name;
}

// The file at `path` with text in the misc item's amount, as a file of its own beside it.
QString textInAmountBeside(const QString& path) {
    const QString other = path + u".other"_s;
    // Copies the one file at the path, so the callers use it after the program has closed its
    // database. QFile::copy does not overwrite, which is fine in a fresh temporary directory.
    QFile::copy(path, other);
    FileInspector(other).exec(uR"(UPDATE "misc_items" SET "amount_cents" = 'twelve';)"_s);
    return other;
}

// Builds a new QFileInfo on each call, because an existing one may answer from its cache.
QDateTime modifiedAt(const QString& path) {
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

class FilesLeftByTheProgram : public ::testing::TestWithParam<OutsideChange> {};

// Follows one file through three stages: left by the program, changed from elsewhere, and opened
// again. The mark must hold until the change, be gone after it, and the next open must then find
// the text in the amount.
TEST_P(FilesLeftByTheProgram, AreCheckedWholeAgainAfterAnyChangeFromElsewhere) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tally_nest.sqlite"_s);
    writeGoodFile(path);
    EXPECT_TRUE(trust::unchangedSinceChecked(path)) << "as the program left it";
    {
        AppDatabase db(path);
        // Waiting for a result makes sure the file has been opened and accepted before a change is
        // made alongside the program.
        EXPECT_EQ(await(db.run(&monthCount)), 1);
        if (GetParam().whileOpen) {
            GetParam().make(path);
        }
    }
    // The program has closed the file by now. Opening and reading it must not cost it the mark, or
    // every later start would repeat the full check.
    if (!GetParam().whileOpen) {
        EXPECT_TRUE(trust::unchangedSinceChecked(path)) << "a start that only read";
        GetParam().make(path);
    }
    // Asked before the program opens the file again, so the answer reflects the change alone.
    EXPECT_FALSE(trust::unchangedSinceChecked(path));

    AppDatabase db(path);
    const auto refused = failureAs<DatabaseError>(db.run(&monthCount));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(
        QString::fromUtf8(refused->what())
            .contains(uR"(text in the row 1 of the table "misc_items", column "amount_cents")"_s))
        << refused->what();
}

// The changes differ in how they reach the file: through SQLite after the program closed, through
// SQLite while it ran, by putting another file at the path, and by writing over the bytes in
// place. All of them leave the same text in the same row, so one expected message serves every
// case.
INSTANTIATE_TEST_SUITE_P(
    , FilesLeftByTheProgram,
    ::testing::Values(
        OutsideChange{"a commit of another program after it closed", false,
                      [](const QString& path) {
                          // The inspector is a temporary, so its connection closes at the end of
                          // this statement, with the update committed.
                          FileInspector(path).exec(
                              uR"(UPDATE "misc_items" SET "amount_cents" = 'twelve';)"_s);
                      }},
        OutsideChange{"a commit of another program while it ran", true,
                      [](const QString& path) {
                          FileInspector(path).exec(
                              uR"(UPDATE "misc_items" SET "amount_cents" = 'twelve';)"_s);
                      }},
        OutsideChange{"another file put at the path with the same modification time", false,
                      [](const QString& path) {
                          const QString other = textInAmountBeside(path);
                          QFile(other).setFileTime(modifiedAt(path),
                                                   QFileDevice::FileModificationTime);
                          // QFile::rename does not replace an existing file, so the old one has to
                          // go first.
                          QFile::remove(path);
                          QFile::rename(other, path);
                      }},
        OutsideChange{"bytes written in place and the modification time put back", false,
                      [](const QString& path) {
                          const QDateTime modified = modifiedAt(path);
                          const QByteArray bytes = fileBytes(textInAmountBeside(path));
                          QFile file(path);
                          ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                          // Writing in place does not shorten the file, so bytes of equal length
                          // are needed to replace the old content exactly.
                          ASSERT_EQ(file.size(), bytes.size());
                          file.write(bytes);
                          file.close();
                          file.setFileTime(modified, QFileDevice::FileModificationTime);
                      }}),
    [](const auto& info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"_"_s);
        return name.toStdString();
    });

// Tries the longest text that is read whole, one character more, and one of millions. Each is
// written, loaded through the program, and then measured in the file by a separate connection.
TEST(LongTexts, AreReadCutAndLeftWholeInTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tally_nest.sqlite"_s);
    AppDatabase db(path);
    const qint64 month = insertPlan(db, 2026, 1);
    for (const qsizetype length : {qsizetype(1000), qsizetype(1001), qsizetype(5000000)}) {
        SCOPED_TRACE(length);
        // The last character takes two bytes in UTF-8, so the text of 1000 characters is 1001
        // bytes long. A limit counted in bytes would cut it and fail the first round.
        const QString written = QString(length - 1, u'x') + u'\u00e9';
        await(db.run([month, written](SQLite::Database& c) {
            // Clears the row of the previous round, so that the load below finds exactly one item.
            c.exec(R"(DELETE FROM "misc_items";)");
            SQLite::Statement insert(c, R"(INSERT INTO "misc_items" ("month_plan_id",
                "description", "amount_cents", "sort_order") VALUES (?, ?, 1200, 0);)");
            insert.bind(1, static_cast<std::int64_t>(month));
            insert.bind(2, written.toStdString());
            insert.exec();
        }));
        const MonthData data = await(MonthDao(db).loadMonthData(month));
        ASSERT_EQ(data.miscItems.size(), 1);
        const QString read = data.miscItems.first().description;
        if (length <= 1000) {
            EXPECT_EQ(read, written);
        } else {
            // At 1001 characters the accented last letter is dropped and the ellipsis takes its
            // place, so the result is again 1001 characters long, 1000 of them from the file.
            EXPECT_EQ(read, QString(1000, u'x') + u'\u2026');
        }
        // SQLite's length() counts characters of a text, not bytes, so it can be compared with the
        // length directly.
        EXPECT_EQ(FileInspector(path, SQLite::OPEN_READONLY)
                      .integer(uR"(SELECT length("description") FROM "misc_items";)"_s),
                  length);
    }
}

// Uses a bare in-memory database, without the worker, so the limit is tested by itself: a query
// that overruns it, a short one after that, and the same short one after a restart.
TEST(StatementTimeLimit, StopsAStatementThatRunsPastItAndGivesTheNextJobTheWholeLimit) {
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE);
    database_detail::StatementTimeLimit limit(std::chrono::milliseconds(300));
    limit.install(db.getHandle());
    // The recursion has no end condition, and count(*) cannot return a row before all rows are
    // counted, so only an interruption ends this query.
    const char* endless =
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n;";
    try {
        db.execAndGet(endless);
        FAIL() << "the endless query ended";
    } catch (const SQLite::Exception& error) {
        // Checks the error code as well, so that a failure for another reason, such as a syntax
        // error, does not pass as the limit at work.
        EXPECT_EQ(error.getErrorCode(), SQLITE_INTERRUPT);
    }
    // Past the limit, even a short statement is stopped until the next job starts.
    EXPECT_THROW(db.execAndGet("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                               "LIMIT 10000) SELECT count(*) FROM n;"),
                 SQLite::Exception);
    // Stands for the start of the next job. The query that was just stopped now runs to its end
    // and counts all 10000 rows.
    limit.restart();
    EXPECT_EQ(db.execAndGet("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                            "LIMIT 10000) SELECT count(*) FROM n;")
                  .getInt(),
              10000);
}

}  // namespace
