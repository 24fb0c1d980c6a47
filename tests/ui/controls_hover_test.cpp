// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QtMath>
#include <memory>
#include <vector>

#include "support/test_support.h"
#include "ui/common/buttons/add_row_button.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/focus/focus_home.h"
#include "ui/common/focus/hover_builder.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace {

struct Row {
    QWidget* widget = nullptr;
    InlineEditCell* cell = nullptr;
    RemoveButton* remove = nullptr;
    HoverBuilder* hover = nullptr;
};

// Rows the way the ledger and the panels build them: an editable cell and a remove control
// that shows only while the row is active. Everything the user does is logged in order.
class HoverControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _window = std::make_unique<QWidget>();
        // Like the program's screens: an opening window puts the focus in no row.
        new FocusHome(_window.get());
        _layout = new QVBoxLayout(_window.get());
        _outside = new QLabel(u"outside"_s, _window.get());
        _outside->setMinimumHeight(60);
        _layout->addWidget(_outside);
        _window->resize(360, 300);
    }

    Row addRow(const QString& name) {
        Row row;
        row.widget = new QWidget(_window.get());
        row.widget->setObjectName(name);
        auto* layout = new QHBoxLayout(row.widget);
        InlineEditCell::Config config;
        config.displayText = name;
        config.editText = name;
        config.onSave = [this, name](const QString& text) {
            _log.push_back(name + u" saved "_s + text);
        };
        row.cell = new InlineEditCell(config, row.widget);
        row.remove =
            new RemoveButton([this, name] { _log.push_back(name + u" removed"_s); }, row.widget);
        layout->addWidget(row.cell, 1);
        layout->addWidget(row.remove);
        row.hover = new HoverBuilder(row.widget);
        row.hover->showWhileActive(row.remove);
        _layout->addWidget(row.widget);
        return row;
    }

    bool showWindow() {
        // The pointer may still rest where an earlier test's window had it; keep it off this
        // window while it opens, then put it on the blank area.
        QCursor::setPos(-500, -500);
        QCoreApplication::processEvents();
        _window->show();
        _window->activateWindow();
        QApplication::setActiveWindow(_window.get());
        const bool active = QTest::qWaitForWindowActive(_window.get());
        pointAt(_outside);
        return active;
    }

    static void pointAt(QWidget* widget) { QTest::mouseMove(widget, widget->rect().center()); }

    static bool openCell(InlineEditCell* cell) {
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        return spinUntil([&] { return cell->editor()->hasFocus(); });
    }

    // Declared first, so that a cell still open when the window goes saves into a live log.
    std::vector<QString> _log;
    std::unique_ptr<QWidget> _window;
    QVBoxLayout* _layout = nullptr;
    QLabel* _outside = nullptr;
};

TEST_F(HoverControlsTest, ARowIsActiveWhilePointedAtOrWhileFocusIsInside) {
    Row first = addRow(u"first"_s);
    Row second = addRow(u"second"_s);
    ASSERT_TRUE(showWindow());
    QSignalSpy changes(first.hover, &HoverBuilder::activeChanged);
    EXPECT_FALSE(first.hover->active());
    EXPECT_FALSE(first.remove->isVisible());

    pointAt(first.widget);
    EXPECT_TRUE(first.hover->active());
    EXPECT_TRUE(first.remove->isVisible());
    // Moving onto a child of the row is still inside it.
    pointAt(first.cell);
    EXPECT_TRUE(first.hover->active());
    pointAt(_outside);
    EXPECT_FALSE(first.hover->active());
    EXPECT_FALSE(first.remove->isVisible());
    EXPECT_EQ(changes.size(), 2);

    // Editing keeps the row active after the pointer has left.
    ASSERT_TRUE(openCell(first.cell));
    pointAt(_outside);
    EXPECT_FALSE(first.hover->hovered());
    EXPECT_TRUE(first.hover->active());
    EXPECT_TRUE(first.remove->isVisible());

    // Enter ends the edit and the focus stays on the cell: the row is still where the user is.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    EXPECT_FALSE(first.cell->isEditing());
    EXPECT_TRUE(first.cell->hasFocus());
    EXPECT_TRUE(first.hover->active());
    EXPECT_TRUE(first.remove->isVisible());
    // Once the focus goes elsewhere, the controls go.
    first.cell->clearFocus();
    EXPECT_FALSE(first.hover->active());
    EXPECT_FALSE(first.remove->isVisible());

    // Escape too.
    ASSERT_TRUE(openCell(first.cell));
    pointAt(_outside);
    EXPECT_TRUE(first.remove->isVisible());
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
    EXPECT_TRUE(first.cell->hasFocus());
    first.cell->clearFocus();
    EXPECT_FALSE(first.remove->isVisible());

    // Focus moving to another row moves the activity with it.
    ASSERT_TRUE(openCell(first.cell));
    pointAt(_outside);
    ASSERT_TRUE(first.hover->active());
    ASSERT_TRUE(openCell(second.cell));
    EXPECT_FALSE(first.hover->active());
    EXPECT_FALSE(first.remove->isVisible());
    EXPECT_TRUE(second.hover->focused());
    EXPECT_TRUE(second.remove->isVisible());
    pointAt(_outside);
    EXPECT_TRUE(second.remove->isVisible());

    EXPECT_EQ(_log, (std::vector<QString>{u"first saved first"_s, u"first saved first"_s}));
}

