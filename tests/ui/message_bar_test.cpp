// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>

#include "database/app_database.h"
#include "database/database_test_support.h"
#include "support/test_support.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/dashboard/dashboard_screen.h"
#include "ui/window/main_window.h"

using namespace Qt::StringLiterals;

namespace {

// The whole window over a real file: a write that the file refuses shows the message bar, and
// the dashboard shows again what is stored.
TEST(MessageBar, AFailedWriteIsShownAtTheTopAndTheScreenReloads) {
    // Locals are destroyed in reverse order: the window goes before the database and settings it
    // uses, and the directory goes last, once the files in it are closed.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tally_nest.sqlite"_s);
    QSettings prefs(dir.filePath(u"tally-nest.conf"_s), QSettings::IniFormat);
    AppDatabase db(path, std::chrono::milliseconds(50));
    // A fixed clock makes March 2026 the current month whatever the real date is.
    const Clock clock = [] { return QDateTime(QDate(2026, 3, 15), QTime(10, 30)); };
    auto* screen = new DashboardScreen(db, prefs, clock);
    MainWindow window(prefs, screen);
    window.reportWriteFailures(db);
    window.showWith(windowOptionsFrom(prefs));
    ASSERT_TRUE(spinUntil([&] { return screen->computed().has_value(); }));
    const qint64 monthId = *screen->currentMonthId();
    // Counts how often a month is shown. Each case notes the count before its edit and waits for
    // it to rise, because the amount cannot prove a reload: it is 30000 both before the edit and
    // after the refusal.
    int shown = 0;
    QObject::connect(screen, &DashboardScreen::monthShown, screen, [&] { ++shown; });

    auto* bar = window.findChild<QWidget*>(u"messageBar"_s);
    auto* text = window.findChild<QLabel*>(u"messageBarText"_s);
    auto* close = window.findChild<QWidget*>(u"messageBarClose"_s);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(close->accessibleName(), u"Close message"_s);

    // Runs on the connection the dashboard writes through, which matters because query_only and
    // TEMP triggers affect just the connection that set them. await() holds the test until the
    // statement is done, so the edit cannot overtake it.
    const auto runSql = [&](const QString& sql) {
        await(db.run([sql](SQLite::Database& c) { c.exec(sql.toStdString()); }));
    };
    // The before statement makes the next write fail and the after statement undoes that, so each
    // case starts from a writable file. An empty string means there is nothing to run.
    struct Case {
        const char* name;
        QString before;  // on the program's own connection
        bool otherReader;
        QString after;
        QString message;
    };
    // Each case fails in SQLite itself, so the message is chosen from a real error. For the full
    // disk, SQLite does not shrink a file to a max_page_count of 1 but holds the limit at the
    // present size; the trigger then adds hex(randomblob(50000)), a text of 100,000 characters,
    // and the pages it needs are refused.
    const Case cases[] = {
        {"read-only connection", u"PRAGMA query_only = 1;"_s, false, u"PRAGMA query_only = 0;"_s,
         u"Could not save: the budget file is read-only."_s},
        {"refused by the file",
         u"CREATE TEMP TRIGGER refuse BEFORE UPDATE ON month_plans "
         "BEGIN SELECT RAISE(ABORT, 'no'); END;"_s,
         false, u"DROP TRIGGER temp.refuse;"_s,
         u"Could not save: the budget file refused the change."_s},
        {"another program reading",
         {},
         true,
         {},
         u"Could not save: another program is using the budget file."_s},
        {"full disk",
         u"PRAGMA max_page_count = 1; CREATE TEMP TRIGGER grow AFTER UPDATE ON month_plans "
         "BEGIN INSERT INTO misc_items (month_plan_id, description, amount_cents, sort_order) "
         "VALUES (NEW.id, hex(randomblob(50000)), 0, 0); END;"_s,
         false, u"DROP TRIGGER temp.grow; PRAGMA max_page_count = 1000000;"_s,
         u"Could not save: the disk is full."_s},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        if (!testCase.before.isEmpty()) {
            runSql(testCase.before);
        }
        std::unique_ptr<FileInspector> reader;
        if (testCase.otherReader) {
            reader = std::make_unique<FileInspector>(path);
            // A plain BEGIN takes no lock yet. The SELECT takes the read lock, and the open
            // transaction keeps it during the edit until the COMMIT below.
            reader->exec(u"BEGIN;"_s);
            reader->integer(u"SELECT COUNT(*) FROM month_plans;"_s);
        }
        const int shownBefore = shown;

        auto* cell = window.findChild<InlineEditCell*>(u"bufferAmount"_s);
        QTest::mouseClick(cell, Qt::LeftButton);
        ASSERT_TRUE(cell->isEditing());
        // 450 stands for 45000 cents, which differs from the stored 30000, so Return has a real
        // change to write.
        QTest::keyClicks(cell->editor(), u"450"_s);
        QTest::keyClick(cell->editor(), Qt::Key_Return);

        ASSERT_TRUE(spinUntil([&] { return bar->isVisible(); }));
        EXPECT_EQ(text->text(), testCase.message);
        // At the top, above the dashboard.
        EXPECT_LE(bar->mapTo(&window, QPoint(0, bar->height())).y(),
                  screen->mapTo(&window, QPoint(0, 0)).y());
        // The screen loads the month again and shows the buffer still stored.
        EXPECT_TRUE(spinUntil([&] { return shown > shownBefore; }));
        EXPECT_EQ(screen->computed()->data.plan.bufferAmountCents, 30000);

        if (reader) {
            reader->exec(u"COMMIT;"_s);
        }
        if (!testCase.after.isEmpty()) {
            runSql(testCase.after);
        }
        // The bar has to be gone before the next case, whose wait for a visible bar would
        // otherwise end at once on the old message.
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_FALSE(bar->isVisible());
    }
    // Asks the table itself, not the screen: none of the four refused edits may have left 45000
    // behind.
    EXPECT_EQ(await(db.run([monthId](SQLite::Database& c) {
                  SQLite::Statement query(
                      c, R"(SELECT "buffer_amount_cents" FROM "month_plans" WHERE "id" = ?;)");
                  query.bind(1, static_cast<std::int64_t>(monthId));
                  query.executeStep();
                  return query.getColumn(0).getInt64();
              })),
              30000);
}

// A clone or a delete that the file refuses is reported like any other write, and the screen
// stays on the month it showed, which still exists.
TEST(MessageBar, AFailedCloneOrDeleteIsShownAndTheMonthStays) {
    QTemporaryDir dir;
    QSettings prefs(dir.filePath(u"tally-nest.conf"_s), QSettings::IniFormat);
    AppDatabase db(dir.filePath(u"tally_nest.sqlite"_s));
    const Clock clock = [] { return QDateTime(QDate(2026, 3, 15), QTime(10, 30)); };
    const qint64 april = insertPlan(db, 2026, 4);
    // Set before the screen is created, so that it opens on April although the clock says March.
    // April is also the only plan in the file.
    prefs.setValue(u"selectedMonthId"_s, april);
    auto* screen = new DashboardScreen(db, prefs, clock);
    MainWindow window(prefs, screen);
    window.reportWriteFailures(db);
    window.showWith(windowOptionsFrom(prefs));
    ASSERT_TRUE(spinUntil([&] { return screen->computed().has_value(); }));
    auto* bar = window.findChild<QWidget*>(u"messageBar"_s);
    auto* text = window.findChild<QLabel*>(u"messageBarText"_s);
    const auto runSql = [&](const QString& sql) {
        await(db.run([sql](SQLite::Database& c) { c.exec(sql.toStdString()); }));
    };

    // Cloning has to insert a row into month_plans and deleting has to remove one, so a trigger on
    // that one statement is enough to make the operation fail. The refusal text fills the %1 in
    // the trigger below.
    const struct {
        const char* name;
        QString refusal;
        std::function<void()> operation;
    } cases[] = {
        {"clone", u"BEFORE INSERT"_s,
         [&] {
             screen->cloneToNextMonth({april, 2026, 4});
         }},
        {"delete", u"BEFORE DELETE"_s, [&] { screen->deleteMonth(april); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runSql(
            u"CREATE TEMP TRIGGER refuse %1 ON month_plans "
            "BEGIN SELECT RAISE(ABORT, 'no'); END;"_s.arg(c.refusal));
        c.operation();
        ASSERT_TRUE(spinUntil([&] { return bar->isVisible(); }));
        EXPECT_EQ(text->text(), u"Could not save: the budget file refused the change."_s);
        // Nothing should change here, so there is no condition to wait for. The pause gives a
        // mistaken switch of month time to happen before the checks.
        QTest::qWait(100);
        EXPECT_EQ(screen->currentMonthId(), april);
        EXPECT_EQ(screen->computed()->data.plan.id, april);
        // One count serves both cases: a clone that went through would make it 2, a delete 0.
        EXPECT_EQ(rowCount(db, u"month_plans"_s), 1);
        // The next case creates a trigger of the same name, which fails while this one exists.
        runSql(u"DROP TRIGGER temp.refuse;"_s);
        QTest::mouseClick(window.findChild<QWidget*>(u"messageBarClose"_s), Qt::LeftButton);
        EXPECT_FALSE(bar->isVisible());
    }
}

}  // namespace
