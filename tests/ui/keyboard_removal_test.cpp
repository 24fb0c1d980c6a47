// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QPointer>
#include <algorithm>
#include <functional>

#include "keyboard_support.h"
#include "ui/common/buttons/tap_button.h"
#include "ui/settings/settings_overlay.h"

using namespace Qt::StringLiterals;

namespace {

// A month with two rows in every list a row can be removed from, so that each removal has a
// row to land on, and two payment rules for one bill.
class KeyboardRemovalTest : public KeyboardTest {
protected:
    void seedTwoOfEach() {
        seedMonth();
        addPayout(0, u"Bonus"_s, 3000, march(9));
        addItem(paycheck, u"Fuel"_s, 6000, march(6));
        addPaycheck(2, march(15), 120000);
        const qint64 water = addBill(u"Water"_s, 10, 4000);
        addMiscItem(u"Lamp"_s, 2500);
        for (int i = 0; i < 2; ++i) {
            await(
                settingsDao.addPaymentRule(PaymentRulesCompanion::insert(planId, water, i, 0, 0)));
        }
    }

    QStringList storedRules() {
        return await(db->run([](SQLite::Database& c) {
            return queryRows(c, u"SELECT id FROM payment_rules ORDER BY id;"_s);
        }));
    }

    bool openSettings() {
        if (!tabTo(named(u"Settings"_s))) {
            return false;
        }
        press(Qt::Key_Return);
        return spinUntil([&] {
            auto* overlay = screen->findChild<SettingsOverlay*>();
            return overlay != nullptr && overlay->isVisible() &&
                   named(u"Remove rule 1 (Water)"_s) != nullptr;
        });
    }
};

struct Removal {
    const char* removed;
    // The control the focus should be on once the row has gone, named before the removal.
    const char* landsOn;
    bool inSettings;
    // Whether the row is gone from the file, from the month and the rules' ids.
    std::function<bool(const MonthData&, const QStringList&)> gone;
};

template <typename List, typename Named>
bool lacks(const List& list, const QString& name, Named named) {
    return std::none_of(list.cbegin(), list.cend(),
                        [&](const auto& row) { return named(row) == name; });
}

const auto description = [](const auto& row) { return row.description; };

// In this order the lists empty one after another: each case meets the state the ones before
// it left.
const Removal removals[] = {
    {"Remove Gift", "Remove Bonus", false,
     [](const MonthData& d, const QStringList&) {
         return lacks(d.importantPayouts, u"Gift"_s, description);
     }},
    {"Remove Bonus", "Add important event", false,
     [](const MonthData& d, const QStringList&) { return d.importantPayouts.isEmpty(); }},
    {"Remove Fuel", "Remove Groceries", false,
     [](const MonthData& d, const QStringList&) {
         return lacks(d.paychecks.first().items, u"Fuel"_s, description);
     }},
    {"Remove pay period 1", "Remove pay period 2", false,
     [](const MonthData& d, const QStringList&) { return d.paychecks.size() == 1; }},
    {"Remove Books", "Remove Lamp", false,
     [](const MonthData& d, const QStringList&) {
         return lacks(d.miscItems, u"Books"_s, description);
     }},
    {"Remove Rent", "Remove Water", false,
     [](const MonthData& d, const QStringList&) {
         return lacks(d.bills, u"Rent"_s, [](const BillDefinition& b) { return b.name; });
     }},
    {"Remove rule 1 (Water)", "Remove rule 2 (Water)", true,
     [](const MonthData&, const QStringList& rules) { return rules.size() == 1; }},
};

TEST_F(KeyboardRemovalTest, AfterAKeyboardRemovalTheFocusLandsWithItsRingOnTheRowThatTookItsPlace) {
    seedTwoOfEach();
    start();
    for (const Removal& c : removals) {
        SCOPED_TRACE(c.removed);
        if (c.inSettings && screen->findChild<SettingsOverlay*>() == nullptr) {
            ASSERT_TRUE(openSettings());
        }
        QPointer<QWidget> removed = named(QString::fromLatin1(c.removed));
        const QPointer<QWidget> landsOn = named(QString::fromLatin1(c.landsOn));
        ASSERT_NE(removed, nullptr);
        ASSERT_NE(landsOn, nullptr);
        ASSERT_TRUE(tabTo(removed));
        press(Qt::Key_Space);

        // The focus moves once the reload has taken the row away.
        EXPECT_TRUE(spinUntil([&] { return removed.isNull() && landsOn->hasFocus(); }))
            << (focused() != nullptr ? focused()->accessibleName().toStdString() : "no focus");
        auto* button = qobject_cast<TapButton*>(landsOn.data());
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->showsFocusRing());
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(c.gone(stored(), storedRules()));
    }
}

TEST_F(KeyboardRemovalTest, AfterAMouseRemovalNothingGainsTheFocus) {
    seedTwoOfEach();
    start();
    for (const Removal& c : removals) {
        if (c.inSettings) {
            continue;
        }
        SCOPED_TRACE(c.removed);
        QPointer<QWidget> removed = named(QString::fromLatin1(c.removed));
        ASSERT_NE(removed, nullptr);
        QWidget* const focusBefore = focused();
        // The remove control shows while the pointer is over its row.
        QWidget* area = removed->parentWidget();
        QTest::mouseMove(area, removed->geometry().center());
        ASSERT_TRUE(spinUntil([&] { return removed->isVisible(); }));
        QTest::mouseClick(removed, Qt::LeftButton);

        // The row goes after the reload that would have moved the focus.
        ASSERT_TRUE(spinUntil([&] { return removed.isNull(); }));
        EXPECT_EQ(focused(), focusBefore);
        for (const TapButton* button : screen->findChildren<TapButton*>()) {
            EXPECT_FALSE(button->showsFocusRing()) << button->accessibleName().toStdString();
        }
        EXPECT_TRUE(c.gone(stored(), storedRules()));
        QTest::mouseMove(screen.get(), QPoint(2, 2));
        // The next row's control slides to where this one was: two clicks there must not make
        // a double click.
        QTest::qWait(QApplication::doubleClickInterval());
    }
}

}  // namespace
