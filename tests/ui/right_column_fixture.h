#pragma once

// A dashboard over a real database file in a temporary folder, showing one month that the test
// seeds, for the parts of the right-hand column: finding rows and cells, pointing, typing into
// cells, and waiting for the reload that follows a write.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "database/app_database.h"
#include "database/database_test_support.h"
#include "database/month_dao.h"
#include "database/settings_dao.h"
#include "support/test_support.h"
#include "ui/controls/inline_edit_cell.h"
#include "ui/dashboard_screen.h"

class RightColumnTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QSettings prefs{dir.filePath(QStringLiteral("tally-nest.conf")), QSettings::IniFormat};
    Clock clock = [] { return QDateTime(QDate(2026, 3, 15), QTime(10, 30)); };
    std::unique_ptr<AppDatabase> db =
        std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("tally_nest.sqlite")));
    MonthDao months{*db, clock};
    SettingsDao settings{*db};
    qint64 planId = insertPlan(*db, 2026, 3);
    std::unique_ptr<DashboardScreen> screen;

    void TearDown() override { screen.reset(); }

    // A bill of the month with every column the insert does not name at its default.
    BillDefinitionsCompanion bill(const QString& name, qint64 dueDay = 1, qint64 sortOrder = 0) {
        return BillDefinitionsCompanion::insert(planId, name, dueDay, /*defaultAmountCents=*/0,
                                                sortOrder);
    }
    qint64 addBill(const BillDefinitionsCompanion& change) { return await(months.addBill(change)); }

    qint64 addMiscItem(const QString& description, qint64 amountCents, bool enabled = true) {
        const qint64 id = await(months.addMiscItem(planId, stored().miscItems.size()));
        MiscItemsCompanion change;
        change.description = description;
        change.amountCents = amountCents;
        change.isEnabled = enabled;
        await(months.updateMiscItem(id, change));
        return id;
    }

    void updatePlan(const MonthPlansCompanion& change) {
        await(months.updateMonthPlan(planId, change));
    }

    // Shows the dashboard on the seeded month, its window active, the pointer off it.
    void start() {
        prefs.setValue(QStringLiteral("selectedMonthId"), planId);
        QCursor::setPos(-500, -500);
        screen = std::make_unique<DashboardScreen>(*db, prefs, clock);
        screen->resize(1280, 800);
        screen->show();
        screen->activateWindow();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        ASSERT_TRUE(spinUntil([&] { return screen->computed().has_value(); }));
    }

    MonthData stored() { return await(months.loadMonthData(planId)); }

    BillDefinition storedBill(qint64 id) {
        const QList<BillDefinition> bills = stored().bills;
        const auto found = std::find_if(bills.cbegin(), bills.cend(),
                                        [id](const BillDefinition& b) { return b.id == id; });
        if (found == bills.cend()) {
            throw std::runtime_error("no bill with that id");
        }
        return *found;
    }

    MiscItem storedMiscItem(qint64 id) {
        const QList<MiscItem> items = stored().miscItems;
        const auto found = std::find_if(items.cbegin(), items.cend(),
                                        [id](const MiscItem& m) { return m.id == id; });
        if (found == items.cend()) {
            throw std::runtime_error("no misc item with that id");
        }
        return *found;
    }

    // Waits until the dashboard shows month data for which the predicate holds.
    bool shows(const std::function<bool(const MonthData&)>& predicate) {
        return spinUntil([&] { return screen->computed() && predicate(screen->computed()->data); });
    }

    // Waits until the dashboard shows the file's current content of the month.
    bool showsStored() {
        const MonthData now = stored();
        return shows([&](const MonthData& data) {
            return data.bills == now.bills && data.miscItems == now.miscItems &&
                   data.plan == now.plan;
        });
    }

    template <typename W>
    W* find(const QString& name) {
        return screen->findChild<W*>(name);
    }

    template <typename W>
    static W* in(const QWidget* parent, const QString& name) {
        return parent->findChild<W*>(name);
    }

    static void pointAt(QWidget* widget) { QTest::mouseMove(widget, widget->rect().center()); }

    // Puts the pointer on the top bar, away from every card of the column.
    void pointAway() { pointAt(find<QWidget>(QStringLiteral("topBar"))); }

    // Clicks the cell's display and waits for its editor to take focus.
    static bool open(InlineEditCell* cell) {
        if (!spinUntil([&] { return cell->isVisible() && cell->width() > 0; })) {
            return false;
        }
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        return cell->isEditing() && spinUntil([&] { return cell->editor()->hasFocus(); });
    }

    // Opens the cell, replaces its text and presses Enter.
    static bool enter(InlineEditCell* cell, const QString& text) {
        if (!open(cell)) {
            return false;
        }
        if (text.isEmpty()) {
            QTest::keyClick(cell->editor(), Qt::Key_Backspace);
        } else {
            QTest::keyClicks(cell->editor(), text);
        }
        QTest::keyClick(cell->editor(), Qt::Key_Return);
        return true;
    }
};
