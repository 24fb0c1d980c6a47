// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "keyboard_support.h"
#include "ui/common/buttons/tap_button.h"
#include "ui/common/theme.h"
#include "ui/ledger/paid_box.h"
#include "ui/top_bar/month_square.h"

using namespace Qt::StringLiterals;

namespace {

TEST_F(KeyboardTest, TabWalksTheTopBarThenTheLedgerThenTheRightColumnInReadingOrder) {
    seedMonth();
    start();
    // The window rests its focus on the screen itself, in no row.
    ASSERT_EQ(focused(), screen.get());

    QStringList visited;
    // Hidden controls are skipped, never focused.
    const auto shown = [](QWidget* control) {
        EXPECT_TRUE(control->isVisible()) << control->accessibleName().toStdString();
    };
    for (QWidget* control : tabRound(300, shown)) {
        visited.append(control->accessibleName());
    }

    // Controls in the order a reader meets them, from the top bar down the ledger and then down
    // the right-hand column.
    const QStringList landmarks{
        u"Outstanding balances"_s,
        u"Mar"_s,
        u"Start next month"_s,
        u"More"_s,
        u"Settings"_s,
        u"Fold balance curve"_s,
        u"Opening balance"_s,
        u"Date, Gift"_s,
        u"Paid, Gift"_s,
        u"Description, Gift"_s,
        u"Charge, Gift"_s,
        u"Remove Gift"_s,
        u"Add important event"_s,
        u"Remove pay period 1"_s,
        u"Date, Paycheck #1"_s,
        u"Amount, Paycheck #1"_s,
        u"Paid, Groceries"_s,
        u"Description, Groceries"_s,
        u"Charge, Groceries"_s,
        u"Remove Groceries"_s,
        u"Add item to pay period 1"_s,
        u"Add pay period"_s,
        u"Due day, Rent"_s,
        u"Paid, Rent"_s,
        u"Charge, Rent"_s,
        u"Add notable event"_s,
        u"Priority, Rent"_s,
        u"Status, Rent"_s,
        u"Balance, Rent"_s,
        u"Remove Rent"_s,
        u"Add bill"_s,
        u"Enabled, Books"_s,
        u"Description, Books"_s,
        u"Amount, Books"_s,
        u"Add misc item"_s,
    };
    expectInOrder(visited, landmarks);
}

TEST_F(KeyboardTest, ShiftTabWalksBackThroughControlsThatShowOnlyWhileTheirAreaIsActive) {
    seedMonth();
    start();
    QWidget* add = named(u"Add important event"_s);
    QWidget* removePeriod = named(u"Remove pay period 1"_s);
    QWidget* date = named(u"Date, Paycheck #1"_s);
    ASSERT_NE(add, nullptr);
    ASSERT_NE(removePeriod, nullptr);
    ASSERT_NE(date, nullptr);
    ASSERT_TRUE(tabTo(date));
    EXPECT_FALSE(add->isVisible());

    // Backwards, each hidden control shows and takes the focus in its turn, as it does forwards
    // (the row's remove cross too); leaving its area hides it again.
    const QList<QWidget*> expected{removePeriod, add, named(u"Remove Gift"_s),
                                   named(u"Charge, Gift"_s)};
    for (QWidget* control : expected) {
        SCOPED_TRACE(control->accessibleName().toStdString());
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), control) << focused()->accessibleName().toStdString();
        EXPECT_TRUE(control->isVisible());
    }
    EXPECT_FALSE(add->isVisible());
    EXPECT_FALSE(removePeriod->isVisible());
}

TEST_F(KeyboardTest, EnterOrF2OpensAFocusedCellWithItsTextSelectedEscapeCancelsEnterSaves) {
    seedMonth();
    start();
    auto* cell = qobject_cast<InlineEditCell*>(named(u"Charge, Groceries"_s));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(tabTo(cell));
    EXPECT_TRUE(cell->showsFocusRing());

    const struct {
        const char* name;
        Qt::Key open;
        Qt::Key close;
        qint64 storedAfter;
    } cases[] = {
        {"Enter, then Escape", Qt::Key_Return, Qt::Key_Escape, 4200},
        {"keypad Enter, then Escape", Qt::Key_Enter, Qt::Key_Escape, 4200},
        {"F2, then Escape", Qt::Key_F2, Qt::Key_Escape, 4200},
        {"F2, then Enter", Qt::Key_F2, Qt::Key_Return, 1234},
        {"Enter, then Enter", Qt::Key_Return, Qt::Key_Return, 9900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cell->hasFocus());
        const QString before = cell->config().editText;
        press(c.open);
        ASSERT_TRUE(cell->isEditing());
        ASSERT_TRUE(spinUntil([&] { return cell->editor()->hasFocus(); }));
        EXPECT_EQ(cell->editor()->selectedText(), before);
        QTest::keyClicks(cell->editor(), QString::number(c.storedAfter / 100.0, 'f', 2));
        press(c.close);
        EXPECT_FALSE(cell->isEditing());
        ASSERT_TRUE(shows([&](const MonthData& data) {
            return data.paychecks.first().items.first().amountCents == c.storedAfter;
        }));
        EXPECT_EQ(stored().paychecks.first().items.first().amountCents, c.storedAfter);
        // The keyboard user stays on the cell, and sees where.
        EXPECT_TRUE(cell->hasFocus());
        EXPECT_TRUE(cell->showsFocusRing());
    }
}

