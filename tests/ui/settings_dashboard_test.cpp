// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_fixture.h"
#include "ui/common/buttons/add_row_button.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/common/buttons/tap_button.h"
#include "ui/dashboard/dashboard_screen.h"
#include "ui/settings/payment_results.h"
#include "ui/window/main_window.h"
#include "ui/window/message_bar.h"

using namespace Qt::StringLiterals;

namespace {

// The dashboard behind the dialog computes the same payments as the dialog after every edit.
class SettingsWithDashboardTest : public SettingsDialogTest {
protected:
    // Opens the dialog the way a user does, through the dashboard's button, and keeps the overlay
    // in the fixture for later calls. The check is EXPECT because ASSERT macros cannot be used in
    // a function that returns a value.
    SettingsDialog* openFromDashboard() {
        start();
        QTest::mouseClick(screen->findChild<QWidget*>(u"settingsButton"_s), Qt::LeftButton);
        overlay = screen->findChild<SettingsOverlay*>();
        EXPECT_TRUE(overlay);
        return dialog();
    }

    // Waits until the dashboard's payments equal the dialog's.
    bool agree() {
        // The two sides may finish computing at different moments, so this polls. The dashboard's
        // result is empty until its first computation and is tested before it is read. Steps are
        // compared too, since equal payments could be reached in different ways.
        return spinUntil([&] {
            return screen->computed() &&
                   screen->computed()->solverResult.payments == dialog()->result().payments &&
                   screen->computed()->solverResult.steps == dialog()->result().steps;
        });
    }
};

TEST_F(SettingsWithDashboardTest, DashboardAndDialogAgreeAfterEveryRuleEdit) {
    const Example bills = setUpWorkedExample();
    SettingsDialog* settings = openFromDashboard();
    ASSERT_TRUE(spinUntil([&] { return editor()->rows().size() == 6; }));
    ASSERT_TRUE(agree());

    engine::RuleSolverResult before;
    // Reads the snapshot by reference, so it compares with whatever was last stored there.
    const auto resultChanged = [&] { return !(dialog()->result() == before); };
    const struct {
        const char* edit;
        // Edits build on each other and must keep this order: the percent is typed into the row
        // that the edit before it switched to math. Rows are looked up when the edit runs, not
        // when the table is built.
        std::function<void()> run;
        std::function<bool()> landed;
    } edits[] = {
        {"move the first rule down", [&] { ruleRow(0)->downArrow()->tap(); }, resultChanged},
        {"switch a source", [&] { choose(ruleRow(2)->sourceDropdown(), u"Total Income"_s); },
         resultChanged},
        {"switch a type", [&] { choose(ruleRow(3)->typeDropdown(), u"Math"_s); }, resultChanged},
        {"set a percent", [&] { typeInto(ruleRow(3)->percentCell(), u"50"_s); }, resultChanged},
        // A math rule for the store card, which pays only its minimum: nothing to pay.
        {"add a rule", [&] { editor()->addButton()->tap(); },
         [&] { return editor()->rows().size() == 7; }},
        {"remove a rule", [&] { ruleRow(1)->removeButton()->tap(); }, resultChanged},
        {"switch a mode", [&] { settings->paymentResults()->row(bills.c)->modeTag()->tap(); },
         resultChanged},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit);
        // Taken anew before each edit; with an older snapshot the wait below would succeed at
        // once.
        before = dialog()->result();
        e.run();
        // Waiting for the edit to land comes first, because until then both sides may still agree
        // on the old payments.
        ASSERT_TRUE(spinUntil(e.landed));
        EXPECT_TRUE(agree());
    }
}

TEST_F(SettingsWithDashboardTest, TheDialogCoversTheDashboardButNotTheMessageBar) {
    // The dashboard inside the program's window, as at start.
    prefs.setValue(u"selectedMonthId"_s, planId);
    auto* home = new DashboardScreen(*db, prefs);
    MainWindow main(prefs, home);
    main.resize(1280, 800);
    main.show();
    ASSERT_TRUE(spinUntil([&] { return home->computed().has_value(); }));
    QTest::mouseClick(home->findChild<QWidget*>(u"settingsButton"_s), Qt::LeftButton);
    overlay = home->findChild<SettingsOverlay*>();
    ASSERT_TRUE(overlay);
    auto* bar = main.findChild<MessageBar*>();
    bar->showMessage(u"Could not save."_s);
    // The message appears while the overlay is already open, so wait until the overlay matches the
    // dashboard's area again.
    ASSERT_TRUE(spinUntil([&] { return overlay->geometry() == home->rect(); }));
    // The two widgets may have different parents, so both boxes are mapped into the main window
    // before they are compared.
    const QRect barBox(bar->mapTo(&main, QPoint(0, 0)), bar->size());
    const QRect overlayBox(overlay->mapTo(&main, QPoint(0, 0)), overlay->size());
    // A hidden bar would make the overlap check below meaningless.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(barBox.intersects(overlayBox));
    overlay->dismiss();
}

}  // namespace
