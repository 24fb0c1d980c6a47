// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <chrono>
#include <memory>

#include "dashboard_fixture.h"
#include "ui/common/buttons/tap_button.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/theme.h"
#include "ui/top_bar/buffer_chip.h"
#include "ui/top_bar/elided_label.h"
#include "ui/top_bar/outstanding_overlay.h"

using namespace Qt::StringLiterals;

namespace {

// With no plans and no saved id, start-up makes the month of the fixture's today, March 2026. Its
// net balance is 0 and the status shows a new plan's buffer to be 30000 cents: 0 - 30000 gives the
// -$300.00 of the LOW text.
TEST_F(DashboardTest, FirstStartCreatesAndRemembersTheMonthOfToday) {
    start();
    const auto plan = await(months.getMonth(2026, 3));
    ASSERT_TRUE(plan.has_value());
    EXPECT_TRUE(showsMonth(plan->id));
    EXPECT_EQ(prefs.value(u"selectedMonthId"_s).toLongLong(), plan->id);
    EXPECT_EQ(text(u"monthTitle"_s), u"March"_s);
    EXPECT_EQ(text(u"yearLabel"_s), u"2026"_s);
    EXPECT_EQ(text(u"netBalance"_s), u"$0.00"_s);
    EXPECT_EQ(text(u"bufferStatus"_s), u"BUFFER: LOW (-$300.00)"_s);
}

TEST_F(DashboardTest, StartsWithTheSavedMonthAndFallsBackToTodayWhenItIsGone) {
    const qint64 january = createPlan(2026, 1);
    prefs.setValue(u"selectedMonthId"_s, january);
    start();
    EXPECT_TRUE(showsMonth(january));
    // The screen goes before the delete, so no running dashboard reacts to it. The second start
    // then meets a saved id whose row is missing.
    screen.reset();

    await(months.deleteMonth(january));
    start();
    const auto march = await(months.getMonth(2026, 3));
    ASSERT_TRUE(march.has_value());
    EXPECT_TRUE(showsMonth(march->id));
    // The fallback also replaces the stale id, so the next start finds its month directly.
    EXPECT_EQ(prefs.value(u"selectedMonthId"_s).toLongLong(), march->id);
}

TEST_F(DashboardTest, OnlyTheNewestLoadReachesTheScreen) {
    const qint64 january = createPlan(2026, 1);
    const qint64 february = createPlan(2026, 2);
    start();
    QList<qint64> shown;
    // The connection is made after start(), so the month shown at start-up is not recorded. The
    // screen is also the context object, which ends the connection when the screen is destroyed.
    QObject::connect(screen.get(), &DashboardScreen::monthShown, screen.get(),
                     [&] { shown.append(screen->computed()->data.plan.id); });

    // Both loads are on their way: once February is asked for, January's result is out of
    // date, whenever it arrives.
    screen->switchMonth(january);
    screen->switchMonth(february);
    // Months shown before February was asked for are legitimate, so the check skips that many
    // entries. If the count is 0 here, the whole list is checked.
    const qsizetype askedForFebruary = shown.size();
    ASSERT_TRUE(showsMonth(february));
    // January's result might arrive after February's, so the test goes on listening for a while
    // before it looks at the list.
    QTest::qWait(100);
    EXPECT_FALSE(shown.mid(askedForFebruary).contains(january));
    EXPECT_EQ(shown.last(), february);
    EXPECT_EQ(text(u"monthTitle"_s), u"February"_s);
}

TEST_F(DashboardTest, CloningFromDecemberStartsJanuaryOfTheNextYear) {
    // Today must be set before start(), because start-up decides then which month to create.
    today = QDate(2026, 12, 2);
    start();
    const qint64 december = *screen->currentMonthId();
    screen->cloneToNextMonth(shownEntry());
    // Each call reads the row again, so the same lambda serves for waiting, while January is
    // missing, and for the checks afterwards.
    const auto january = [&] { return await(months.getMonth(2027, 1)); };
    ASSERT_TRUE(spinUntil([&] { return january().has_value(); }));
    EXPECT_TRUE(showsMonth(january()->id));
    EXPECT_EQ(january()->clonedFromId, december);
    EXPECT_EQ(prefs.value(u"selectedMonthId"_s).toLongLong(), january()->id);

    // Cloning again from December only switches to the January that exists.
    screen->switchMonth(december);
    ASSERT_TRUE(showsMonth(december));
    // The saved id is put on December so that the last check can tell the two paths apart:
    // creating January saved its id, while moving to a January that already exists leaves the
    // saved id alone.
    prefs.setValue(u"selectedMonthId"_s, december);
    screen->cloneToNextMonth(shownEntry());
    EXPECT_TRUE(showsMonth(january()->id));
    EXPECT_EQ(prefs.value(u"selectedMonthId"_s).toLongLong(), december);
}

TEST_F(DashboardTest, TheAddSquareConfirmsAndClonesTheNextMonth) {
    start();
    const qint64 march = *screen->currentMonthId();
    auto* add = find<MonthSquare>(u"addMonthSquare"_s);
    ASSERT_NE(add, nullptr);
    // The add square can be found before it is offered, and a click counts only once it is
    // visible.
    ASSERT_TRUE(spinUntil([&] { return add->isVisible(); }));
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(confirmOpenDialog(), u"Ready to start planning April?"_s);

    std::optional<MonthPlan> april;
    ASSERT_TRUE(spinUntil([&] { return (april = await(months.getMonth(2026, 4))).has_value(); }));
    EXPECT_TRUE(showsMonth(april->id));
    EXPECT_EQ(april->clonedFromId, march);
    // April and March are squares of the grid now, April the current one.
    ASSERT_TRUE(spinUntil([&] { return find<MonthSquare>(u"monthSquare%1"_s.arg(march)); }));
    EXPECT_TRUE(find<MonthSquare>(u"monthSquare%1"_s.arg(april->id))->look().current);
    EXPECT_FALSE(find<MonthSquare>(u"monthSquare%1"_s.arg(march))->look().current);
}

// Whether a second tap offers deletion depends on the month's place relative to today, March 2026:
// March asks nothing, while May, which lies ahead, opens the question.
TEST_F(DashboardTest, DeletingTheShownFutureMonthShowsTheMonthBeforeIt) {
    const qint64 march = createPlan(2026, 3);
    const qint64 april = createPlan(2026, 4);
    const qint64 may = createPlan(2026, 5);
    prefs.setValue(u"selectedMonthId"_s, may);
    start();
    ASSERT_TRUE(showsMonth(may));
    ASSERT_TRUE(spinUntil([&] { return find<MonthSquare>(u"monthSquare%1"_s.arg(march)); }));

    // The present month offers no deletion: tapping it only switches to it.
    QTest::mouseClick(find<MonthSquare>(u"monthSquare%1"_s.arg(march)), Qt::LeftButton);
    ASSERT_TRUE(showsMonth(march));
    QTest::mouseClick(find<MonthSquare>(u"monthSquare%1"_s.arg(march)), Qt::LeftButton);
    // An absent dialog gives nothing to wait for, so the pause allows time for one to open before
    // its absence is checked.
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QTest::mouseClick(find<MonthSquare>(u"monthSquare%1"_s.arg(may)), Qt::LeftButton);
    ASSERT_TRUE(showsMonth(may));
    QTest::mouseClick(find<MonthSquare>(u"monthSquare%1"_s.arg(may)), Qt::LeftButton);
    EXPECT_EQ(confirmOpenDialog(), u"Delete May 2026?"_s);

    EXPECT_TRUE(showsMonth(april));
    EXPECT_FALSE(await(months.getMonth(2026, 5)).has_value());
    // The square itself has to disappear from the screen, not just become hidden: find must return
    // null for May's name.
    EXPECT_TRUE(spinUntil([&] { return !find<MonthSquare>(u"monthSquare%1"_s.arg(may)); }));
}

// A fresh month of today takes the only month's place, under its id, so that the one change
// can be undone whole.
TEST_F(DashboardTest, DeletingTheOnlyMonthPutsAFreshMonthOfTodayInItsPlace) {
    start();
    const qint64 first = *screen->currentMonthId();
    // The balance of 5000 marks the old plan. The replacement has the same id, so only its
    // contents can show that a fresh month has taken over.
    MonthPlansCompanion opening;
    opening.openingBalanceCents = 5000;
    await(months.updateMonthPlan(first, opening));
    // The screen must have loaded the 5000 before the delete. Otherwise the wait for a balance of
    // 0 further down could succeed on the data from before this change.
    ASSERT_TRUE(
        spinUntil([&] { return screen->computed()->data.plan.openingBalanceCents == 5000; }));
    screen->deleteMonth(first);
    ASSERT_TRUE(spinUntil([&] {
        // The computed month is an optional, so it is tested before it is read; the poll may run
        // at a moment when there is none.
        return screen->computed() && screen->computed()->data.plan.openingBalanceCents == 0;
    }));
    const std::optional<MonthPlan> again = await(months.getMonth(2026, 3));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->id, first);
    // One row means that the month was replaced, not that a second one was added beside it.
    EXPECT_EQ(rowCount(*db, u"month_plans"_s), 1);
    EXPECT_TRUE(showsMonth(first));
}

