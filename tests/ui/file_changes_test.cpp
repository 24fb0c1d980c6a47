// SPDX-License-Identifier: GPL-3.0-or-later
// The window over a file that other programs change, move, lock against writes or fill the disk
// under: what it shows, and that the message bar goes once a save goes through.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "database/app_database.h"
#include "database/database_test_support.h"
#include "support/test_support.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/dashboard/dashboard_screen.h"
#include "ui/settings/backups_section.h"
#include "ui/window/main_window.h"

using namespace Qt::StringLiterals;

namespace {

class FileChangesTest : public ::testing::Test {
protected:
    void SetUp() override { _db = std::make_unique<AppDatabase>(path()); }

    // The window over the file, with the month of 15 March 2026 on screen.
    void openWindow() {
        _screen = new DashboardScreen(*_db, _prefs, clock);
        _window = std::make_unique<MainWindow>(_prefs, _screen);
        _window->reportWriteFailures(*_db);
        _window->offerUndoOfRestores(*_db);
        _window->showWith(windowOptionsFrom(_prefs));
    }
    bool monthShown() {
        return spinUntil([&] { return _screen->computed().has_value(); });
    }

    template <typename T>
    T* find(const QString& name) {
        return _window->findChild<T*>(name);
    }
    // Whether the page of a file that cannot be opened is on screen; it is built only then.
    bool failurePageShown() {
        const auto* page = find<QWidget>(u"openFailurePage"_s);
        return page != nullptr && page->isVisible();
    }
    QString path() const { return _dir.filePath(u"tally_nest.sqlite"_s); }
    qint64 shownBuffer() { return _screen->computed()->data.plan.bufferAmountCents; }
    void typeBuffer(const QString& text) {
        auto* cell = find<InlineEditCell>(u"bufferAmount"_s);
        QTest::mouseClick(cell, Qt::LeftButton);
        ASSERT_TRUE(cell->isEditing());
        QTest::keyClicks(cell->editor(), text);
        QTest::keyClick(cell->editor(), Qt::Key_Return);
    }

    // The question a restore asks first, once it shows.
    QMessageBox* restoreQuestion() {
        QMessageBox* box = nullptr;
        spinUntil([&] {
            box = _window->findChild<QMessageBox*>(u"restoreConfirmation"_s);
            return box != nullptr && box->isVisible();
        });
        return box;
    }

    static QDateTime clock() { return QDateTime(QDate(2026, 3, 15), QTime(10, 30)); }

