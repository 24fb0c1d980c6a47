// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings_fixture.h"
#include "ui/common/buttons/glyph_button.h"
#include "ui/common/theme.h"
#include "ui/settings/buffer_section.h"
#include "ui/settings/payment_results.h"

using namespace Qt::StringLiterals;
using engine::MathSource;

namespace {

// Reads the WindowText role of the palette, the one a QLabel draws plain text with. A colour given
// through another role would go unnoticed by the checks that use this helper.
QColor colourOf(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

TEST_F(SettingsDialogTest, ShowsTheMonthAndItsMathSourcesInTheirColours) {
    // Income 30.00, spent 40.00 from an opening of 10.00: ledger and net are exactly zero, and
    // net minus the buffer of 5.00 is negative.
    setMonth(1000, 3000, 4000, 500);
    SettingsDialog* settings = open();
    EXPECT_EQ(settings->monthLabel()->text(), u"March 2026"_s);

    // The two zero rows pin the boundary: an amount of exactly $0.00 is still green, and the one
    // amount below zero is red.
    const struct {
        MathSource source;
        QString text;
        QRgb colour;
    } expected[] = {
        {MathSource::totalIncome, u"$30.00"_s, theme::accentGreen},
        {MathSource::ledgerRemaining, u"$0.00"_s, theme::accentGreen},
        {MathSource::netBalance, u"$0.00"_s, theme::accentGreen},
        {MathSource::netMinusBuffer, u"-$5.00"_s, theme::alertRed},
    };
    for (const auto& line : expected) {
        const QLabel* value = settings->mathSourcesSection()->valueLabel(line.source);
        EXPECT_EQ(value->text(), line.text);
        EXPECT_EQ(colourOf(value), QColor::fromRgba(line.colour)) << line.text.toStdString();
    }
    // The spoken name is written with the minus sign U+2212, while the amount -$5.00 above has an
    // ASCII hyphen. Text comparisons have to keep the two apart.
    EXPECT_EQ(
        accessibleName(settings->mathSourcesSection()->valueLabel(MathSource::netMinusBuffer)),
        u"Net \u2212 Buffer"_s);
}

TEST_F(SettingsDialogTest, TheMonthLabelNamesDecember) {
    // Has to come before open(), which loads the month that planId names at that moment.
    planId = insertPlan(*db, 2026, 12);
    EXPECT_EQ(open()->monthLabel()->text(), u"December 2026"_s);
}

TEST_F(SettingsDialogTest, ANegativeBufferIsStoredAsZeroAndEverythingFollowsAtOnce) {
    // Net balance is 3000 - 2000 = 1000, and less the buffer of 300 it is 700, so the rule on half
    // of it pays 350. With the buffer at zero it pays half of 1000, 500.
    setMonth(0, 3000, 2000, 300);
    const qint64 bill = addBill(u"Visa"_s, 5, 5000);
    addRule(bill, 1, 3, std::nullopt, 0.5);  // half of net minus buffer
    SettingsDialog* settings = open();
    EXPECT_EQ(settings->result().payments.value(bill), 350);
    // Kept from before the edit to show that a new buffer moves only net minus buffer and leaves
    // the other three sources as they were.
    const engine::MathSourceValues before = settings->sources();

    typeInto(settings->bufferSection()->cell(), u"-50.00"_s);

    // Recomputed at once, before the write has landed.
    EXPECT_EQ(settings->bufferCents(), 0);
    EXPECT_EQ(settings->bufferSection()->cell()->displayText(), u"$0.00"_s);
    EXPECT_EQ(settings->sources().netMinusBuffer, 1000);
    EXPECT_EQ(settings->sources().totalIncome, before.totalIncome);
    EXPECT_EQ(settings->sources().ledgerRemaining, before.ledgerRemaining);
    EXPECT_EQ(settings->sources().netBalance, before.netBalance);
    EXPECT_EQ(settings->result().payments.value(bill), 500);
    // Nothing here waits, so the refresh callback must have run exactly once by the time
    // typeInto() returns.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(stored(u"SELECT buffer_amount_cents FROM month_plans WHERE id = %1;"_s.arg(planId)),
              QStringList{u"0"_s});
}

TEST_F(SettingsDialogTest, ARefusedBufferWritesNothing) {
    setMonth(0, 3000, 2000, 300);
    SettingsDialog* settings = open();
    // A comma is not taken as a decimal point: the cell goes into its error state and the buffer
    // keeps its 300 cents.
    typeInto(settings->bufferSection()->cell(), u"12,50"_s);
    EXPECT_TRUE(settings->bufferSection()->cell()->hasError());
    EXPECT_EQ(settings->bufferCents(), 300);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(SettingsDialogTest, OnlyTheCloseButtonAsksTheDashboardToReload) {
    const struct {
        const char* how;
        // The lambdas look up the dialog and the overlay only when called, so the table can be
        // built before the first open() and serves the new overlay of each pass.
        std::function<void()> close;
        int refreshes;
    } cases[] = {
        {"close button", [this] { QTest::mouseClick(dialog()->closeButton(), Qt::LeftButton); }, 1},
        {"click outside",
         [this] { QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(10, 10)); }, 0},
        {"Escape", [this] { QTest::keyClick(overlay, Qt::Key_Escape); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The counter belongs to the fixture and outlives a pass; without the reset the refresh of
        // the close button would be counted for the next case.
        refreshes = 0;
        open();
        bool closed = false;
        QObject::connect(overlay, &SettingsOverlay::closed, overlay, [&] { closed = true; });
        c.close();
        EXPECT_TRUE(closed);
        // Deferred deletions are not run by merely processing events outside an event loop, so
        // they are sent explicitly. The QPointer turns null once the overlay is really destroyed.
        EXPECT_TRUE(spinUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return overlay.isNull();
        }));
        EXPECT_EQ(refreshes, c.refreshes);
    }
}

TEST_F(SettingsDialogTest, ClicksInsideTheDialogKeepItOpen) {
    open();
    // The point is in the dialog's own coordinates, close to its top edge, where a wrong hit test
    // would take it for a click outside.
    QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(200, 5));
    // Gives a close that was only queued the chance to happen before the overlay is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(overlay.isNull());
    EXPECT_TRUE(overlay->isVisible());
}

