// SPDX-License-Identifier: GPL-3.0-or-later
// The month grid, the year arrows and the month operations of the dashboard: what the user is
// offered, where each choice leads, and that a late result never moves the screen back.

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QTest>

#include "dashboard_fixture.h"
#include "ui/top_bar/year_arrow.h"

using namespace Qt::StringLiterals;

namespace {

using DashboardMonthsTest = DashboardTest;

// The grid's squares in layout order: month squares, then the add square when it shows.
QList<QWidget*> gridInOrder(const QList<MonthSquare*>& monthSquares, MonthSquare* add) {
    // The range constructor converts each MonthSquare pointer to a QWidget pointer, which a plain
    // assignment between the two list types would not do. The caller's order is kept, so the
    // squares must already be in calendar order.
    QList<QWidget*> result(monthSquares.cbegin(), monthSquares.cend());
    // The add square can be found even while hidden. A hidden widget takes no place in the layout,
    // so its position says nothing and must stay out of the comparison.
    if (add->isVisible()) {
        result.append(add);
    }
    return result;
}

// One start serves all cases, because each case has a year of its own. The years are two apart, so
// a following January exists only where the table asks for it: 2036 has no month in 2037 and
// offers January, while 2038 gets January 2039 and offers nothing.
TEST_F(DashboardMonthsTest, TheGridLaysMonthsInRowsOfFourWithTheAddSquareAfterTheLast) {
    const struct {
        const char* name;
        qint64 year;
        int monthCount;          // January onwards
        bool nextJanuaryExists;  // January of the year after
        QString addNames;        // what the add square's question names; empty: no add square
    } cases[] = {
        {"one month", 2030, 1, false, u"February"_s},
        {"four months", 2032, 4, false, u"May"_s},
        {"five months", 2034, 5, false, u"June"_s},
        {"twelve months", 2036, 12, false, u"January"_s},
        {"twelve months, January started", 2038, 12, true, {}},
    };
    QList<QList<qint64>> idsOfCase;
    for (const auto& c : cases) {
        QList<qint64> ids;
        // Months are created in ascending order, so the last id of a case is its latest month, and
        // position i in the list is month i + 1.
        for (int month = 1; month <= c.monthCount; ++month) {
            ids.append(createPlan(c.year, month));
        }
        // This January belongs to the next year's grid, so its id is not kept among the squares
        // expected for the case.
        if (c.nextJanuaryExists) {
            createPlan(c.year + 1, 1);
        }
        idsOfCase.append(ids);
    }
    start();
    for (qsizetype caseIndex = 0; caseIndex < idsOfCase.size(); ++caseIndex) {
        const auto& c = cases[caseIndex];
        const QList<qint64>& ids = idsOfCase[caseIndex];
        SCOPED_TRACE(c.name);
        // Showing the latest month brings up the grid of that year and makes its last square the
        // current one, which is checked further down.
        screen->switchMonth(ids.last());
        ASSERT_TRUE(showsMonth(ids.last()));

        QList<MonthSquare*> squares;
        ASSERT_TRUE(spinUntil([&] {
            // Each poll starts from an empty list. Without this, a poll that found three of five
            // squares would leave them behind and the next one would add them a second time.
            squares.clear();
            for (const qint64 id : ids) {
                if (MonthSquare* s = square(id); s != nullptr && s->isVisible()) {
                    squares.append(s);
                }
            }
            return squares.size() == ids.size();
        }));
        auto* add = find<MonthSquare>(u"addMonthSquare"_s);
        EXPECT_EQ(add->isVisible(), !c.addNames.isEmpty());
        // The month count is one-based and the list of names zero-based: five months read entry 4,
        // "May".
        EXPECT_EQ(squares.last()->look().text,
                  QString(u"Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec"_s)
                      .split(u' ')
                      .at(c.monthCount - 1));
        EXPECT_TRUE(squares.last()->look().current);

        // Rows of four: each square sits in its row's line, under the square four places back.
        find<QWidget>(u"topBar"_s)->layout()->activate();
        // The layout has just been activated, so pending geometry changes are applied and the
        // positions read below are final.
        const QList<QWidget*> grid = gridInOrder(squares, add);
        // The loop begins at 1 because each place is compared with the one before it. With five
        // months and the add square there are places 0 to 5: place 4 opens the second row under
        // place 0, and place 5 stands beside it, under place 1.
        for (qsizetype i = 1; i < grid.size(); ++i) {
            const QPoint at = grid[i]->pos();
            if (i % 4 == 0) {
                EXPECT_GT(at.y(), grid[i - 1]->pos().y()) << "place " << i;
                EXPECT_EQ(at.x(), grid[0]->pos().x()) << "place " << i;
            } else {
                EXPECT_EQ(at.y(), grid[i - 1]->pos().y()) << "place " << i;
                EXPECT_GT(at.x(), grid[i - 1]->pos().x()) << "place " << i;
            }
            if (i >= 4) {
                EXPECT_EQ(at.x(), grid[i - 4]->pos().x()) << "place " << i;
            }
        }

        // The question is answered with "No", so no month is created and the data of the later
        // cases stays as it was set up.
        if (!c.addNames.isEmpty()) {
            QTest::mouseClick(add, Qt::LeftButton);
            ConfirmDialog* dialog = openDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), u"Ready to start planning %1?"_s.arg(c.addNames));
            QTest::mouseClick(dialog->findChild<QWidget*>(u"confirmNo"_s), Qt::LeftButton);
            // An open modal dialog blocks input to the screen's other widgets, so the next case
            // may begin only after it has gone.
            EXPECT_TRUE(spinUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        }
    }
}