    QTemporaryDir _dir;
    QSettings _prefs{_dir.filePath(u"tally-nest.conf"_s), QSettings::IniFormat};
    std::unique_ptr<AppDatabase> _db;
    DashboardScreen* _screen = nullptr;
    std::unique_ptr<MainWindow> _window;
};

TEST_F(FileChangesTest, AChangeByAnotherProgramShowsWithinTwoSecondsAndAnOpenEditorKeepsItsText) {
    openWindow();
    ASSERT_TRUE(monthShown());
    auto* opening = find<InlineEditCell>(u"openingBalance"_s);
    ASSERT_NE(opening, nullptr);
    QTest::mouseClick(opening, Qt::LeftButton);
    ASSERT_TRUE(opening->isEditing());
    QTest::keyClicks(opening->editor(), u"12"_s);

    FileInspector(path()).exec(uR"(UPDATE "month_plans" SET "buffer_amount_cents" = 77700;)"_s);
    EXPECT_TRUE(spinUntil([&] { return shownBuffer() == 77700; }, 2000));
    EXPECT_TRUE(opening->isEditing());
    EXPECT_EQ(opening->editor()->text(), u"12"_s);
    QTest::keyClick(opening->editor(), Qt::Key_Return);
    EXPECT_TRUE(
        spinUntil([&] { return _screen->computed()->data.plan.openingBalanceCents == 1200; }));
}

TEST_F(FileChangesTest, TheFaultsOfTheFileAreToldByTheirCauseAndTheBarGoesOnceASaveGoesThrough) {
    openWindow();
    ASSERT_TRUE(monthShown());
    auto* bar = find<QWidget>(u"messageBar"_s);
    auto* text = find<QLabel>(u"messageBarText"_s);
    const QString kept = _dir.filePath(u"kept.sqlite"_s);

    // Deleted: the page says so, and "Try again" opens the file once it is back.
    ASSERT_TRUE(QFile::rename(path(), kept));
    ASSERT_TRUE(spinUntil([&] { return failurePageShown(); }, 2000));
    EXPECT_EQ(find<QLabel>(u"openFailureTitle"_s)->text(),
              u"The budget file was moved or deleted."_s);
    auto* tryAgain = find<QPushButton>(u"tryAgain"_s);
    EXPECT_TRUE(tryAgain->isVisible());
    EXPECT_FALSE(QFile::exists(path()));
    ASSERT_TRUE(QFile::rename(kept, path()));
    QTest::mouseClick(tryAgain, Qt::LeftButton);
    ASSERT_TRUE(monthShown());

    // Immutable: said as a file that can't be written; once it can, the next save clears the bar.
    const auto chattr = [&](const char* flag) {
        return QProcess::execute(u"chattr"_s, {QString::fromLatin1(flag), path()}) == 0;
    };
    if (!chattr("+i")) {
        GTEST_SKIP() << "chattr +i needs the right to make files immutable";
    }
    typeBuffer(u"450"_s);
    ASSERT_TRUE(spinUntil([&] { return bar->isVisible(); }));
    EXPECT_EQ(text->text(), u"Could not save: the budget file can't be written."_s);
    ASSERT_TRUE(chattr("-i"));
    typeBuffer(u"460"_s);
    EXPECT_TRUE(spinUntil([&] { return !bar->isVisible(); }));
    EXPECT_TRUE(spinUntil([&] { return shownBuffer() == 46000; }));
}

// The file opens, but the disk has no room for today's new month.
TEST_F(FileChangesTest, AFullDiskAtStartUpSaysTheDiskIsFull) {
    await(_db->run([](SQLite::Database& c) {
        c.exec(
            "PRAGMA max_page_count = 1; CREATE TEMP TRIGGER grow AFTER INSERT ON month_plans "
            "BEGIN INSERT INTO misc_items (month_plan_id, description, amount_cents, sort_order) "
            "VALUES (NEW.id, hex(randomblob(50000)), 0, 0); END;");
    }));
    openWindow();
    ASSERT_TRUE(spinUntil([&] { return failurePageShown(); }));
    EXPECT_EQ(find<QLabel>(u"openFailureTitle"_s)->text(),
              u"The disk is full: this month could not be added to the budget file."_s);
    EXPECT_TRUE(find<QPushButton>(u"tryAgain"_s)->isVisible());
}

// A file that can no longer be read: the page offers the newest backup, and restoring it shows
// its month and keeps the damaged file.
TEST_F(FileChangesTest, TheFailurePageOfADamagedFileRestoresTheLatestBackup) {
    insertPlan(*_db, 2026, 3);
    await(_db->run([](SQLite::Database& c) {
        c.exec(R"(UPDATE "month_plans" SET "buffer_amount_cents" = 55500;)");
    }));
    const backups::BackupInfo backup = await(_db->backUp());
    _db.reset();
    const QByteArray damaged = QByteArray("not a database ") + QByteArray(4096, 'z');
    ASSERT_TRUE(writeFileBytes(path(), damaged));
    _db = std::make_unique<AppDatabase>(path());
    openWindow();

    ASSERT_TRUE(spinUntil([&] { return failurePageShown(); }));
    auto* restore = find<QPushButton>(u"restoreLatestBackup"_s);
    ASSERT_TRUE(spinUntil([&] { return restore->isVisible(); }));
    EXPECT_EQ(find<QLabel>(u"openFailureTitle"_s)->text(),
              u"The budget file could not be opened."_s);
    EXPECT_EQ(restore->text(),
              u"Restore the latest backup (%1)"_s.arg(
                  QLocale(QLocale::English).toString(backup.takenAt, u"d MMM yyyy, HH:mm"_s)));
    QTest::mouseClick(restore, Qt::LeftButton);
    ASSERT_TRUE(monthShown());
    EXPECT_EQ(shownBuffer(), 55500);
    const QStringList kept =
        QDir(_dir.filePath(u"backups"_s)).entryList({u"damaged-*"_s}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(fileBytes(_dir.filePath(u"backups/"_s + kept.first())), damaged);
}

// The settings dialog lists the backups; one restored, the window shows what it holds.
TEST_F(FileChangesTest, TheBackupsSectionBacksUpAndRestoresAndTheWindowShowsTheCopy) {
    openWindow();
    ASSERT_TRUE(monthShown());
    QTest::mouseClick(find<QWidget>(u"settingsButton"_s), Qt::LeftButton);
    auto* section = _window->findChild<BackupsSection*>();
    ASSERT_NE(section, nullptr);
    // The day's first copy, taken when the file opened.
    ASSERT_TRUE(
        spinUntil([&] { return section->findChildren<QWidget*>(u"backupRow"_s).size() == 1; }));

    typeBuffer(u"610"_s);
    ASSERT_TRUE(spinUntil([&] { return shownBuffer() == 61000; }));
    QTest::mouseClick(section->findChild<QPushButton*>(u"backUpNow"_s), Qt::LeftButton);
    ASSERT_TRUE(
        spinUntil([&] { return section->findChildren<QWidget*>(u"backupRow"_s).size() == 2; }));

    // The older copy: the buffer as it was at the start.
    const QList<QPushButton*> restores = section->findChildren<QPushButton*>(u"restoreBackup"_s);
    ASSERT_EQ(restores.size(), 2);
    QTest::mouseClick(restores.last(), Qt::LeftButton);
    QMessageBox* question = restoreQuestion();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question->findChild<QPushButton*>(u"confirmRestore"_s), Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] { return _screen->computed() && shownBuffer() == 30000; }));
}