TEST_F(HoverControlsTest, TheBuilderRunsAtOnceWithTheCurrentState) {
    Row row = addRow(u"row"_s);
    ASSERT_TRUE(showWindow());
    ASSERT_TRUE(openCell(row.cell));
    // Installed while focus is inside: starts active.
    std::vector<bool> calls;
    HoverBuilder late(row.widget, [&](bool active) { calls.push_back(active); });
    EXPECT_EQ(calls, std::vector<bool>{true});
    // Escape ends the edit with the focus still on the cell; the row goes quiet once it leaves.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
    EXPECT_EQ(calls, std::vector<bool>{true});
    row.cell->clearFocus();
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(HoverControlsTest, ARowDeletedWhileItsCellHasFocusGoesQuietly) {
    // The cross comes first here, so it is destroyed before the focused cell lets go of focus.
    auto* row = new QWidget(_window.get());
    auto* layout = new QHBoxLayout(row);
    auto* remove = new RemoveButton([] {}, row);
    InlineEditCell::Config config;
    config.displayText = u"Rent"_s;
    config.onSave = [this](const QString& text) { _log.push_back(text); };
    auto* cell = new InlineEditCell(config, row);
    layout->addWidget(remove);
    layout->addWidget(cell);
    auto* hover = new HoverBuilder(row);
    hover->showWhileActive(remove);
    _layout->addWidget(row);
    ASSERT_TRUE(showWindow());
    ASSERT_TRUE(spinUntil([&] { return cell->isVisible(); }));
    ASSERT_TRUE(openCell(cell));
    ASSERT_TRUE(remove->isVisible());

    delete row;
    QTest::qWait(20);
    EXPECT_TRUE(_log.empty());
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(HoverControlsTest, ClickingRemoveWhileEditingSavesTheCellFirstThenRemovesOnce) {
    Row row = addRow(u"row"_s);
    ASSERT_TRUE(showWindow());
    ASSERT_TRUE(openCell(row.cell));
    QTest::keyClicks(static_cast<QWidget*>(nullptr), u"Phone"_s);
    ASSERT_TRUE(row.remove->isVisible());
    QTest::mouseClick(row.remove, Qt::LeftButton);
    EXPECT_EQ(_log, (std::vector<QString>{u"row saved Phone"_s, u"row removed"_s}));
    EXPECT_FALSE(row.cell->isEditing());
}

TEST_F(HoverControlsTest, RemoveButtonRunsItsActionOnASingleClick) {
    int taps = 0;
    auto* remove = new RemoveButton([&] { ++taps; }, _window.get());
    _layout->addWidget(remove);
    ASSERT_TRUE(showWindow());
    EXPECT_EQ(remove->size(), QSize(20, 20));
    EXPECT_EQ(remove->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(remove->currentColor(), QColor::fromRgba(theme::textDim));
    pointAt(remove);
    EXPECT_EQ(remove->currentColor(), QColor::fromRgba(theme::alertRed));
    pointAt(_outside);
    EXPECT_EQ(remove->currentColor(), QColor::fromRgba(theme::textDim));

    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    QTest::mouseClick(remove, Qt::RightButton);
    EXPECT_EQ(taps, 1);
    // A press that is dragged off the cross before release is no click.
    QTest::mousePress(remove, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(remove, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(taps, 1);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(remove);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), u"Remove"_s);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 2);
}

TEST_F(HoverControlsTest, AddRowButtonRunsItsActionOnAClickAnywhereAndFromTheKeyboard) {
    int taps = 0;
    auto* add = new AddRowButton(
        u"Add misc item"_s, [&] { ++taps; }, _window.get());
    _layout->addWidget(add, 0, Qt::AlignLeft);
    ASSERT_TRUE(showWindow());
    ASSERT_TRUE(spinUntil([&] { return add->isVisible(); }));
    EXPECT_EQ(add->height(), 28);
    const QFontMetricsF captionMetrics = [&] {
        QFont font = add->font();
        font.setPixelSize(11);
        return QFontMetricsF(font);
    }();
    EXPECT_EQ(add->sizeHint().width(),
              10 + 14 + 4 + qCeil(captionMetrics.horizontalAdvance(u"Add misc item"_s)) + 10);
    EXPECT_EQ(add->cursor().shape(), Qt::PointingHandCursor);

    EXPECT_EQ(add->currentColor(), QColor::fromRgba(theme::textDim));
    pointAt(add);
    EXPECT_EQ(add->currentColor(), QColor::fromRgba(theme::accentGreen));
    pointAt(_outside);
    EXPECT_EQ(add->currentColor(), QColor::fromRgba(theme::textDim));

    for (const QPoint at : {QPoint(2, 2), add->rect().center(), QPoint(add->width() - 2, 26)}) {
        QTest::mouseClick(add, Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(taps, 3);

    add->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(add->hasFocus());
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Space);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    EXPECT_EQ(taps, 5);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(add);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), u"Add misc item"_s);
    add->setLabel(u"Add item"_s);
    EXPECT_EQ(accessible->text(QAccessible::Name), u"Add item"_s);
}

}  // namespace