TEST_F(DashboardMonthsTest, TheAddSquareAfterDecemberStartsJanuaryOfTheNextYear) {
    const qint64 november = createPlan(2026, 11);
    const qint64 december = createPlan(2026, 12);
    // November is shown while December is the latest month. The clone source checked below can
    // therefore be told apart from the month on screen.
    prefs.setValue(u"selectedMonthId"_s, november);
    start();
    auto* add = find<MonthSquare>(u"addMonthSquare"_s);
    ASSERT_TRUE(spinUntil([&] { return add->isVisible(); }));

    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(confirmOpenDialog(), u"Ready to start planning January?"_s);
    std::optional<MonthPlan> january;
    // The predicate assigns as it polls, so the plan that ended the wait is the one the checks
    // below use. If January never appears, the assertion ends the test before the empty optional
    // is dereferenced.
    ASSERT_TRUE(spinUntil([&] { return (january = await(months.getMonth(2027, 1))).has_value(); }));
    EXPECT_TRUE(showsMonth(january->id));
    EXPECT_EQ(january->clonedFromId, december);
    EXPECT_EQ(prefs.value(u"selectedMonthId"_s).toLongLong(), january->id);
    EXPECT_EQ(text(u"monthTitle"_s), u"January"_s);
    EXPECT_EQ(text(u"yearLabel"_s), u"2027"_s);
    // The new year's grid: January and the add square for February.
    EXPECT_TRUE(spinUntil([&] { return square(january->id) && square(january->id)->isVisible(); }));
    // The old year's square may be either removed or merely hidden; both count as gone from the
    // grid.
    EXPECT_TRUE(square(december) == nullptr || !square(december)->isVisible());
    EXPECT_TRUE(add->isVisible());
}

// The month offered follows the latest one, not the shown one and not the first gap: with March,
// May and June present and March on screen, the question names July and the clone is taken from
// June.
TEST_F(DashboardMonthsTest, AfterAGapTheAddSquareCreatesTheMonthItNamed) {
    // April was deleted from between March and May.
    const qint64 march = createPlan(2026, 3);
    createPlan(2026, 5);
    const qint64 june = createPlan(2026, 6);
    prefs.setValue(u"selectedMonthId"_s, march);
    start();
    auto* add = find<MonthSquare>(u"addMonthSquare"_s);
    ASSERT_TRUE(spinUntil([&] { return add->isVisible(); }));

    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(confirmOpenDialog(), u"Ready to start planning July?"_s);
    std::optional<MonthPlan> july;
    ASSERT_TRUE(spinUntil([&] { return (july = await(months.getMonth(2026, 7))).has_value(); }));
    EXPECT_TRUE(showsMonth(july->id));
    EXPECT_EQ(july->clonedFromId, june);
    // The gap must remain, since filling April would create a month other than the one the user
    // agreed to.
    EXPECT_FALSE(await(months.getMonth(2026, 4)).has_value());
}