// A new plan has a buffer above zero, so the chip is visible at first. Typing -5 stores 0 rather
// than -500 cents, and a buffer of 0 is what hides the chip.
TEST_F(DashboardTest, ANegativeBufferIsStoredAsZeroAndHidesTheChip) {
    start();
    const qint64 id = *screen->currentMonthId();
    auto* chip = find<BufferChip>(u"bufferChip"_s);
    ASSERT_TRUE(chip->isVisible());

    auto* cell = find<InlineEditCell>(u"bufferAmount"_s);
    QTest::mouseClick(cell, Qt::LeftButton);
    ASSERT_TRUE(cell->isEditing());
    QTest::keyClicks(cell->editor(), u"-5"_s);
    QTest::keyClick(cell->editor(), Qt::Key_Return);

    ASSERT_TRUE(spinUntil([&] {
        return screen->computed() && screen->computed()->data.plan.bufferAmountCents == 0;
    }));
    // The wait above looked at what the screen holds. This reads the month through the DAO, so the
    // stored value is checked as well as the displayed one.
    EXPECT_EQ(await(months.loadMonthData(id)).plan.bufferAmountCents, 0);
    EXPECT_FALSE(chip->isVisible());
}

// The status is the net balance minus the buffer. 50000 - 30000 leaves +$200.00, an exact match
// still counts as OK, 29999 is one cent short, and -100 - 1 gives -$1.01. The month has no bills
// or other items, so its net balance equals the opening balance.
TEST_F(DashboardTest, BufferStatusFollowsTheNetBalance) {
    start();
    const qint64 id = *screen->currentMonthId();
    const struct {
        qint64 opening, buffer;
        const char16_t* status;
        bool ok;
    } cases[] = {{50000, 30000, u"BUFFER: OK (+$200.00)", true},
                 {30000, 30000, u"BUFFER: OK (+$0.00)", true},
                 {29999, 30000, u"BUFFER: LOW (-$0.01)", false},
                 {-100, 1, u"BUFFER: LOW (-$1.01)", false}};
    for (const auto& c : cases) {
        MonthPlansCompanion change;
        change.openingBalanceCents = c.opening;
        change.bufferAmountCents = c.buffer;
        await(months.updateMonthPlan(id, change));
        // The months watch reloads the dashboard after a write to the plan.
        ASSERT_TRUE(spinUntil([&] {
            return screen->computed() &&
                   screen->computed()->data.plan.openingBalanceCents == c.opening &&
                   screen->computed()->data.plan.bufferAmountCents == c.buffer;
        }));
        EXPECT_EQ(text(u"bufferStatus"_s), QString::fromUtf16(c.status));
        EXPECT_EQ(find<BufferChip>(u"bufferChip"_s)->isOk(), c.ok);
        // The colour of the net balance depends on its own sign, not on the buffer: 29999 against
        // 30000 reads LOW and is still green, while -100 is red.
        EXPECT_EQ(find<QLabel>(u"netBalance"_s)->palette().color(QPalette::WindowText),
                  QColor::fromRgba(c.opening < 0 ? theme::alertRed : theme::accentGreen));
    }
}