TEST_F(SettingsDialogTest, IsSevenHundredSixtyWideWithinTheWindowsMargins) {
    // With 60 pixels kept free on each side, a window of 1280 would leave 1160, so the width stops
    // at 760; a window of 840 leaves 840 - 120 = 720.
    const struct {
        QSize window;
        int width;
    } cases[] = {{{1280, 800}, 760}, {{840, 600}, 720}};
    for (const auto& c : cases) {
        // open() resizes only a window that is not yet visible, so the old one must go for the
        // next size to take effect.
        window.reset();
        open(c.window);
        const QRect box = dialog()->geometry();
        EXPECT_EQ(box.width(), c.width);
        EXPECT_GE(box.left(), 60);
        EXPECT_LE(box.right(), c.window.width() - 60);
        EXPECT_GE(box.top(), 40);
        EXPECT_LE(box.bottom(), c.window.height() - 40);
    }
}

TEST_F(SettingsDialogTest, TabStaysInsideTheDialog) {
    // Made before open(), which keeps an existing window, so that a focusable field lies outside
    // the dialog for Tab to escape to.
    window = std::make_unique<QWidget>();
    auto* outside = new QLineEdit(window.get());
    outside->setObjectName(u"outside"_s);
    open();
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), outside);
        // Also false when no widget has the focus, which ends the test before the next key would
        // be sent to a null widget.
        ASSERT_TRUE(overlay->isAncestorOf(QApplication::focusWidget()));
    }
}

TEST_F(SettingsDialogTest, WithoutRulesTheEditorIsEmptyAndTheResultsAreAbsent) {
    setMonth(0, 3000, 2000, 0);
    addBill(u"Visa"_s, 5, 5000);
    SettingsDialog* settings = open();
    // Both widgets are looked up by object name, and a changed name would make findChild() return
    // null here.
    EXPECT_TRUE(settings->rulesEditor()->findChild<QLabel*>(u"noRules"_s)->isVisible());
    EXPECT_FALSE(settings->rulesEditor()->findChild<QWidget*>(u"ruleHeader"_s)->isVisible());
    EXPECT_FALSE(settings->paymentResults()->isVisible());
}

}  // namespace