// "Previous year" leads to the latest month of the nearest earlier year that has months, and "Next
// year" to the earliest month of the nearest later one. From March 2026 that is December 2025, not
// November, and February 2028, passing over the empty 2027.
TEST_F(DashboardMonthsTest, YearArrowsLeadToTheNearestMonthOfAnotherYear) {
    const qint64 nov2025 = createPlan(2025, 11);
    const qint64 dec2025 = createPlan(2025, 12);
    const qint64 mar2026 = createPlan(2026, 3);
    const qint64 feb2028 = createPlan(2028, 2);
    const qint64 may2028 = createPlan(2028, 5);
    const struct {
        const char* name;
        qint64 shown;
        std::optional<qint64> previous;  // where "Previous year" leads; none: no arrow
        std::optional<qint64> next;      // where "Next year" leads; none: no arrow
    } cases[] = {
        {"first year", nov2025, std::nullopt, mar2026},
        {"latest of the year before", dec2025, std::nullopt, mar2026},
        {"a year between", mar2026, dec2025, feb2028},
        {"over an empty year", feb2028, mar2026, std::nullopt},
        {"last year", may2028, mar2026, std::nullopt},
    };
    prefs.setValue(u"selectedMonthId"_s, mar2026);
    start();
    auto* previous = find<YearArrow>(u"previousYear"_s);
    auto* next = find<YearArrow>(u"nextYear"_s);
    EXPECT_EQ(previous->accessibleName(), u"Previous year"_s);
    EXPECT_EQ(next->accessibleName(), u"Next year"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [arrow, target] :
             {std::pair{previous, c.previous}, std::pair{next, c.next}}) {
            // The switch is repeated for each arrow, because clicking the first one has already
            // moved the screen to another year.
            screen->switchMonth(c.shown);
            ASSERT_TRUE(showsMonth(c.shown));
            EXPECT_EQ(arrow->isVisible(), target.has_value())
                << arrow->accessibleName().toStdString();
            if (target) {
                QTest::mouseClick(arrow, Qt::LeftButton);
                EXPECT_TRUE(showsMonth(*target)) << arrow->accessibleName().toStdString();
                // An arrow saves the month it leads to, just as a click on a month square does.
                EXPECT_EQ(prefs.value(u"selectedMonthId"_s).toLongLong(), *target);
            }
        }
    }
}

// No month is saved, so start-up makes March 2026, the fixture's today. It falls in the same year
// as February, which leaves neither arrow a target.
TEST_F(DashboardMonthsTest, ASingleYearShowsNoYearArrows) {
    createPlan(2026, 2);
    start();
    EXPECT_FALSE(find<YearArrow>(u"previousYear"_s)->isVisible());
    EXPECT_FALSE(find<YearArrow>(u"nextYear"_s)->isVisible());
}

TEST_F(DashboardMonthsTest, ACloneFinishingAfterASwitchLeavesTheChosenMonthShown) {
    const qint64 january = createPlan(2026, 1);
    const qint64 march = createPlan(2026, 3);
    prefs.setValue(u"selectedMonthId"_s, march);
    start();
    // The source is taken while March is still shown, because shownEntry reads whatever month is
    // computed at the moment of the call.
    const MonthListEntry source = shownEntry();
    {
        WorkerGate gate(*db);
        // The clone is asked for first and the switch second, within the gate's scope, so the
        // user's newer choice is already in place when the clone's result is handled.
        screen->cloneToNextMonth(source);
        screen->switchMonth(january);
    }
    std::optional<MonthPlan> april;
    ASSERT_TRUE(spinUntil([&] { return (april = await(months.getMonth(2026, 4))).has_value(); }));
    // showsMonth succeeds at the first match, so on its own it would pass before a late switch to
    // April. The pause gives such a switch time to happen.
    QTest::qWait(100);
    EXPECT_TRUE(showsMonth(january));
    EXPECT_EQ(prefs.value(u"selectedMonthId"_s).toLongLong(), january);
    // The month confirmed was started all the same.
    EXPECT_EQ(april->clonedFromId, march);
    // April gets its square although it is not shown, because it belongs to the same year as
    // January.
    EXPECT_TRUE(spinUntil([&] { return square(april->id) != nullptr; }));
}

// After deleting May the dashboard would normally move to April, the month before it. The user
// chooses March instead, so a late result that moved the screen would be recognised by April's id.
TEST_F(DashboardMonthsTest, ADeleteFinishingAfterASwitchLeavesTheChosenMonthShown) {
    const qint64 march = createPlan(2026, 3);
    const qint64 april = createPlan(2026, 4);
    const qint64 may = createPlan(2026, 5);
    prefs.setValue(u"selectedMonthId"_s, may);
    start();
    {
        WorkerGate gate(*db);
        screen->deleteMonth(may);
        screen->switchMonth(march);
    }
    // The wait is for the row to be gone from the database, since the checks on the screen mean
    // something only once the delete has finished.
    ASSERT_TRUE(spinUntil([&] { return !await(months.getMonth(2026, 5)).has_value(); }));
    QTest::qWait(100);
    EXPECT_TRUE(showsMonth(march));
    EXPECT_NE(screen->currentMonthId(), april);
}