TEST_F(DashboardTest, OutstandingTotalsAndTheOverlaysTypeChange) {
    const qint64 march = createPlan(2026, 3);
    prefs.setValue(u"selectedMonthId"_s, march);
    // An outstanding balance may be missing, zero or positive, and the type may be missing too.
    // The four bills below cover these combinations.
    const auto addBill = [&](const QString& name, std::optional<qint64> outstanding,
                             std::optional<qint64> type) {
        BillDefinitionsCompanion bill = BillDefinitionsCompanion::insert(march, name, 1, 100, 0);
        bill.outstandingBalanceCents = outstanding;
        bill.balanceType = type;
        return await(months.addBill(bill));
    };
    const qint64 card = addBill(u"Card"_s, 120000, std::nullopt);  // no type: counts as Credit
    addBill(u"Car"_s, 500000, 1);
    addBill(u"Settled"_s, 0, 2);
    addBill(u"Untracked"_s, std::nullopt, 3);
    start();

    auto* block = find<QWidget>(u"outstandingBlock"_s);
    ASSERT_TRUE(block->isVisible());
    // The types are visited in a fixed order, so the lists compared below depend on which types
    // are visible and not on the order in which bills were added.
    const auto shownTypes = [&] {
        QStringList shown;
        for (const QString& type : {u"Credit"_s, u"Loan"_s, u"Mortgage"_s, u"Personal"_s}) {
            if (find<QWidget>(u"outstandingType"_s + type)->isVisible()) {
                shown << type;
            }
        }
        return shown;
    };
    // Mortgage and Personal stay hidden although a bill of each type exists: "Settled" has a
    // balance of 0 and "Untracked" has none.
    EXPECT_EQ(shownTypes(), (QStringList{u"Credit"_s, u"Loan"_s}));
    // The last label inside the type's block holds its total; 120000 cents are shown as $1,200.00.
    const auto creditText =
        find<QWidget>(u"outstandingTypeCredit"_s)->findChildren<QLabel*>().last()->text();
    EXPECT_EQ(creditText, u"$1,200.00"_s);

    QTest::mouseClick(block, Qt::LeftButton);
    OutstandingOverlay* overlay = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        overlay = screen->findChild<OutstandingOverlay*>();
        return overlay != nullptr;
    }));
    // Only bills with a balance of at least a cent are listed; the card's Credit is selected.
    EXPECT_NE(overlay->findChild<QWidget*>(u"outstandingBill%1"_s.arg(card)), nullptr);
    // Two bills are listed, Card and Car, with four type chips each.
    EXPECT_EQ(overlay->findChildren<TypeChip*>().size(), 8);
    QWidget* cardRow = overlay->findChild<QWidget*>(u"outstandingBill%1"_s.arg(card));
    EXPECT_TRUE(cardRow->findChild<TypeChip*>(u"typeChipCredit"_s)->isSelected());

    // A closed overlay may be deleted while the test is still waiting. QPointer turns null when
    // that happens, whereas the plain pointer would be left dangling.
    QPointer<OutstandingOverlay> open(overlay);
    QTest::mouseClick(cardRow->findChild<TypeChip*>(u"typeChipMortgage"_s), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return open.isNull() || !open->isVisible(); }));
    // Card was the only Credit bill, so Credit disappears when it becomes a Mortgage, and Mortgage
    // appears because it now has a balance.
    ASSERT_TRUE(spinUntil([&] { return shownTypes() == QStringList{u"Loan"_s, u"Mortgage"_s}; }));
    const auto bills = await(months.loadMonthData(march)).bills;
    // The bill is found by its id, so the check does not depend on the order in which the month's
    // bills are loaded.
    const auto stored = std::find_if(bills.cbegin(), bills.cend(),
                                     [&](const BillDefinition& b) { return b.id == card; });
    EXPECT_EQ(stored->balanceType, 2);
}

