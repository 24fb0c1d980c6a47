// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>

#include "database/database_test_support.h"
#include "keyboard_support.h"
#include "ui/common/buttons/tap_button.h"
#include "ui/settings/rule_dropdown.h"
#include "ui/settings/settings_dialog.h"
#include "ui/settings/settings_overlay.h"
#include "ui/top_bar/confirm_dialog.h"
#include "ui/top_bar/outstanding_overlay.h"

using namespace Qt::StringLiterals;

namespace {

// The cases share one month and run in order, so each builds on what the earlier ones left. Space
// pays Groceries and Return then takes that back; Remove Gift empties the important payouts, which
// is why the add after it expects exactly one. Moving, dropping or inserting a case can change the
// counts later ones expect.
TEST_F(KeyboardTest, SpaceOrEnterOnBoxesAndRowButtonsDoesWhatAClickDoes) {
    seedMonth();
    start();
    const struct {
        const char* control;
        Qt::Key key;
        std::function<bool(const MonthData&)> done;
    } cases[] = {
        {"Paid, Groceries", Qt::Key_Space,
         [](const MonthData& d) { return d.paychecks.first().items.first().isPaid; }},
        {"Paid, Groceries", Qt::Key_Return,
         [](const MonthData& d) { return !d.paychecks.first().items.first().isPaid; }},
        {"Paid, Rent", Qt::Key_Enter, [](const MonthData& d) { return d.bills.first().isPaid; }},
        {"Enabled, Books", Qt::Key_Space,
         [](const MonthData& d) { return !d.miscItems.first().isEnabled; }},
        {"Priority, Rent", Qt::Key_Return,
         [](const MonthData& d) { return d.bills.first().priority == 1; }},
        {"Remove Gift", Qt::Key_Space,
         [](const MonthData& d) { return d.importantPayouts.isEmpty(); }},
        {"Add important event", Qt::Key_Return,
         [](const MonthData& d) { return d.importantPayouts.size() == 1; }},
        {"Add item to pay period 1", Qt::Key_Space,
         [](const MonthData& d) { return d.paychecks.first().items.size() == 2; }},
        {"Add bill", Qt::Key_Enter, [](const MonthData& d) { return d.bills.size() == 2; }},
        {"Add misc item", Qt::Key_Space,
         [](const MonthData& d) { return d.miscItems.size() == 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // A row just added opens its first cell; Escape leaves it as it was made.
        if (auto* editor = qobject_cast<QLineEdit*>(focused())) {
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        // Looked up anew for each case, because earlier cases add and remove rows and their
        // controls.
        QWidget* control = named(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(tabTo(control));
        press(c.key);
        // The same condition is put first to the shown month, then to the stored one, so a change
        // that reaches only one of them fails.
        EXPECT_TRUE(shows(c.done));
        EXPECT_TRUE(c.done(stored()));
    }
}

// The three openers run one after another in the same window, so each must be fully closed, with
// the window active again, before Tab can reach the next control.
TEST_F(KeyboardTest, EscapeClosesEveryDialogAndOverlayWithoutWritingAndFocusComesBackWithItsRing) {
    seedMonth();
    start();
    const MonthData before = stored();
    // Counted apart from the month compared below: a month created by the first dialog would be a
    // new row in this table and need not alter the current month.
    const qint64 monthCount = rowCount(*db, u"month_plans"_s);

    const struct {
        const char* control;
        Qt::Key key;
        std::function<QWidget*()> opened;
    } openers[] = {
        {"Start next month", Qt::Key_Return,
         [] { return qobject_cast<ConfirmDialog*>(QApplication::activeModalWidget()); }},
        {"Outstanding balances", Qt::Key_Space,
         [this]() -> QWidget* {
             // Being visible is not enough: the overlay must hold the focus too before it counts
             // as opened.
             for (auto* overlay : screen->findChildren<OutstandingOverlay*>()) {
                 if (overlay->isVisible() && overlay->hasFocus()) {
                     return overlay;
                 }
             }
             // Null means not open yet, and the wait below asks again.
             return nullptr;
         }},
        {"Settings", Qt::Key_Enter,
         [this]() -> QWidget* {
             auto* overlay = screen->findChild<SettingsOverlay*>();
             return overlay != nullptr && overlay->isVisible() ? overlay : nullptr;
         }},
    };
    for (const auto& o : openers) {
        SCOPED_TRACE(o.control);
        auto* control = qobject_cast<TapButton*>(named(QString::fromLatin1(o.control)));
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(tabTo(control));
        press(o.key);
        QPointer<QWidget> open;
        // The guarded pointer turns null if closing deletes the widget, so the later check can
        // accept either a deleted or a merely hidden one without touching freed memory.
        ASSERT_TRUE(spinUntil([&] {
            open = o.opened();
            return open != nullptr;
        }));
        QTest::keyClick(open, Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return open.isNull() || !open->isVisible(); }));
        // As the window manager does once a dialog window is gone.
        if (!screen->isActiveWindow()) {
            QApplication::setActiveWindow(screen.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        }
        // Focus may come back only after some events have run, so it is waited for; the ring is
        // then checked at once.
        EXPECT_TRUE(spinUntil([&] { return control->hasFocus(); }));
        EXPECT_TRUE(control->showsFocusRing());
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(rowCount(*db, u"month_plans"_s), monthCount);
}

TEST_F(KeyboardTest, EscapeInAnOpenRuleListClosesTheListAndLeavesTheDialogOpen) {
    seedMonth();
    await(settingsDao.addPaymentRule(PaymentRulesCompanion::insert(planId, rent, 0, 0, 0)));
    start();
    ASSERT_TRUE(tabTo(named(u"Settings"_s)));
    press(Qt::Key_Space);
    SettingsOverlay* overlay = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        overlay = screen->findChild<SettingsOverlay*>();
        return overlay != nullptr && overlay->isVisible();
    }));
    // Reads whole rows in id order, so the lists taken before and after can be compared directly
    // and a change to any column shows.
    const auto storedRules = [this] {
        return await(db->run([](SQLite::Database& c) {
            return queryRows(c, u"SELECT * FROM payment_rules ORDER BY id;"_s);
        }));
    };
    const QStringList rules = storedRules();
    RuleDropdown* list = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        // Matched by the start of the name, as more text may follow the rule's number. The rule
        // was stored before the window started, so its row is expected without adding one here.
        for (RuleDropdown* dropdown : screen->findChildren<RuleDropdown*>()) {
            if (dropdown->accessibleName().startsWith(u"Type, rule 1"_s)) {
                list = dropdown;
            }
        }
        return list != nullptr && list->isVisible();
    }));
    ASSERT_TRUE(tabTo(list));
    EXPECT_TRUE(list->showsFocusRing());
    press(Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return list->view()->isVisible(); }));
    // Sent to the list's view, which takes the keys while the list is open; the dropdown itself
    // gets the second Escape, further down.
    QTest::keyClick(list->view(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] {
        return !list->view()->isVisible() && QApplication::activePopupWidget() == nullptr;
    }));
    EXPECT_TRUE(overlay->isVisible());
    // The offscreen platform may activate the list's window after it has closed; a window
    // manager gives the activation back to the window, as this does.
    EXPECT_TRUE(spinUntil([&] {
        // Done inside the wait, not once before it, since the stray activation can arrive at any
        // turn of the event loop.
        if (QApplication::activeWindow() != screen.get()) {
            QApplication::setActiveWindow(screen.get());
        }
        return list->hasFocus();
    }));
    EXPECT_TRUE(list->showsFocusRing());
    EXPECT_EQ(storedRules(), rules);

    // The next Escape closes the dialog.
    QPointer<SettingsOverlay> open(overlay);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return open.isNull() || !open->isVisible(); }));
}