// Another program renames a file over the path while a save's transaction runs: the save
// lands in the file that was replaced. The window says so and makes it again on request.
TEST_F(FileChangesTest, ASaveThatRacedARenameIsToldAndMadeAgainInTheNewFile) {
    openWindow();
    ASSERT_TRUE(monthShown());
    const qint64 month = *_screen->currentMonthId();
    const QString incoming = _dir.filePath(u"incoming.sqlite"_s);
    ASSERT_TRUE(QFile::copy(path(), incoming));
    FileInspector(incoming).exec(uR"(UPDATE "month_plans" SET "opening_balance_cents" = 4200;)"_s);

    ASSERT_NO_FATAL_FAILURE(writeBufferRacingARename(*_db, month, incoming, path()));

    auto* bar = find<QWidget>(u"changeBar"_s);
    ASSERT_TRUE(spinUntil([&] { return bar->isVisible(); }));
    EXPECT_EQ(find<QLabel>(u"changeBarText"_s)->text(),
              u"Your last change went to the file that was replaced: edit month."_s);
    // The window shows the file now at the path, without the save.
    ASSERT_TRUE(spinUntil([&] {
        return _screen->computed() && _screen->computed()->data.plan.openingBalanceCents == 4200;
    }));
    EXPECT_NE(shownBuffer(), 17500);

    auto* makeAgain = find<QPushButton>(u"changeBarUndo"_s);
    EXPECT_EQ(makeAgain->text(), u"Make it again"_s);
    QTest::mouseClick(makeAgain, Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] { return shownBuffer() == 17500; }));
    EXPECT_EQ(FileInspector(path()).integer(u"SELECT buffer_amount_cents FROM month_plans;"_s),
              17500);
}