TEST_F(DashboardTest, AClickOutsideTheOverlayClosesItWithoutAChange) {
    const qint64 march = createPlan(2026, 3);
    prefs.setValue(u"selectedMonthId"_s, march);
    BillDefinitionsCompanion bill = BillDefinitionsCompanion::insert(march, u"Card"_s, 1, 100, 0);
    bill.outstandingBalanceCents = std::optional<qint64>(5000);
    await(months.addBill(bill));
    start();

    QTest::mouseClick(find<QWidget>(u"outstandingBlock"_s), Qt::LeftButton);
    OutstandingOverlay* overlay = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        overlay = screen->findChild<OutstandingOverlay*>();
        return overlay != nullptr;
    }));
    // The point lies 40 pixels to the right of and below the panel's corner, and the click is sent
    // to the overlay itself, so it lands beside the panel.
    const QPoint outside = overlay->panel()->geometry().bottomRight() + QPoint(40, 40);
    QPointer<OutstandingOverlay> open(overlay);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, outside);
    EXPECT_TRUE(spinUntil([&] { return open.isNull() || !open->isVisible(); }));
    // The stored type must still be missing. The overlay presents such a bill as Credit, and
    // closing it must not write that choice down.
    EXPECT_EQ(await(months.loadMonthData(march)).bills.first().balanceType, std::nullopt);
}