TEST_F(KeyboardTest, ACellOpenedByAClickKeepsTheFocusWithoutARingWhenEnterEndsIt) {
    seedMonth();
    start();
    auto* cell = qobject_cast<InlineEditCell*>(named(u"Charge, Groceries"_s));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(enter(cell, u"12"_s));
    ASSERT_TRUE(shows([](const MonthData& data) {
        return data.paychecks.first().items.first().amountCents == 1200;
    }));
    // Shift+Tab from here goes to the cell before, not to the top of the window.
    EXPECT_TRUE(cell->hasFocus());
    EXPECT_FALSE(cell->showsFocusRing());
}

TEST_F(KeyboardTest, NoRingAtActivationOrAfterAClickARingAfterTab) {
    seedMonth();
    start();
    // At activation nothing shows a ring and no row counts as worked on.
    EXPECT_EQ(focused(), screen.get());
    for (TapButton* button : screen->findChildren<TapButton*>()) {
        EXPECT_FALSE(button->showsFocusRing()) << button->accessibleName().toStdString();
    }
    EXPECT_FALSE(named(u"Remove Gift"_s)->isVisible());
    EXPECT_FALSE(named(u"Remove Rent"_s)->isVisible());

    // A click on a square changes the month's look, not the focus.
    auto* march = find<MonthSquare>(u"monthSquare%1"_s.arg(planId));
    QTest::mouseClick(march, Qt::LeftButton);
    EXPECT_FALSE(march->showsFocusRing());
    // A click into a cell focuses it without a ring, and Escape leaves none behind.
    auto* cell = qobject_cast<InlineEditCell*>(named(u"Description, Books"_s));
    ASSERT_TRUE(openCell(cell));
    press(Qt::Key_Escape);
    EXPECT_FALSE(cell->showsFocusRing());

    // Each kind of control shows its ring when Tab brings the focus.
    const struct {
        const char* name;
        QString control;
        std::function<bool(QWidget*)> showsRing;
    } controls[] = {
        {"month square", u"Mar"_s,
         [](QWidget* w) { return qobject_cast<TapButton*>(w)->showsFocusRing(); }},
        {"cell", u"Opening balance"_s,
         [](QWidget* w) { return qobject_cast<InlineEditCell*>(w)->showsFocusRing(); }},
        {"paid box", u"Paid, Groceries"_s,
         [](QWidget* w) { return qobject_cast<StoredCheckBox*>(w)->showsFocusRing(); }},
        {"row button", u"Add item to pay period 1"_s,
         [](QWidget* w) { return qobject_cast<TapButton*>(w)->showsFocusRing(); }},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* control = named(c.control);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(tabTo(control));
        EXPECT_TRUE(c.showsRing(control));
    }
}

TEST_F(KeyboardTest, TheCurrentMonthsRingRunsOutsideItsGreenBorder) {
    start();
    auto* march = find<MonthSquare>(u"monthSquare%1"_s.arg(planId));
    ASSERT_TRUE(march->look().current);
    const auto pixels = [&] {
        // Drawn on nothing, so that only the square's own paint shows.
        QImage image(march->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        march->render(&image, {}, {}, QWidget::DrawChildren);
        const int middle = image.height() / 2;
        // The edge where the ring runs, and the square's own border inside it.
        return std::pair{image.pixel(0, middle), image.pixel(MonthSquare::ringRoom, middle)};
    };
    const auto [edgeAtRest, borderAtRest] = pixels();
    ASSERT_TRUE(tabTo(march));
    const auto [edgeFocused, borderFocused] = pixels();

    EXPECT_EQ(qAlpha(edgeAtRest), 0) << std::hex << edgeAtRest;
    EXPECT_GT(qGray(edgeFocused), 180) << std::hex << edgeFocused;
    EXPECT_EQ(borderFocused, borderAtRest);
    EXPECT_GT(qGreen(borderFocused), qRed(borderFocused));
}

}  // namespace

namespace {

TEST_F(KeyboardTest, ShiftTabFromTheTopScrollsTheRightColumnDownToItsLastControl) {
    for (int i = 1; i <= 24; ++i) {
        const qint64 id = await(months.addMiscItem(planId, i));
        MiscItemsCompanion item;
        item.description = u"Item %1"_s.arg(i);
        item.amountCents = 100 * i;
        await(months.updateMiscItem(id, item));
    }
    start();
    auto* column = find<QScrollArea>(u"rightColumn"_s);
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->verticalScrollBar()->value(), 0);
    ASSERT_EQ(focused(), screen.get());

    // Backwards from the resting place, round to the last control of the window: the misc
    // card's add control, which shows as the focus comes.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget* last = named(u"Add misc item"_s);
    ASSERT_EQ(focused(), last) << focused()->accessibleName().toStdString();
    EXPECT_GT(column->verticalScrollBar()->value(), 0);
    EXPECT_EQ(last->visibleRegion().boundingRect(), last->rect());
}

}  // namespace
