// SPDX-License-Identifier: GPL-3.0-or-later
// The window's undo history over a real file: keys, the change bar, the month shown, failures.

#include "ui/window/undo_history.h"

#include <QLabel>
#include <QPushButton>
#include <random>

#include "dashboard_base_fixture.h"
#include "engine/month_start.h"
#include "ui/common/buttons/tap_button.h"
#include "ui/window/main_window.h"
#include "ui/window/window_geometry.h"

using namespace Qt::StringLiterals;

namespace {

// Runs a real window, dashboard and undo history over one seeded budget file, with keys and clicks
// going in at the widgets and results read from the file, the history's counts and the bar labels.
// A test seeds its rows first and then calls start(), because seeding writes must not become undo
// steps. From then on it changes data through write() or the screen, presses keys, waits with
// settled() and compares file dumps.
class UndoWindowTest : public SeededMonthFixture {
protected:
    // The fixture's screen pointer and the window both hold the dashboard, so the pointer lets go
    // first; otherwise it would be deleted twice.
    void TearDown() override {
        // The window owns the dashboard.
        screen.release();
        // The window goes before the history, since keepHistory() gave it that object to use.
        window.reset();
        history.reset();
        SeededMonthFixture::TearDown();
    }

    // Builds the parts in the order they depend on each other: dashboard, window, history, and
    // only then the visible window. It has to return void because the ASSERT macros inside it
    // return from it.
    void start() {
        // Set before the dashboard is built, so that the choice of the seeded month is already
        // there when the dashboard looks for it.
        prefs.setValue(u"selectedMonthId"_s, planId);
        auto* dashboard = new DashboardScreen(*db, prefs, clock);
        screen.reset(dashboard);
        window = std::make_unique<MainWindow>(prefs, dashboard);
        window->reportWriteFailures(*db);
        // The seeding writes are announced still; the history starts after them, as the
        // program's starts before any write.
        QCoreApplication::processEvents();
        history = std::make_unique<UndoHistory>(*db, dashboard->historyScreen());
        window->keepHistory(*history);
        window->showWith(windowOptionsFrom(prefs));
        // Key presses go to the focus widget, and Qt has one only in an active window, so start()
        // waits for activation before a test may press anything.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(spinUntil([&] { return screen->computed().has_value(); }));
    }

    // Waits for the write and for the history to take it in.
    template <typename T>
    void write(QFuture<T> future) {
        // The future is finished first and the event loop run second: the history hears of a write
        // through queued events, so undoCount() read straight after the await could still be the
        // old number.
        await(std::move(future));
        QCoreApplication::processEvents();
    }

    // Presses a key where the focus is, as the user does.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // An open editor thus gets the key before the window's own shortcuts do. With no focus
        // widget the window itself takes the key.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : window.get(), key, modifiers);
    }

    // Waits for the history to go idle and then for the dashboard to have computed data. In the
    // other order the data from before the undo could satisfy the wait. It returns false when
    // either wait runs out of time, so callers assert it.
    bool settled() {
        return spinUntil([&] { return !history->isBusy(); }) &&
               spinUntil([&] { return screen->computed().has_value(); });
    }

    // Looks up by object name and gives null when there is no such child; callers use the result
    // at once, so the name must exist in the window.
    QWidget* bar(const QString& name) { return window->findChild<QWidget*>(name); }
    // A missing label reads as an empty string, so a text comparison fails with a message instead
    // of crashing.
    QString barText(const QString& name) {
        auto* label = window->findChild<QLabel*>(name);
        return label != nullptr ? label->text() : QString();
    }

    // Gives null while the row that holds the button is not built yet, which is why the caller
    // polls it rather than asking once.
    TapButton* buttonNamed(const QString& accessible) {
        for (auto* button : window->findChildren<TapButton*>()) {
            if (button->accessibleName() == accessible) {
                return button;
            }
        }
        return nullptr;
    }

    // Owns the dashboard that the fixture's screen pointer also points to.
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<UndoHistory> history;
};