TEST_F(DashboardTest, TheOverlayClosingWithNowhereToGiveFocusBackLeavesNoFocusRing) {
    const qint64 march = createPlan(2026, 3);
    prefs.setValue(u"selectedMonthId"_s, march);
    BillDefinitionsCompanion bill = BillDefinitionsCompanion::insert(march, u"Card"_s, 1, 100, 0);
    bill.outstandingBalanceCents = std::optional<qint64>(5000);
    await(months.addBill(bill));
    start();
    screen->activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // focus checks would mean nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // An activated window rests its focus on the screen itself; start from nothing focused, so
    // that the overlay has nowhere to give the focus back to.
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    ASSERT_EQ(QApplication::focusWidget(), nullptr);

    const struct {
        const char* name;
        // Each way of closing is a function of the overlay, because every round opens a new one
        // and works out the outside point from that overlay's panel.
        std::function<void(OutstandingOverlay*)> close;
    } ways[] = {
        {"Escape", [](OutstandingOverlay* overlay) { QTest::keyClick(overlay, Qt::Key_Escape); }},
        {"a click outside",
         [](OutstandingOverlay* overlay) {
             QTest::mouseClick(overlay, Qt::LeftButton, {},
                               overlay->panel()->geometry().bottomRight() + QPoint(40, 40));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QTest::mouseClick(find<QWidget>(u"outstandingBlock"_s), Qt::LeftButton);
        OutstandingOverlay* overlay = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            // The overlay closed before may still wait for its deletion.
            for (OutstandingOverlay* shown : screen->findChildren<OutstandingOverlay*>()) {
                if (shown->isVisible()) {
                    overlay = shown;
                }
            }
            // The overlay must have taken the focus before it is closed. Otherwise there would be
            // no focus to give up, and the final check would pass without testing anything.
            return overlay != nullptr && overlay->hasFocus();
        }));
        QPointer<OutstandingOverlay> open(overlay);
        way.close(overlay);
        ASSERT_TRUE(spinUntil([&] { return open.isNull() || !open->isVisible(); }));
        // The streamed text is evaluated only when the check fails. A focus widget exists in that
        // case, so asking for its name does not dereference null.
        EXPECT_EQ(QApplication::focusWidget(), nullptr)
            << QApplication::focusWidget()->objectName().toStdString();
    }
}

