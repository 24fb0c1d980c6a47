#pragma once

// Shared by the ledger tests: a dashboard over a real database file in a temporary folder,
// showing March 2026, with helpers to seed rows and to edit cells the way a user does.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "database/app_database.h"
#include "database/companions.h"
#include "database/database_test_support.h"
#include "database/month_dao.h"
#include "support/test_support.h"
#include "ui/controls/inline_edit_cell.h"
#include "ui/dashboard_screen.h"
#include "ui/ledger/ledger_table.h"

class LedgerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QSettings prefs{dir.filePath(QStringLiteral("tally-nest.conf")), QSettings::IniFormat};
    Clock clock = [] { return QDateTime(QDate(2026, 3, 15), QTime(10, 30)); };
    std::unique_ptr<AppDatabase> db =
        std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("tally_nest.sqlite")));
    MonthDao months{*db, clock};
    qint64 planId = insertPlan(*db, 2026, 3);
    std::unique_ptr<DashboardScreen> screen;

    void TearDown() override {
        screen.reset();
        db.reset();
    }

    static QDateTime march(int day) { return QDate(2026, 3, day).startOfDay(); }

    qint64 addPaycheck(qint64 sequence, QDateTime date, qint64 amountCents) {
        const qint64 id = await(months.addPaycheck(planId, date, sequence));
        await(months.updatePaycheck(id, {.amountCents = amountCents}));
        return id;
    }

    qint64 addItem(qint64 paycheckId, const QString& description, qint64 amountCents,
                   QDateTime date, qint64 sortOrder = 0) {
        const qint64 id = await(months.addPayPeriodItem(paycheckId, date, sortOrder));
        await(months.updatePayPeriodItem(id,
                                         {.description = description, .amountCents = amountCents}));
        return id;
    }

    qint64 addPayout(qint64 position, const QString& description, qint64 amountCents,
                     QDateTime date, qint64 sortOrder = 0) {
        const qint64 id = await(months.addPayout(planId, date, position, sortOrder));
        await(months.updatePayout(id, {.description = description, .amountCents = amountCents}));
        return id;
    }

    qint64 addBill(const QString& name, qint64 dueDay, qint64 amountCents,
                   BillDefinitionsCompanion extra = {}) {
        BillDefinitionsCompanion change =
            BillDefinitionsCompanion::insert(planId, name, dueDay, amountCents, 0);
        const qint64 id = await(months.addBill(change));
        if (!extra.columnMap().isEmpty()) {
            await(months.updateBill(id, extra));
        }
        return id;
    }

    MonthData stored() { return await(months.loadMonthData(planId)); }

    // Starts the dashboard on the plan and waits for its first load.
    void start() {
        prefs.setValue(QStringLiteral("selectedMonthId"), planId);
        screen = std::make_unique<DashboardScreen>(*db, prefs, clock);
        screen->resize(1280, 800);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        ASSERT_TRUE(spinUntil([&] { return screen->computed().has_value(); }));
        // The pointer rests on the top bar, away from every row an earlier test hovered.
        QTest::mouseMove(screen.get(), QPoint(2, 2));
        // Let the first layout settle, so that positions the tests point at hold.
        QTest::qWait(50);
    }

    LedgerTable* ledger() { return screen->findChild<LedgerTable*>(); }

    // Waits until the screen shows a month that passes the check.
    bool shows(const std::function<bool(const MonthData&)>& check) {
        return spinUntil([&] { return screen->computed() && check(screen->computed()->data); });
    }

    // Clicks the cell, waits for its editor to take focus, replaces the text and returns it.
    static bool type(InlineEditCell* cell, const QString& text) {
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        if (!spinUntil([&] { return cell->isEditing() && cell->editor()->hasFocus(); })) {
            return false;
        }
        QTest::keyClick(cell->editor(), Qt::Key_Backspace);
        QTest::keyClicks(cell->editor(), text);
        return true;
    }

    // Types the text and presses Enter.
    static bool enter(InlineEditCell* cell, const QString& text) {
        if (!type(cell, text)) {
            return false;
        }
        QTest::keyClick(cell->editor(), Qt::Key_Return);
        return true;
    }

    static QString accessibleName(QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face != nullptr ? face->text(QAccessible::Name) : QString();
    }
};
