// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <chrono>
#include <functional>
#include <memory>

#include "database/app_database.h"
#include "database/companions.h"
#include "database/database_test_support.h"
#include "database/month_dao.h"
#include "database/settings_dao.h"
#include "support/test_support.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/dashboard/dashboard_screen.h"

class DashboardFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString dbPath = dir.filePath(QStringLiteral("tally_nest.sqlite"));
    QSettings prefs{dir.filePath(QStringLiteral("tally-nest.conf")), QSettings::IniFormat};
    QDate today{2026, 3, 15};
    Clock clock = [this] { return QDateTime(today, QTime(10, 30)); };
    // Tests that hold another program's lock across a few clicks wait for it however slow the
    // machine; a test of a lock that is never let go makes a database of its own.
    std::unique_ptr<AppDatabase> db =
        std::make_unique<AppDatabase>(dbPath, std::chrono::milliseconds(60000));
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

    // Whether the page of a file that cannot be opened is on screen; it is built only then.
    bool failurePageShown() {
        using namespace Qt::StringLiterals;
        const auto* page = find<QWidget>(u"openFailurePage"_s);
        return page != nullptr && page->isVisible();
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

    // What a screen reader says after the widget's name when it takes the focus.
    static QString heardDescription(QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face != nullptr ? face->text(QAccessible::Description) : QString();
    }

    // What the widget shows as Qt's AT-SPI bridge sends it: its text interface, or nothing.
    static QString heardText(QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        QAccessibleTextInterface* text = face != nullptr ? face->textInterface() : nullptr;
        return text != nullptr ? text->text(0, text->characterCount()) : QString();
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

    // An important (position 0) or notable (position 1) event.
    qint64 addPayout(qint64 position, const QString& description, qint64 amountCents,
                     QDateTime date, qint64 sortOrder = 0) {
        const qint64 id = await(months.addPayout(planId, date, position, sortOrder));
        await(months.updatePayout(id, {.description = description, .amountCents = amountCents}));
        return id;
    }

    qint64 addBill(const BillDefinitionsCompanion& change) { return await(months.addBill(change)); }

    // A bill with the columns of `extra` written over its inserted defaults.
    qint64 addBill(const QString& name, qint64 dueDay, qint64 amountCents,
                   BillDefinitionsCompanion extra = {}) {
        const qint64 id =
            addBill(BillDefinitionsCompanion::insert(planId, name, dueDay, amountCents, 0));
        if (!extra.columnMap().isEmpty()) {
            await(months.updateBill(id, extra));
        }
        return id;
    }

    qint64 addMiscItem(const QString& description, qint64 amountCents, bool enabled = true) {
        const qint64 id = await(months.addMiscItem(planId, stored().miscItems.size()));
        MiscItemsCompanion change;
        change.description = description;
        change.amountCents = amountCents;
        change.isEnabled = enabled;
        await(months.updateMiscItem(id, change));
        return id;
    }
};