TEST_F(DashboardTest, TabWalksTheTopBarInReadingOrderAndEnterOrSpaceActs) {
    // Months made out of order, and one in the year before, so that the year arrow shows.
    const qint64 march = createPlan(2026, 3);
    // January is created after March and so has the later id. The expected tab order still puts it
    // first, which shows that the order follows the calendar and not creation.
    const qint64 january = createPlan(2026, 1);
    createPlan(2025, 12);
    BillDefinitionsCompanion bill = BillDefinitionsCompanion::insert(march, u"Car"_s, 1, 100, 0);
    bill.outstandingBalanceCents = std::optional<qint64>(5000);
    await(months.addBill(bill));
    prefs.setValue(u"selectedMonthId"_s, march);
    start();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));

    find<QWidget>(u"outstandingBlock"_s)->setFocus(Qt::TabFocusReason);
    QStringList visited{QApplication::focusWidget()->objectName()};
    // The limit of ten stops the walk if Tab goes round without reaching the settings button. The
    // list visited so far then appears in the failed comparison.
    while (visited.size() < 10 && visited.last() != u"settingsButton"_s) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    // There is no "nextYear" in the walk because no later year has months, and December 2025 has
    // no square in the grid of 2026.
    EXPECT_EQ(visited, (QStringList{u"outstandingBlock"_s, u"previousYear"_s,
                                    u"monthSquare%1"_s.arg(january), u"monthSquare%1"_s.arg(march),
                                    u"addMonthSquare"_s, u"moreButton"_s, u"settingsButton"_s}));

    // Enter and Space on a month square show that month.
    const struct {
        // Key_Return is the main key and Key_Enter the one on the keypad. The targets alternate,
        // starting from March on screen, so each press has to change the shown month and none
        // passes merely because its month was already there.
        Qt::Key key;
        qint64 target;
    } presses[] = {{Qt::Key_Return, january}, {Qt::Key_Space, march}, {Qt::Key_Enter, january}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.key);
        // The square is looked up again for every press, since each one shows another month and
        // the grid may have changed with it.
        MonthSquare* target = square(press.target);
        ASSERT_NE(target, nullptr);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, press.key);
        EXPECT_TRUE(showsMonth(press.target));
    }
}

TEST_F(DashboardTest, AFocusRingShowsOnlyForFocusMovedByTheKeyboard) {
    createPlan(2026, 3);
    start();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // The cast gives null both when nothing has the focus and when the focused widget is not a
    // TapButton.
    const auto focusedButton = [] { return qobject_cast<TapButton*>(QApplication::focusWidget()); };

    // A window activated without a focus widget (at start, or when a question closes) hands
    // focus to its first control, as this does.
    auto* first = find<TapButton>(u"addMonthSquare"_s);
    // The focus reason is what makes the difference: the same button would count as reached by
    // keyboard if the reason were a Tab.
    first->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_FALSE(first->showsFocusRing());

    // Tab moves focus on, with a ring.
    TapButton* tabbed = nullptr;
    // Tab may pass through widgets that are not TapButtons, so it is pressed until one is reached,
    // ten times at most.
    for (int presses = 0; presses < 10 && tabbed == nullptr; ++presses) {
        // With no focus widget the key goes to the screen itself, because keyClick needs a widget
        // to send to.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen.get(),
                        Qt::Key_Tab);
        tabbed = focusedButton();
    }
    ASSERT_NE(tabbed, nullptr);
    EXPECT_TRUE(tabbed->showsFocusRing()) << tabbed->objectName().toStdString();
}

TEST_F(DashboardTest, LongBillNamesInTheOverlayAreCutToTheRoomTheChipsLeave) {
    const qint64 march = createPlan(2026, 3);
    prefs.setValue(u"selectedMonthId"_s, march);
    const QString longName = u"Credit card of the bank with the longest name in the country"_s;
    const QString longSubtitle = u"a subtitle that goes on and on about the card and its terms"_s;
    // The three bills separate the two labels: a long name is cut with or without a subtitle, and
    // a short name stays whole even when the subtitle beside it is cut.
    const struct {
        QString name;
        std::optional<QString> subtitle;
        bool nameCut;
    } bills[] = {
        {longName, longSubtitle, true},
        {longName, std::nullopt, true},
        {u"Car"_s, longSubtitle, false},
    };
    QList<qint64> ids;
    for (const auto& b : bills) {
        BillDefinitionsCompanion bill = BillDefinitionsCompanion::insert(march, b.name, 1, 100, 0);
        bill.subtitle = b.subtitle;
        // A positive balance is what gets a bill listed in the overlay, so each of the three has
        // one.
        bill.outstandingBalanceCents = std::optional<qint64>(5000);
        ids.append(await(months.addBill(bill)));
    }
    start();
    QTest::mouseClick(find<QWidget>(u"outstandingBlock"_s), Qt::LeftButton);
    OutstandingOverlay* overlay = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (overlay = screen->findChild<OutstandingOverlay*>()); }));
    // The chips and labels are measured below, so the panel has to be on screen first.
    ASSERT_TRUE(spinUntil([&] { return overlay->panel()->isVisible(); }));

    const QRect panel = overlay->panel()->rect();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(bills[i].name.toStdString());
        QWidget* row = overlay->findChild<QWidget*>(u"outstandingBill%1"_s.arg(ids[i]));
        ASSERT_NE(row, nullptr);
        for (TypeChip* chip : row->findChildren<TypeChip*>()) {
            // A chip's own position is relative to its direct parent. Mapping its corner to the
            // panel puts both rectangles in the same coordinates before they are compared.
            const QRect onPanel(chip->mapTo(overlay->panel(), QPoint(0, 0)), chip->size());
            EXPECT_TRUE(panel.contains(onPanel)) << chip->objectName().toStdString();
        }
        auto* name = row->findChild<ElidedLabel*>(u"outstandingName"_s);
        // U+2026 is the ellipsis that ends a shortened text. The next check adds that an uncut
        // name is shown exactly as it was entered.
        EXPECT_EQ(name->shownText().endsWith(QChar(0x2026)), bills[i].nameCut);
        EXPECT_EQ(name->shownText() == bills[i].name, !bills[i].nameCut);
        auto* subtitle = row->findChild<ElidedLabel*>(u"outstandingSubtitle"_s);
        // A bill without a subtitle must have no subtitle label at all, rather than an empty one
        // taking up room.
        EXPECT_EQ(subtitle != nullptr, bills[i].subtitle.has_value());
        if (subtitle != nullptr) {
            // Both subtitles in the table are the long one, so any subtitle that is shown must
            // have been cut.
            EXPECT_NE(subtitle->shownText(), *bills[i].subtitle);
        }
    }
}

