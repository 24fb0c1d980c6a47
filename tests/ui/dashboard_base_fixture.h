#pragma once

// What every dashboard test sets up: a dashboard over a real database file in a temporary folder,
// with "today" pinned, and ways to reach its widgets and edit its cells the way a user does.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "database/app_database.h"
#include "database/database_test_support.h"
#include "database/month_dao.h"
#include "database/settings_dao.h"
#include "support/test_support.h"
#include "ui/controls/inline_edit_cell.h"
#include "ui/dashboard_screen.h"

class DashboardFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString dbPath = dir.filePath(QStringLiteral("tally_nest.sqlite"));
    QSettings prefs{dir.filePath(QStringLiteral("tally-nest.conf")), QSettings::IniFormat};
    QDate today{2026, 3, 15};
    Clock clock = [this] { return QDateTime(today, QTime(10, 30)); };
    std::unique_ptr<AppDatabase> db = std::make_unique<AppDatabase>(dbPath);
    MonthDao months{*db, clock};
    SettingsDao settingsDao{*db};
    std::unique_ptr<DashboardScreen> screen;

    void TearDown() override {
        screen.reset();
        // Lets deferred deletions run before the database goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db.reset();
    }

    // Shows the dashboard with its window active and waits until it shows a month.
    void start() {
        screen = std::make_unique<DashboardScreen>(*db, prefs, clock);
        screen->resize(1280, 800);
        screen->show();
        screen->activateWindow();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        ASSERT_TRUE(spinUntil([&] { return screen->computed().has_value(); }));
    }

    // Waits until the dashboard shows month data that passes the check.
    bool shows(const std::function<bool(const MonthData&)>& check) {
        return spinUntil([&] { return screen->computed() && check(screen->computed()->data); });
    }

    template <typename W>
    W* find(const QString& name) {
        return screen->findChild<W*>(name);
    }

    // Clicks the cell's display and waits for its editor to take focus.
    static bool openCell(InlineEditCell* cell) {
        if (!spinUntil([&] { return cell->isVisible() && cell->width() > 0; })) {
            return false;
        }
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        return spinUntil([&] { return cell->isEditing() && cell->editor()->hasFocus(); });
    }

    // Opens the cell and replaces its text.
    static bool type(InlineEditCell* cell, const QString& text) {
        if (!openCell(cell)) {
            return false;
        }
        cell->editor()->selectAll();
        QTest::keyClick(cell->editor(), Qt::Key_Backspace);
        QTest::keyClicks(cell->editor(), text);
        return true;
    }

    // Replaces the cell's text and presses Enter.
    static bool enter(InlineEditCell* cell, const QString& text) {
        if (!type(cell, text)) {
            return false;
        }
        QTest::keyClick(cell->editor(), Qt::Key_Return);
        return true;
    }

    // The name a screen reader reads for the widget.
    static QString accessibleName(QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face != nullptr ? face->text(QAccessible::Name) : QString();
    }
};

// The dashboard over one month, March 2026, that the test seeds before starting.
class SeededMonthFixture : public DashboardFixture {
protected:
    qint64 planId = insertPlan(*db, 2026, 3);

    // Shows the dashboard on the seeded month, its window active.
    void start() {
        prefs.setValue(QStringLiteral("selectedMonthId"), planId);
        DashboardFixture::start();
    }

    // The month as it is in the file now.
    MonthData stored() { return await(months.loadMonthData(planId)); }
};