// The last month asked for is the very one being deleted, so keeping the newest choice would leave
// the screen on a missing row. Here the screen has to fall back to April, the month before May.
TEST_F(DashboardMonthsTest, SwitchingBackToAMonthBeingDeletedStillEndsOnAMonthThatExists) {
    createPlan(2026, 3);
    const qint64 april = createPlan(2026, 4);
    const qint64 may = createPlan(2026, 5);
    prefs.setValue(u"selectedMonthId"_s, may);
    start();
    {
        WorkerGate gate(*db);
        screen->deleteMonth(may);
        screen->switchMonth(april);
        screen->switchMonth(may);
    }
    EXPECT_TRUE(showsMonth(april));
}

TEST_F(DashboardMonthsTest, WhatTheSavedMonthHoldsAfterSwitchesAndDeletes) {
    // Today is March 2026; April and May lie in the future, March itself does not exist yet.
    const qint64 april = createPlan(2026, 4);
    const qint64 may = createPlan(2026, 5);
    const qint64 june = createPlan(2026, 6);
    prefs.setValue(u"selectedMonthId"_s, april);
    start();
    ASSERT_TRUE(showsMonth(april));

    // A switch saves the month switched to.
    QTest::mouseClick(square(june), Qt::LeftButton);
    ASSERT_TRUE(showsMonth(june));
    EXPECT_EQ(prefs.value(u"selectedMonthId"_s).toLongLong(), june);

    // Deleting the shown month moves to the month before it and leaves the saved id alone.
    QTest::mouseClick(square(june), Qt::LeftButton);
    EXPECT_EQ(confirmOpenDialog(), u"Delete June 2026?"_s);
    ASSERT_TRUE(showsMonth(may));
    EXPECT_EQ(prefs.value(u"selectedMonthId"_s).toLongLong(), june);

    // Deleting the first month of the list moves to the month after it; no month of today is
    // made behind the user's back (an undo of the delete would then meet it).
    QTest::mouseClick(square(april), Qt::LeftButton);
    ASSERT_TRUE(showsMonth(april));
    EXPECT_EQ(prefs.value(u"selectedMonthId"_s).toLongLong(), april);
    QTest::mouseClick(square(april), Qt::LeftButton);
    EXPECT_EQ(confirmOpenDialog(), u"Delete April 2026?"_s);
    ASSERT_TRUE(showsMonth(may));
    EXPECT_FALSE(await(months.getMonth(2026, 3)).has_value());
    EXPECT_FALSE(await(months.getMonth(2026, 4)).has_value());
    // The saved id now names a month that no longer exists. It is left so, as after June's delete,
    // even though May is on screen.
    EXPECT_EQ(prefs.value(u"selectedMonthId"_s).toLongLong(), april);
}

TEST_F(DashboardMonthsTest, NoOrEscapeOnEitherConfirmationChangesNothing) {
    const qint64 march = createPlan(2026, 3);
    const qint64 april = createPlan(2026, 4);
    prefs.setValue(u"selectedMonthId"_s, april);
    start();
    ASSERT_TRUE(showsMonth(april));
    // Whole rows are compared, so a change to any column is noticed as well as an added or removed
    // month. The inspector reads the file by its path, apart from the dashboard's own database
    // object.
    const QStringList before = FileInspector(dbPath).rows(u"SELECT * FROM month_plans;"_s);

    const struct {
        const char* name;
        // The square is looked up when its case runs rather than when the table is built, so no
        // case depends on a pointer obtained before an earlier dialog was opened and closed.
        std::function<QWidget*()> opener;  // the square that opens the question
        bool escape;                       // Escape instead of "No"
    } cases[] = {
        {"clone, No", [&] { return find<QWidget>(u"addMonthSquare"_s); }, false},
        {"clone, Escape", [&] { return find<QWidget>(u"addMonthSquare"_s); }, true},
        {"delete, No", [&] { return static_cast<QWidget*>(square(april)); }, false},
        {"delete, Escape", [&] { return static_cast<QWidget*>(square(april)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* opener = c.opener();
        ASSERT_TRUE(spinUntil([&] { return opener->isVisible(); }));
        QTest::mouseClick(opener, Qt::LeftButton);
        ConfirmDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        if (c.escape) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            QTest::mouseClick(dialog->findChild<QWidget*>(u"confirmNo"_s), Qt::LeftButton);
        }
        ASSERT_TRUE(spinUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        // Nothing is expected to happen, so there is no event to wait for. The pause lets an
        // unwanted write reach the file before it is read again.
        QTest::qWait(50);
        EXPECT_EQ(FileInspector(dbPath).rows(u"SELECT * FROM month_plans;"_s), before);
        EXPECT_EQ(screen->currentMonthId(), april);
        EXPECT_EQ(prefs.value(u"selectedMonthId"_s).toLongLong(), april);
    }
    EXPECT_NE(square(march), nullptr);
}

}  // namespace