TEST_F(DashboardTest, AFileThatIsNotADatabaseIsReportedAndLeftUntouched) {
    // The screen was built on a reference to the database object, so it has to be destroyed first.
    // The same order is kept wherever the tests take the two down.
    screen.reset();
    db.reset();
    QFile file(dbPath);
    // Opening for writing truncates the file, so nothing of the earlier database is left in front
    // of or behind the junk.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray junk(4096, 'x');
    file.write(junk);
    // Closing writes out what QFile still buffers, so the database object opens the complete 4096
    // bytes.
    file.close();

    db = std::make_unique<AppDatabase>(dbPath);
    screen = std::make_unique<DashboardScreen>(*db, prefs, clock);
    screen->show();
    ASSERT_TRUE(spinUntil([&] { return failurePageShown(); }));
    EXPECT_EQ(text(u"openFailureTitle"_s), u"The budget file could not be opened."_s);
    const QString details = find<QTextEdit>(u"openFailureDetails"_s)->toPlainText();
    EXPECT_TRUE(details.contains(dbPath));
    EXPECT_TRUE(details.contains(u"not a database"_s)) << details.toStdString();
    // Trying again is offered when another program holds the file, but not here, where the
    // contents themselves are the obstacle.
    EXPECT_FALSE(find<QWidget>(u"tryAgain"_s)->isVisible());

    screen.reset();
    db.reset();
    // The bytes are read back after the database object is gone, so anything it might have written
    // while closing would be noticed too.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), junk);
}

