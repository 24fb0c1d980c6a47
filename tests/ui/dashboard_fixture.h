#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "database/app_database.h"
#include "database/database_test_support.h"
#include "database/month_dao.h"
#include "support/test_support.h"
#include "ui/dashboard_screen.h"
#include "ui/month_square.h"
#include "ui/widgets/confirm_dialog.h"

// A dashboard over a real database file in a temporary folder, with "today" pinned.
class DashboardTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString dbPath = dir.filePath(QStringLiteral("tally_nest.sqlite"));
    QSettings prefs{dir.filePath(QStringLiteral("tally-nest.conf")), QSettings::IniFormat};
    QDate today{2026, 3, 15};
    Clock clock = [this] { return QDateTime(today, QTime(10, 30)); };
    std::unique_ptr<AppDatabase> db = std::make_unique<AppDatabase>(dbPath);
    MonthDao months{*db, clock};
    std::unique_ptr<DashboardScreen> screen;

    qint64 createPlan(qint64 year, qint64 month) { return insertPlan(*db, year, month); }

    // Starts the dashboard and waits until it shows a month.
    void start() {
        screen = std::make_unique<DashboardScreen>(*db, prefs, clock);
        screen->resize(1280, 800);
        screen->show();
        ASSERT_TRUE(spinUntil([&] { return screen->computed().has_value(); }));
    }

    // Waits until the dashboard shows the given month with data as it is now in the file.
    bool showsMonth(qint64 id) {
        return spinUntil([&] {
            return screen->currentMonthId() == id && screen->computed() &&
                   screen->computed()->data.plan.id == id;
        });
    }

    // The shown month as the month grid knows it.
    MonthListEntry shownEntry() const {
        const MonthPlan& plan = screen->computed()->data.plan;
        return {plan.id, plan.year, plan.month};
    }

    template <typename W>
    W* find(const QString& name) {
        return screen->findChild<W*>(name);
    }

    QString text(const QString& labelName) { return find<QLabel>(labelName)->text(); }

    MonthSquare* square(qint64 monthPlanId) {
        return find<MonthSquare>(QStringLiteral("monthSquare%1").arg(monthPlanId));
    }

    // The confirmation dialog once it is open; null when none opens.
    static ConfirmDialog* openDialog() {
        ConfirmDialog* dialog = nullptr;
        spinUntil([&] {
            dialog = qobject_cast<ConfirmDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr;
        });
        return dialog;
    }

    // Clicks the confirming button of the dialog that is open, and says what it asked.
    static QString confirmOpenDialog() {
        ConfirmDialog* dialog = openDialog();
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) {
            return {};
        }
        const QString title = dialog->windowTitle();
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("confirmYes")),
                          Qt::LeftButton);
        return title;
    }
};