TEST_F(UndoWindowTest, RemovingAPayPeriodShowsTheBarWhoseUndoButtonBringsItBack) {
    const qint64 first = addPaycheck(1, march(1), 200000);
    const qint64 second = addPaycheck(2, march(15), 210000);
    // Both periods get items, so that bringing back the second one must also bring back its own
    // two rows and leave the first period's row alone.
    addItem(first, u"Rent"_s, 90000, march(2));
    addItem(second, u"Groceries"_s, 12000, march(16));
    addItem(second, u"Phone"_s, 4000, march(17), 1);
    start();
    // Taken after start(), so that anything written while opening is in both dumps and only the
    // removal and its undo can make them differ.
    const QStringList before = dumpFile(dbPath);

    TapButton* remove = nullptr;
    // The assignment inside the condition is meant: it keeps the found button for the tap, and the
    // pointer's truth value ends the wait.
    ASSERT_TRUE(spinUntil([&] { return (remove = buttonNamed(u"Remove pay period 2"_s)); }));
    remove->tap();
    ASSERT_TRUE(shows([](const MonthData& data) { return data.paychecks.size() == 1; }));

    ASSERT_TRUE(spinUntil([&] { return bar(u"changeBar"_s)->isVisible(); }));
    EXPECT_EQ(barText(u"changeBarText"_s), u"Removed pay period #2"_s);
    EXPECT_EQ(bar(u"changeBar"_s)->accessibleName(), u"Removed pay period #2"_s);
    auto* undo = window->findChild<QPushButton*>(u"changeBarUndo"_s);
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isVisible());
    EXPECT_EQ(undo->text(), u"Undo"_s);

    QTest::mouseClick(undo, Qt::LeftButton);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(shows([](const MonthData& data) { return data.paychecks.size() == 2; }));
    // Compares the whole file and not just the number of periods, so a returned row with a new id
    // or a lost item would show.
    EXPECT_EQ(dumpFile(dbPath), before);
    EXPECT_EQ(barText(u"changeBarText"_s), u"Undid: remove pay period #2"_s);
    // The bar stays in use to report the undo, but without its button; going forward again is left
    // to the keys.
    EXPECT_FALSE(undo->isVisible());

    // Redo removes it again and says so.
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(shows([](const MonthData& data) { return data.paychecks.size() == 1; }));
    EXPECT_EQ(barText(u"changeBarText"_s), u"Redid: remove pay period #2"_s);
}

TEST_F(UndoWindowTest, UndoAfterSwitchingMonthShowsTheMonthItChanged) {
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    const qint64 item = addItem(paycheck, u"Rent"_s, 90000, march(2));
    const qint64 february = insertPlan(*db, 2026, 2);
    start();

    // Only the description is named in the change, and it is made while March is shown. The undo
    // below therefore has to find its way back to March by itself.
    write(months.updatePayPeriodItem(item, {.description = u"Rent and water"_s}));
    screen->switchMonth(february);
    // The data can be absent or still March's just after the switch, so the wait checks both that
    // it exists and that it is February's.
    ASSERT_TRUE(spinUntil(
        [&] { return screen->computed() && screen->computed()->data.plan.id == february; }));

    press(Qt::Key_Z);
    ASSERT_TRUE(settled());
    // value(0) gives an empty default for a missing row instead of failing, so the check is simply
    // false until the right month and item are shown.
    ASSERT_TRUE(shows([&](const MonthData& data) {
        return data.plan.id == planId &&
               data.paychecks.value(0).items.value(0).description == u"Rent"_s;
    }));
    // The one edit moved from the undo side to the redo side. Switching to February added no step
    // of its own, or the count here would not be 0.
    EXPECT_EQ(history->undoCount(), 0);
    EXPECT_EQ(history->redoCount(), 1);
}

TEST_F(UndoWindowTest, CtrlZInAnOpenEditorUndoesTheTextNotTheLastChange) {
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    const qint64 item = addItem(paycheck, u"Rent"_s, 90000, march(2));
    start();
    // Puts one step in the history, so that a Ctrl+Z slipping past the editor would have something
    // to take back and be noticed.
    write(months.updatePayPeriodItem(item, {.amountCents = 95000}));
    ASSERT_EQ(history->undoCount(), 1);

    InlineEditCell* cell = nullptr;
    // Cells are rebuilt when the data changes, so the search repeats until one with this
    // accessible name exists.
    ASSERT_TRUE(spinUntil([&] {
        for (auto* candidate : window->findChildren<InlineEditCell*>()) {
            if (accessibleName(candidate) == u"Charge, Rent"_s) {
                cell = candidate;
            }
        }
        return cell != nullptr;
    }));
    ASSERT_TRUE(openCell(cell));
    QTest::keyClicks(cell->editor(), u"12"_s);
    // Read back from the editor rather than assumed, since it depends on what the editor held when
    // the typing began.
    const QString typed = cell->editor()->text();

    // The open editor has the focus, so press() sends the key there and not to the window.
    press(Qt::Key_Z);
    QCoreApplication::processEvents();
    EXPECT_TRUE(cell->isEditing());
    // Checks only that the typing was taken back, while the lines below check that the stored
    // 95000 and its undo step were left alone.
    EXPECT_NE(cell->editor()->text(), typed);
    EXPECT_EQ(history->undoCount(), 1);
    EXPECT_FALSE(history->isBusy());
    EXPECT_EQ(stored().paychecks.value(0).items.value(0).amountCents, 95000);

    // Both redo keys give the typing back, and leave the history alone.
    for (const QKeyCombination redo : {QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
                                       Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z}) {
        // In the first round the typing is already taken back, so this Ctrl+Z finds nothing left
        // in the editor and still must not reach the history. In the second round it takes back
        // what the first redo key restored.
        press(Qt::Key_Z);
        press(redo.key(), redo.keyboardModifiers());
        QCoreApplication::processEvents();
        EXPECT_EQ(cell->editor()->text(), typed);
        EXPECT_EQ(history->undoCount(), 1);
        EXPECT_EQ(history->redoCount(), 0);
        EXPECT_FALSE(history->isBusy());
    }
}