// A newer file under a path far wider than the window: the path wraps anywhere and the whole
// reason stays on screen, and selectable.
TEST_F(DashboardTest, TheFailurePageShowsTheWholeReasonUnderALongPath) {
    screen.reset();
    db.reset();
    // Each folder name has 100 characters, within the usual limit of 255 for one name, while the
    // whole path exceeds 200 characters and contains two long stretches without a space.
    const QString folder = dir.filePath(QString(100, u'd') + u'/' + QString(100, u'e'));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + u"/tally_nest.sqlite"_s;
    {
        // The inspector lives only in this block, so its connection is closed and the file
        // complete before the bytes are recorded.
        FileInspector file(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // SQLite leaves user_version to the application. Setting 9, above the 6 named in the
        // message, is enough to make an otherwise empty file count as newer.
        file.exec(u"PRAGMA user_version = 9;"_s);
    }
    const QByteArray before = fileBytes(path);

    db = std::make_unique<AppDatabase>(path);
    screen = std::make_unique<DashboardScreen>(*db, prefs, clock);
    // The size is fixed so that the text has to wrap; the width of under 700 expected below only
    // makes sense for a window 900 wide.
    screen->resize(900, 600);
    screen->show();
    ASSERT_TRUE(spinUntil([&] { return failurePageShown(); }));
    auto* page = find<QWidget>(u"openFailurePage"_s);
    auto* details = find<QTextEdit>(u"openFailureDetails"_s);
    const QString reason =
        u"This budget file was written by a newer version of tally-nest (file version 9). "
        "This version reads versions up to 6."_s;
    EXPECT_EQ(details->toPlainText(), path + u"\n\n"_s + reason);
    // Laid out at the page's width, the text is no taller than the widget, which lies inside
    // the page.
    ASSERT_TRUE(spinUntil([&] {
        // The text is laid out again as the page takes its size, so the two heights are polled
        // until they agree rather than compared once.
        return details->height() >= details->document()->size().height() &&
               details->document()->textWidth() < 700;
    }));
    // The bottom edge of the text widget is converted to the page's coordinates. A widget tall
    // enough for its text could still reach past the end of the page.
    EXPECT_LE(details->mapTo(page, QPoint(0, details->height())).y(), page->height());
    EXPECT_TRUE(details->textInteractionFlags() & Qt::TextSelectableByMouse);

    screen.reset();
    db.reset();
    // Comparing inside EXPECT_TRUE means that a failure reports just the expression and does not
    // print the contents of two binary files.
    EXPECT_TRUE(fileBytes(path) == before);
}

// Another program holds the file at start-up: a page says so after one wait for the lock, and
// "Try again" opens the file once it is free, with everything the dashboard watches. The same
// with a saved month, whose load fails on the lock, not because the month is gone.
TEST_F(DashboardTest, AFileAnotherProgramHoldsCanBeOpenedAgainWithTryAgain) {
    const qint64 march = createPlan(2026, 3);
    screen.reset();
    db.reset();
    // March stays in the file for both rounds. It is the month of today as well as the saved one,
    // so each round must end on the same plan, by a different route.
    for (const bool savedMonth : {false, true}) {
        SCOPED_TRACE(savedMonth ? "saved month" : "no saved month");
        if (savedMonth) {
            prefs.setValue(u"selectedMonthId"_s, march);
        }
        FileInspector other(dbPath);
        // The transaction stays open until the COMMIT below, which spans the first attempt to open
        // the file and the first click on "Try again".
        other.exec(u"BEGIN EXCLUSIVE;"_s);

        // The short wait of 100 milliseconds keeps the two failing attempts of each round brief.
        db = std::make_unique<AppDatabase>(dbPath, std::chrono::milliseconds(100));
        screen = std::make_unique<DashboardScreen>(*db, prefs, clock);
        screen->show();
        ASSERT_TRUE(spinUntil([&] { return failurePageShown(); }));
        auto* page = find<QWidget>(u"openFailurePage"_s);
        EXPECT_EQ(text(u"openFailureTitle"_s), u"Another program is using the budget file."_s);
        auto* tryAgain = find<QPushButton>(u"tryAgain"_s);
        ASSERT_TRUE(tryAgain->isVisible());
        EXPECT_EQ(tryAgain->accessibleName(), u"Try again"_s);

        // Still held: the page comes back.
        QTest::mouseClick(tryAgain, Qt::LeftButton);
        // The page hides as soon as the button is clicked. Checking this first ensures that the
        // wait after it sees the second failure and not the page left over from the first.
        EXPECT_FALSE(page->isVisible());
        ASSERT_TRUE(spinUntil([&] { return page->isVisible(); }));

        other.exec(u"COMMIT;"_s);
        QTest::mouseClick(tryAgain, Qt::LeftButton);
        // A computed month proves more than a hidden page: the file was opened and the month
        // loaded, without building a new screen.
        ASSERT_TRUE(spinUntil([&] { return screen->computed().has_value(); }));
        EXPECT_TRUE(showsMonth(march));
        // The month list, watched from the start, arrived after all.
        EXPECT_TRUE(spinUntil([&] {
            auto* square = find<QWidget>(u"monthSquare%1"_s.arg(march));
            return square != nullptr && square->isVisible();
        }));
        screen.reset();
        db.reset();
    }
}

}  // namespace