// A restore asks first, naming what is replaced and by what; afterwards the change bar takes it
// back.
TEST_F(FileChangesTest, ARestoreAsksFirstAndTheChangeBarTakesItBack) {
    openWindow();
    ASSERT_TRUE(monthShown());
    QTest::mouseClick(find<QWidget>(u"settingsButton"_s), Qt::LeftButton);
    auto* section = _window->findChild<BackupsSection*>();
    ASSERT_NE(section, nullptr);
    // A copy of the month with the buffer at its default, then the buffer changed.
    ASSERT_TRUE(
        spinUntil([&] { return section->findChildren<QWidget*>(u"backupRow"_s).size() == 1; }));
    QTest::mouseClick(section->findChild<QPushButton*>(u"backUpNow"_s), Qt::LeftButton);
    ASSERT_TRUE(
        spinUntil([&] { return section->findChildren<QWidget*>(u"backupRow"_s).size() == 2; }));
    typeBuffer(u"610"_s);
    ASSERT_TRUE(spinUntil([&] { return shownBuffer() == 61000; }));
    const QStringList before = dumpFile(path());
    const QList<backups::BackupInfo> listed = await(_db->listBackups());
    ASSERT_EQ(listed.size(), 2);
    const QStringList copyDump = dumpFile(listed.first().path);
    QPushButton* restore = section->findChildren<QPushButton*>(u"restoreBackup"_s).first();

    QTest::mouseClick(restore, Qt::LeftButton);
    QMessageBox* box = restoreQuestion();
    ASSERT_NE(box, nullptr);
    const QString when =
        QLocale(QLocale::English).toString(listed.first().takenAt, u"d MMM yyyy, HH:mm"_s);
    EXPECT_TRUE(box->text().startsWith(u"Replace the budget (1 month, changed today "_s))
        << box->text().toStdString();
    EXPECT_TRUE(box->text().endsWith(
        u"with the copy of %1 (1 month)? The budget as it is now is kept as a copy first."_s.arg(
            when)))
        << box->text().toStdString();
    // Cancel changes nothing.
    QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return _window->findChild<QMessageBox*>() == nullptr; }));
    EXPECT_EQ(dumpFile(path()), before);

    QTest::mouseClick(restore, Qt::LeftButton);
    box = restoreQuestion();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->findChild<QPushButton*>(u"confirmRestore"_s), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return _screen->computed() && shownBuffer() == 30000; }));
    EXPECT_EQ(dumpFile(path()), copyDump);
    EXPECT_TRUE(QFileInfo::exists(listed.first().path));

    auto* undo = find<QPushButton>(u"changeBarUndo"_s);
    ASSERT_TRUE(spinUntil([&] { return undo->isVisible(); }));
    QTest::mouseClick(undo, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return _screen->computed() && shownBuffer() == 61000; }));
    EXPECT_EQ(dumpFile(path()), before);
}

// Files the window cannot use, each told as what it is on the failure page.
TEST_F(FileChangesTest, TheFailurePageTellsAFileFromElsewhereAndAnUnwritableFileAsTheyAre) {
    struct Case {
        const char* name;
        const char* chattr;  // made immutable first, when given
        QString sql;
        QString title;
        QString detail;
        bool tryAgain;
    };
    const Case cases[] = {
        {"a trigger of its own", nullptr,
         uR"(CREATE TRIGGER "wipe" AFTER INSERT ON "month_plans" BEGIN
             DELETE FROM "bill_definitions"; END;)"_s,
         u"The budget file could not be opened."_s,
         uR"(it holds a trigger "wipe" on the table "month_plans")"_s, false},
        {"an immutable file without this month", "+i", QString(),
         u"The budget file cannot be written: this month could not be added to it."_s,
         u"Make the file writable"_s, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        _window.reset();
        _db.reset();
        QFile::remove(path());
        {
            AppDatabase db(path());
            insertPlan(db, 2026, 2);
        }
        if (!testCase.sql.isEmpty()) {
            FileInspector(path()).exec(testCase.sql);
        }
        if (testCase.chattr != nullptr &&
            QProcess::execute(u"chattr"_s, {QString::fromLatin1(testCase.chattr), path()}) != 0) {
            GTEST_SKIP() << "chattr +i needs the right to make files immutable";
        }
        const QByteArray before = fileBytes(path());
        _db = std::make_unique<AppDatabase>(path());
        openWindow();
        const bool shown = spinUntil([&] { return failurePageShown(); });
        if (testCase.chattr != nullptr) {
            QProcess::execute(u"chattr"_s, {u"-i"_s, path()});
        }
        ASSERT_TRUE(shown);
        EXPECT_EQ(find<QLabel>(u"openFailureTitle"_s)->text(), testCase.title);
        const QString details = find<QTextEdit>(u"openFailureDetails"_s)->toPlainText();
        EXPECT_TRUE(details.contains(testCase.detail)) << details.toStdString();
        EXPECT_EQ(find<QPushButton>(u"tryAgain"_s)->isVisible(), testCase.tryAgain);
        EXPECT_EQ(fileBytes(path()), before);
    }
}

}  // namespace