TEST_F(UndoWindowTest, AFailedUndoShowsTheMessageBarAndKeepsTheHistory) {
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    const qint64 item = addItem(paycheck, u"Rent"_s, 90000, march(2));
    start();
    write(months.updatePayPeriodItem(item, {.amountCents = 95000}));
    const QStringList after = dumpFile(dbPath);
    const auto setQueryOnly = [&](bool on) {
        await(db->run([on](SQLite::Database& c) {
            c.exec(on ? "PRAGMA query_only = 1;" : "PRAGMA query_only = 0;");
        }));
    };

    setQueryOnly(true);
    press(Qt::Key_Z);
    // The wait is for the message bar, the place for failures; the change bar reports changes that
    // went through.
    ASSERT_TRUE(spinUntil([&] { return bar(u"messageBar"_s)->isVisible(); }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(barText(u"messageBarText"_s), u"Could not save: the budget file is read-only."_s);
    EXPECT_EQ(dumpFile(dbPath), after);
    // A write failure can pass, so the step stays on the undo side and nothing moves to redo. A
    // step whose row was changed elsewhere is treated differently and dropped, as a later test
    // shows.
    EXPECT_EQ(history->undoCount(), 1);
    EXPECT_EQ(history->redoCount(), 0);

    // Writable again, the same undo goes through.
    setQueryOnly(false);
    // Proves that the kept step is still usable: the amount goes from 95000 back to 90000 with no
    // new edit in between.
    press(Qt::Key_Z);
    ASSERT_TRUE(settled());
    EXPECT_EQ(stored().paychecks.value(0).items.value(0).amountCents, 90000);
    EXPECT_EQ(history->undoCount(), 0);
}

TEST_F(UndoWindowTest, AFileOpenedAgainStartsAnEmptyHistory) {
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    const qint64 item = addItem(paycheck, u"Rent"_s, 90000, march(2));
    start();
    write(months.updatePayPeriodItem(item, {.amountCents = 95000}));
    // The backup is made between the two edits, so it holds 95000 while the live file goes on to
    // 97000, and the amount tells the two files apart.
    const QString backup = await(db->backUp()).path;
    write(months.updatePayPeriodItem(item, {.amountCents = 97000}));
    ASSERT_EQ(history->undoCount(), 2);

    // The restored copy is another file: the steps recorded on the old one no longer apply.
    await(db->restore(backup));
    // The history is emptied through an event after the restore, so the count is polled and not
    // read once.
    ASSERT_TRUE(spinUntil([&] { return history->undoCount() == 0; }));
    EXPECT_EQ(history->redoCount(), 0);
    ASSERT_TRUE(shows([](const MonthData& data) {
        return data.paychecks.value(0).items.value(0).amountCents == 95000;
    }));
    const QStringList restored = dumpFile(dbPath);
    // With no steps left the key must do nothing. A leftover step would put 95000 or 90000 into
    // the restored file, and the dump would show it where the amount differs.
    press(Qt::Key_Z);
    ASSERT_TRUE(settled());
    EXPECT_EQ(dumpFile(dbPath), restored);
}

TEST_F(UndoWindowTest, UndoingAMonthDeleteBringsTheMonthBackAndShowsIt) {
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    addItem(paycheck, u"Rent"_s, 90000, march(2));
    // The month gets a bill, a rule, a payout and a misc item besides its paycheck, so the dump
    // comparison covers rows from several tables that go with the month.
    const qint64 bill = addBill(u"Phone"_s, 20, 4000);
    await(settingsDao.addPaymentRule(PaymentRulesCompanion::insert(planId, bill, 0, 0, 0)));
    addPayout(0, u"Gift"_s, 5000, march(9));
    addMiscItem(u"Coffee"_s, 800);
    // A second month gives the screen somewhere to go after the delete, so no replacement month
    // has to be made.
    const qint64 february = insertPlan(*db, 2026, 2);
    start();
    const QStringList before = dumpFile(dbPath);

    screen->deleteMonth(planId);
    ASSERT_TRUE(spinUntil([&] { return screen->currentMonthId() == february; }));
    EXPECT_EQ(barText(u"changeBarText"_s), u"Deleted March 2026"_s);

    press(Qt::Key_Z);
    ASSERT_TRUE(settled());
    // Matching on planId shows that the month came back under its old id, and was not made anew as
    // another March 2026.
    ASSERT_TRUE(shows([&](const MonthData& data) { return data.plan.id == planId; }));
    EXPECT_EQ(dumpFile(dbPath), before);
    EXPECT_EQ(barText(u"changeBarText"_s), u"Undid: delete March 2026"_s);

    // Redo has to repeat the navigation as well as the delete, since the month on screen is gone
    // again.
    press(Qt::Key_Y);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(spinUntil([&] { return screen->currentMonthId() == february; }));
    EXPECT_EQ(barText(u"changeBarText"_s), u"Redid: delete March 2026"_s);
}

TEST_F(UndoWindowTest, UndoingAMonthStartRemovesItAndReturnsToTheMonthBefore) {
    addPaycheck(1, march(1), 200000);
    start();
    const QStringList before = dumpFile(dbPath);

    // Starting from March 2026 gives April 2026, which the wait below recognises by month number 4
    // because its id is not known in advance.
    screen->cloneToNextMonth({.id = planId, .year = 2026, .month = 3});
    ASSERT_TRUE(
        spinUntil([&] { return screen->computed() && screen->computed()->data.plan.month == 4; }));

    press(Qt::Key_Z);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(shows([&](const MonthData& data) { return data.plan.id == planId; }));
    // The new month must go together with whatever was copied into it, or the dump would keep
    // extra rows.
    EXPECT_EQ(dumpFile(dbPath), before);
    EXPECT_EQ(barText(u"changeBarText"_s), u"Undid: start April 2026"_s);
}

// 300 writes of every kind, drawn at random, through the functions the screens call; then the
// history takes every one back, and makes every one again.
TEST_F(UndoWindowTest, ThreeHundredRandomChangesUndoneAndRedoneGiveBackBothFiles) {
    // The fixed seed makes a failing run repeatable with the same build. The generator's numbers
    // are set by the C++ standard but the distribution's are not, so another standard library may
    // draw other actions.
    std::mt19937 random(20261215);
    // Gives 0 to count - 1, so pick(5) gives 0 to 4. The count must be at least 1, since the range
    // would otherwise be upside down.
    const auto pick = [&](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
    // Waits for the query to finish, so the ids include the writes awaited before it.
    const auto idsOf = [&](const char* sql) {
        return await(db->run([sql](SQLite::Database& c) {
            QList<qint64> ids;
            SQLite::Statement query(c, sql);
            while (query.executeStep()) {
                ids.append(query.getColumn(0).getInt64());
            }
            return ids;
        }));
    };
    // The list must not be empty, because pick() needs a positive count; the cases below check for
    // that before they draw.
    const auto any = [&](const QList<qint64>& ids) { return ids.value(pick(int(ids.size()))); };
    addPaycheck(1, march(1), 200000);
    const QStringList start = dumpFile(dbPath);
    QCoreApplication::processEvents();  // the seeding's announcements, before the history
    // This history has no window: it reports no shown month, and its show, leave and refresh calls
    // do nothing. The test therefore exercises only the recording and replaying of file changes.
    UndoHistory plain(*db, {.shownMonth = [] { return std::optional<qint64>(); },
                            .show = [](qint64) {},
                            .leave = [](qint64) {},
                            .refresh = [] {},
                            .nameOf = {}});

    // Counts recorded steps and not loop rounds, as the two differ whenever an action does
    // nothing.
    int made = 0;
    // Drawn actions that find nothing to act on (no rule to reorder, say) draw again.
    for (int action = 0; made < 300; ++action) {
        // Stops the test with a failure if recording ever breaks, where the loop would otherwise
        // run for good.
        ASSERT_LT(action, 3000);
        const int before = int(plain.undoCount());
        // The ids are read again in each round because the last action may have deleted or added
        // rows. Sorting them keeps the same draw on the same row from run to run.
        const auto plans = idsOf(R"(SELECT id FROM month_plans ORDER BY id)");
        const auto paychecks = idsOf(R"(SELECT id FROM paycheck_definitions ORDER BY id)");
        const auto items = idsOf(R"(SELECT id FROM pay_period_items ORDER BY id)");
        const auto bills = idsOf(R"(SELECT id FROM bill_definitions ORDER BY id)");
        const auto rules = idsOf(R"(SELECT id FROM payment_rules ORDER BY id)");
        const auto payouts = idsOf(R"(SELECT id FROM payouts ORDER BY id)");
        const auto misc = idsOf(R"(SELECT id FROM misc_items ORDER BY id)");
        const qint64 plan = plans.isEmpty() ? insertPlan(*db, 2026, 3) : any(plans);
        const qint64 amount = pick(100000);
        // The round number makes the text new each time, so setting a description is a real change
        // and not a repeat of the old value.
        const QString text = u"Row %1"_s.arg(action);
        // Days run from 1 to 28.
        const QDateTime date = march(1 + pick(28));
        // Draws 0 to 20, one number for each case below, so a new case needs a larger count here.
        switch (pick(21)) {
            case 0:
                write(months.addPaycheck(plan, date, pick(4) + 1));
                break;
            case 1:
                if (!paychecks.isEmpty())
                    write(months.addPayPeriodItem(any(paychecks), date, pick(5)));
                break;
            case 2:
                write(months.addPayout(plan, date, pick(2), pick(5)));
                break;
            case 3:
                write(months.addMiscItem(plan, pick(5)));
                break;
            case 4:
                write(months.addBill(
                    BillDefinitionsCompanion::insert(plan, text, 1 + pick(28), amount, pick(5))));
                break;
            case 5:
                if (!bills.isEmpty())
                    write(settingsDao.addPaymentRule(PaymentRulesCompanion::insert(
                        plan, any(bills), pick(2), pick(3), pick(5))));
                break;
            case 6:
                if (!items.isEmpty())
                    write(months.updatePayPeriodItem(
                        any(items),
                        {.description = text, .amountCents = amount, .isPaid = pick(2) == 0}));
                break;
            case 7:
                if (!bills.isEmpty()) {
                    BillDefinitionsCompanion change;
                    // Half of the draws carry no override and half an amount, so the steps must be
                    // able to restore both an empty and a filled value.
                    change.amountOverrideCents =
                        pick(2) == 0 ? std::optional<qint64>() : std::optional<qint64>(amount);
                    change.isPaid = pick(2) == 0;
                    write(months.updateBill(any(bills), change));
                }
                break;
            case 8:
                write(months.updateMonthPlan(plan, {.bufferAmountCents = amount}));
                break;
            case 9:
                if (!payouts.isEmpty())
                    write(months.updatePayout(any(payouts), {.description = text}));
                break;
            case 10:
                if (!misc.isEmpty())
                    write(months.updateMiscItem(any(misc), {.isEnabled = pick(2) == 0}));
                break;
            case 11:
                if (!rules.isEmpty()) {
                    PaymentRulesCompanion change;
                    // Gives 0, 0.5, 1, 1.5 or 2. These are exact in binary, so no rounding can
                    // disturb the comparison of the dumps.
                    change.multiplier = std::optional<double>(0.5 * pick(5));
                    write(settingsDao.updatePaymentRule(any(rules), change));
                }
                break;
            case 12:
                if (!items.isEmpty())
                    write(months.deletePayPeriodItem(any(items)));
                break;
            case 13:
                if (!paychecks.isEmpty())
                    write(months.deletePaycheck(any(paychecks)));
                break;
            case 14:
                if (!bills.isEmpty())
                    write(months.deleteBill(any(bills)));
                break;
            case 15:
                if (!payouts.isEmpty())
                    write(months.deletePayout(any(payouts)));
                break;
            case 16:
                if (!misc.isEmpty())
                    write(months.deleteMiscItem(any(misc)));
                break;
            case 17:
                if (!rules.isEmpty())
                    write(settingsDao.deletePaymentRule(any(rules)));
                break;
            case 18:
                // The ids are sorted, so with two or more rules the first and the last are
                // different rows.
                if (rules.size() >= 2)
                    write(settingsDao.swapRuleOrder(rules.first(), pick(9), rules.last(), pick(9)));
                break;
            case 19:
                // The year grows with the round, for example 2030 in round 3, so a new month never
                // falls on one made earlier. The copy can write many rows, which still have to
                // undo as a unit.
                write(cloneMonth(*db, plan, 1 + pick(12), 2027 + action, engine::monthStartWith()));
                break;
            case 20:
                // Keeps at least one month, and lets only one in three of these draws through, so
                // that the data is not wiped too often for the other cases to find rows.
                if (plans.size() >= 2 && pick(3) == 0)
                    write(months.deleteMonth(plan));
                break;
        }
        // Adds 0 for an action that recorded nothing. The difference is right only while the
        // history is not full, as a full one drops an old step for each new one.
        made += int(plain.undoCount()) - before;
    }
    const QStringList end = dumpFile(dbPath);
    // If steps had been dropped at the old end, undoing the rest could not lead back to the first
    // dump.
    ASSERT_LE(made, UndoHistory::depth);
    ASSERT_EQ(plain.undoCount(), made);

    // An undo finishes later, through the event loop, so each one is waited for before the next is
    // asked for.
    while (plain.canUndo()) {
        plain.undo();
        ASSERT_TRUE(spinUntil([&] { return !plain.isBusy(); }));
    }
    EXPECT_EQ(dumpFile(dbPath), start);
    while (plain.canRedo()) {
        plain.redo();
        ASSERT_TRUE(spinUntil([&] { return !plain.isBusy(); }));
    }
    EXPECT_EQ(dumpFile(dbPath), end);
}

// Another program changed the row of the newest step: that step can never be undone, and is
// dropped with a word, so that the next Ctrl+Z reaches the one below it.
TEST_F(UndoWindowTest, AStepTheFileRefusesIsDroppedAndTheNextUndoReachesTheOlderStep) {
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    const qint64 rent = addItem(paycheck, u"Rent"_s, 90000, march(2));
    const qint64 books = addItem(paycheck, u"Books"_s, 3000, march(3), 1);
    start();
    write(months.updatePayPeriodItem(rent, {.amountCents = 95000}));
    write(months.updatePayPeriodItem(books, {.description = u"Novels"_s}));
    ASSERT_EQ(history->undoCount(), 2);
    // Writes over a connection of its own, so the history is not told and still expects to find
    // "Novels" in that row.
    FileInspector(dbPath).exec(
        u"UPDATE pay_period_items SET description = 'Comics' WHERE id = %1;"_s.arg(books));
    const QStringList changedElsewhere = dumpFile(dbPath);

    press(Qt::Key_Z);
    ASSERT_TRUE(spinUntil([&] { return bar(u"messageBar"_s)->isVisible(); }));
    ASSERT_TRUE(settled());
    // The message uses the name from before the step, neither the "Novels" it wrote nor the
    // "Comics" now in the file.
    EXPECT_EQ(barText(u"messageBarText"_s),
              u"Books was changed elsewhere; that step was dropped."_s);
    EXPECT_EQ(dumpFile(dbPath), changedElsewhere);
    // The refused step left the undo side, 2 down to 1, without going to redo, since it can be
    // applied in neither direction.
    EXPECT_EQ(history->undoCount(), 1);
    EXPECT_EQ(history->redoCount(), 0);

    press(Qt::Key_Z);
    ASSERT_TRUE(settled());
    const MonthData data = stored();
    EXPECT_EQ(data.paychecks.value(0).items.value(0).amountCents, 90000);
    // The other program's text survives both key presses; only the rent edit was taken back.
    EXPECT_EQ(data.paychecks.value(0).items.value(1).description, u"Comics"_s);
    EXPECT_EQ(history->undoCount(), 0);
    EXPECT_EQ(history->redoCount(), 1);
}

// Ctrl+Z while the last save waits for another program's lock takes back that save once it
// lands, not the step before it; and redo makes it again.
TEST_F(UndoWindowTest, UndoDuringASaveHeldByALockUndoesThatSave) {
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    const qint64 rent = addItem(paycheck, u"Rent"_s, 90000, march(2));
    start();
    write(months.updatePayPeriodItem(rent, {.amountCents = 95000}));
    const QStringList beforeSave = dumpFile(dbPath);

    auto other = std::make_unique<FileInspector>(dbPath);
    // Takes the file's write lock at once, so the program's next save has to wait while reads go
    // on.
    other->exec(u"BEGIN IMMEDIATE;"_s);
    // Not awaited here: the lock is released further down in this same test, so waiting now could
    // not succeed.
    const auto save = months.updatePayPeriodItem(rent, {.description = u"Lease"_s});
    press(Qt::Key_Z);
    // Nothing is taken back while the save waits.
    spinUntil([] { return false; }, 300);
    // A save on its way counts as busy, and the key press is kept until the save lands.
    EXPECT_TRUE(history->isBusy());
    other->exec(u"COMMIT;"_s);
    other.reset();
    await(save);
    ASSERT_TRUE(settled());
    EXPECT_EQ(dumpFile(dbPath), beforeSave);
    // The amount edit is still there to undo. Had the key taken that one back instead, the dump
    // above would show 90000 and "Lease".
    EXPECT_EQ(history->undoCount(), 1);
    EXPECT_EQ(barText(u"changeBarText"_s), u"Undid: edit item Rent"_s);

    press(Qt::Key_Y);
    ASSERT_TRUE(settled());
    const PayPeriodItem item = stored().paychecks.value(0).items.value(0);
    EXPECT_EQ(item.description, u"Lease"_s);
    // Redo restores only what the save changed, so the earlier amount stays.
    EXPECT_EQ(item.amountCents, 95000);
}

// With the history full, the change bar's Undo still takes back the removal it names, and
// nothing once a newer change came after it.
TEST_F(UndoWindowTest, TheBarsUndoAfterFiveHundredStepsUndoesOnlyTheRemovalItNames) {
    const qint64 first = addPaycheck(1, march(1), 200000);
    const qint64 second = addPaycheck(2, march(15), 100000);
    const qint64 third = addPaycheck(3, march(20), 50000);
    start();
    for (int i = 0; i < UndoHistory::depth; ++i) {
        // Starts at 200001 and rises by one, so no write repeats the value already stored.
        write(months.updatePaycheck(first, {.amountCents = 200001 + i}));
    }
    ASSERT_EQ(history->undoCount(), UndoHistory::depth);
    // The same button is clicked for both removals, so it is looked up once.
    auto* undo = window->findChild<QPushButton*>(u"changeBarUndo"_s);

    // Right after the removal, the button brings it back.
    write(months.deletePaycheck(third));
    ASSERT_TRUE(spinUntil([&] { return bar(u"changeBar"_s)->isVisible(); }));
    EXPECT_EQ(barText(u"changeBarText"_s), u"Removed pay period #3"_s);
    QTest::mouseClick(undo, Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_EQ(stored().paychecks.size(), 3);

    // A change made after the removal: the button no longer takes anything back.
    write(months.deletePaycheck(second));
    ASSERT_TRUE(spinUntil([&] { return bar(u"changeBar"_s)->isVisible(); }));
    // Makes the removal the second newest step, while the bar's button belongs to the removal
    // alone.
    write(months.updatePaycheck(first, {.amountCents = 1234}));
    const QStringList newest = dumpFile(dbPath);
    QTest::mouseClick(undo, Qt::LeftButton);
    ASSERT_TRUE(settled());
    // settled() may already be true before a wrongly started undo begins, so this gives one
    // another 200 ms to show in the file.
    spinUntil([] { return false; }, 200);
    EXPECT_EQ(dumpFile(dbPath), newest);
    // The first click left one step fewer than the depth, the second removal filled that place,
    // and the last edit pushed out the oldest step. An undo from the second click would leave one
    // fewer again.
    EXPECT_EQ(history->undoCount(), UndoHistory::depth);
}

// "Try again" after the file was lost, with another file at the path: what was recorded on the
// old file is gone, and Ctrl+Z writes nothing into the new one.
TEST_F(UndoWindowTest, TryAgainWithAnotherFileStartsAnEmptyHistory) {
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    const qint64 rent = addItem(paycheck, u"Rent"_s, 90000, march(2));
    const QString other = dir.filePath(u"other.sqlite"_s);
    // Being a copy, the other file has the same row ids, so a leftover step would find its row
    // there and could do harm.
    ASSERT_TRUE(QFile::copy(dbPath, other));
    // The amount 1 marks the second file, so the screen shows which one it has read.
    FileInspector(other).exec(
        u"UPDATE pay_period_items SET amount_cents = 1 WHERE id = %1;"_s.arg(rent));
    start();
    write(months.updatePayPeriodItem(rent, {.amountCents = 95000}));
    ASSERT_EQ(history->undoCount(), 1);

    ASSERT_TRUE(QFile::remove(dbPath));
    ASSERT_TRUE(spinUntil([&] { return failurePageShown(); }));
    auto* tryAgain = window->findChild<QPushButton*>(u"tryAgain"_s);
    ASSERT_TRUE(spinUntil([&] { return tryAgain->isVisible(); }));
    // The file is put in place before the click, so that trying again finds something to open.
    ASSERT_TRUE(QFile::rename(other, dbPath));
    QTest::mouseClick(tryAgain, Qt::LeftButton);
    ASSERT_TRUE(shows([](const MonthData& data) {
        return data.paychecks.value(0).items.value(0).amountCents == 1;
    }));
    EXPECT_EQ(history->undoCount(), 0);
    const QStringList reopened = dumpFile(dbPath);
    press(Qt::Key_Z);
    ASSERT_TRUE(settled());
    spinUntil([] { return false; }, 200);
    EXPECT_EQ(dumpFile(dbPath), reopened);
}

// A month delete is always taken back by Ctrl+Z, whichever month it was: the screen moves to
// the month before it (or after it, for the first), and no month is made behind the user's back.
struct DeleteCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    QDate today;
    QList<std::pair<int, int>> otherMonths;  // beside the seeded March 2026
    // Year and month expected on screen after the delete.
    std::pair<int, int> shownAfter;
};

// Repeats one delete and undo for different places of March 2026 among the months, with start()
// and the helpers taken from the base class.
class MonthDeleteUndoTest : public UndoWindowTest,
                            public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(MonthDeleteUndoTest, CtrlZGivesBackTheFileAsItWas) {
    const DeleteCase& c = GetParam();
    // Set before start(), so that the date is in force if the delete has to make a month for
    // today.
    today = c.today;
    const qint64 paycheck = addPaycheck(1, march(1), 200000);
    addItem(paycheck, u"Rent"_s, 90000, march(2));
    addBill(u"Phone"_s, 20, 4000);
    addMiscItem(u"Coffee"_s, 800);
    for (const auto& [year, month] : c.otherMonths) {
        insertPlan(*db, year, month);
    }
    start();
    const QStringList before = dumpFile(dbPath);
    // With three months the delete leaves two. With one month it would leave none, and the
    // replacement keeps the count at 1.
    const qint64 monthsBefore = rowCount(*db, u"month_plans"_s);

    screen->deleteMonth(planId);
    // When today is in March 2026 the replacement has the same year and month as the deleted one,
    // so only its lack of paychecks tells them apart.
    ASSERT_TRUE(shows([&](const MonthData& data) {
        return std::pair<int, int>(int(data.plan.year), int(data.plan.month)) == c.shownAfter &&
               data.paychecks.isEmpty();
    }));
    // One month fewer, or, for the only month, a new one of today in its place.
    EXPECT_EQ(rowCount(*db, u"month_plans"_s), std::max<qint64>(monthsBefore - 1, 1));

    press(Qt::Key_Z);
    ASSERT_TRUE(settled());
    // The id and the paycheck show that this is the old month; the dump then shows that a
    // replacement did not stay behind.
    ASSERT_TRUE(shows([&](const MonthData& data) {
        return data.plan.id == planId && data.plan.month == 3 && data.paychecks.size() == 1;
    }));
    EXPECT_EQ(dumpFile(dbPath), before);
}

// The expected month follows from the list and not from today, unless March was alone. With April
// and May beside it and today in May, the screen still goes to April, and with February and April
// it goes to February.
INSTANTIATE_TEST_SUITE_P(
    EveryPlaceInTheList, MonthDeleteUndoTest,
    ::testing::Values(
        DeleteCase{"OnlyMonthIsToday", QDate(2026, 3, 15), {}, {2026, 3}},
        DeleteCase{"OnlyMonthNotToday", QDate(2026, 6, 15), {}, {2026, 6}},
        DeleteCase{"EarliestOfSeveral", QDate(2026, 3, 15), {{2026, 4}, {2026, 5}}, {2026, 4}},
        DeleteCase{"EarliestNotToday", QDate(2026, 5, 15), {{2026, 4}, {2026, 5}}, {2026, 4}},
        DeleteCase{"Middle", QDate(2026, 3, 15), {{2026, 2}, {2026, 4}}, {2026, 2}},
        DeleteCase{"LatestNotToday", QDate(2026, 1, 15), {{2025, 12}, {2026, 1}}, {2026, 1}}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

}  // namespace
