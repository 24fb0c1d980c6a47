// SPDX-License-Identifier: GPL-3.0-or-later
// The day's first start: the month is on the screen before the day's backup is taken, and the
// backup still follows, checked, once the window is idle.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>

#include "database/app_database.h"
#include "database/backup_files.h"
#include "database/database_test_support.h"
#include "support/test_support.h"
#include "ui/dashboard/dashboard_screen.h"
#include "ui/ledger/ledger_table.h"

using namespace Qt::StringLiterals;

namespace {

// Notes what the backups folder holds when the ledger is first painted.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* ledger, QString backups, const DashboardScreen& screen)
        : _backups(std::move(backups)), _screen(screen) {
        ledger->installEventFilter(this);
    }

    std::optional<QStringList> backupsAtFirstPaint;
    bool monthAtFirstPaint = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !backupsAtFirstPaint) {
            backupsAtFirstPaint = backups::paths(_backups);
            monthAtFirstPaint = _screen.computed().has_value();
        }
        return false;
    }

private:
    QString _backups;
    const DashboardScreen& _screen;
};

TEST(FirstFrame, TheDaysFirstStartDrawsTheMonthBeforeTheDaysBackupWhichFollowsChecked) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tally_nest.sqlite"_s);
    const QString backupsFolder = backups::folderFor(path);
    QSettings prefs(dir.filePath(u"tally-nest.conf"_s), QSettings::IniFormat);
    {
        AppDatabase earlier(path);
        prefs.setValue(u"selectedMonthId"_s, insertPlan(earlier, 2026, 3));
    }
    // No copy of today yet: this start is the day's first.
    ASSERT_TRUE(QDir(backupsFolder).removeRecursively());

    AppDatabase db(path);
    const Clock clock = [] { return QDateTime(QDate(2026, 3, 15), QTime(10, 30)); };
    DashboardScreen screen(db, prefs, clock);
    FirstPaintWatch watch(screen.findChild<LedgerTable*>(), backupsFolder, screen);
    screen.resize(1280, 800);
    screen.show();

    ASSERT_TRUE(spinUntil([&] { return watch.backupsAtFirstPaint.has_value(); }));
    EXPECT_TRUE(watch.monthAtFirstPaint);
    EXPECT_EQ(*watch.backupsAtFirstPaint, QStringList{});

    // Then, with nothing asked of the program, the day's copy: whole, checked, named so.
    ASSERT_TRUE(spinUntil([&] { return backups::paths(backupsFolder).size() == 1; }));
    const QString copy = backups::paths(backupsFolder).first();
    EXPECT_EQ(backups::reasonOfName(QFileInfo(copy).fileName()).purpose,
              backups::Purpose::dayStart);
    EXPECT_EQ(QDir(backupsFolder).entryList(QDir::Files), QStringList{QFileInfo(copy).fileName()});
    FileInspector file(copy, SQLite::OPEN_READONLY);
    EXPECT_EQ(file.rows(u"PRAGMA integrity_check;"_s), QStringList{u"ok"_s});
    EXPECT_EQ(file.count(u"month_plans"_s), 1);
    const QList<backups::BackupInfo> listed = await(db.listBackups());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().months, 1);
}

}  // namespace