TEST_F(KeyboardTest, TabGoesRoundTheSettingsDialogInReadingOrderAndStaysInIt) {
    seedMonth();
    await(settingsDao.addPaymentRule(PaymentRulesCompanion::insert(planId, rent, 0, 0, 0)));
    start();
    ASSERT_TRUE(tabTo(named(u"Settings"_s)));
    press(Qt::Key_Return);
    SettingsOverlay* overlay = nullptr;
    // Waits for a rule's dropdown as well as the overlay, or the walk could start before the rule
    // rows exist and miss their controls.
    ASSERT_TRUE(spinUntil([&] {
        overlay = screen->findChild<SettingsOverlay*>();
        return overlay != nullptr && overlay->isVisible() &&
               overlay->dialog()->findChild<RuleDropdown*>() != nullptr;
    }));

    QStringList visited;
    for (QWidget* control : tabRound(100)) {
        EXPECT_TRUE(overlay->dialog()->isAncestorOf(control))
            << control->accessibleName().toStdString();
        // Cuts a name at its first " (": "A (b)" is kept as "A", and a name without one stays
        // whole, so the landmarks need not spell out the bracketed part.
        visited.append(control->accessibleName().section(u" ("_s, 0, 0));
    }
    const QStringList landmarks{u"Close settings"_s, u"Buffer amount"_s, u"Bill, rule 1"_s,
                                u"Source, rule 1"_s, u"Type, rule 1"_s};
    expectInOrder(visited, landmarks);
}

}  // namespace
