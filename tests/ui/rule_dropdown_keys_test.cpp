// SPDX-License-Identifier: GPL-3.0-or-later
// A rule changes only when the user chooses: keys on a closed list never pick an entry, a few
// open it, and "Add Rule" adds one rule per click.

#include <QAbstractItemView>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include "settings_fixture.h"
#include "ui/common/buttons/add_row_button.h"

using namespace Qt::StringLiterals;

namespace {

using RuleKeysTest = SettingsDialogTest;

// Sends real key and mouse events to the rules editor and checks both what it shows and what is
// stored. The first test takes the three lists of one rule through two tables of these key
// records, one that must do nothing and one that must open the list, comparing the stored rules
// with a snapshot taken beforehand. The second feeds timed mouse events to the native window, so
// that Qt itself recognises a double click, and counts the rules that result.
struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

TEST_F(RuleKeysTest, KeysOnAClosedListChooseNothingAndOnlyTheOpeningKeysOpenIt) {
    const qint64 visa = addBill(u"Visa"_s, 5, 80000);
    addBill(u"Car loan"_s, 12, 20000);
    // Enough rules for the dialog to scroll at this size.
    for (int i = 0; i < 8; ++i) {
        addRule(visa, 1, 0, std::nullopt, 0.1);
    }
    open(QSize(900, 600));
    auto* scroll = dialog()->findChild<QScrollArea*>(u"settingsScroll"_s);
    // Without room to scroll, the PageDown check below could not succeed.
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    const QStringList before = storedRules();
    RuleRow* row = ruleRow(0);
    const struct {
        const char* name;
        RuleDropdown* list;
    } lists[] = {{"bill", row->billDropdown()},
                 {"source", row->sourceDropdown()},
                 {"type", row->typeDropdown()}};
    // The letters are here because a standard combo box jumps to an entry by its typed first
    // letter, such as C for "Car loan".
    const Key inert[] = {{"Up", Qt::Key_Up, {}},         {"Down", Qt::Key_Down, {}},
                         {"PageUp", Qt::Key_PageUp, {}}, {"PageDown", Qt::Key_PageDown, {}},
                         {"Home", Qt::Key_Home, {}},     {"End", Qt::Key_End, {}},
                         {"C", Qt::Key_C, {}},           {"T", Qt::Key_T, {}},
                         {"M", Qt::Key_M, {}},           {"Alt+Up", Qt::Key_Up, Qt::AltModifier}};
    // With Alt held, only Down opens the list; Alt+Up is among the inert keys.
    const Key opening[] = {{"Space", Qt::Key_Space, {}},
                           {"Enter", Qt::Key_Return, {}},
                           {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
                           {"F4", Qt::Key_F4, {}},
                           {"Alt+Down", Qt::Key_Down, Qt::AltModifier}};
    for (const auto& list : lists) {
        const QString shown = list.list->currentText();
        for (const Key& key : inert) {
            SCOPED_TRACE(std::string(list.name) + " " + key.name);
            list.list->setFocus(Qt::TabFocusReason);
            // Reset after taking focus, so that a position above zero can only come from the key
            // sent next.
            scroll->verticalScrollBar()->setValue(0);
            QTest::keyClick(list.list, key.key, key.modifiers);
            // There is no event to wait for when nothing should happen, so this gives a late popup
            // or write time to show up.
            QTest::qWait(30);
            EXPECT_FALSE(list.list->view()->isVisible());
            EXPECT_EQ(list.list->currentText(), shown);
            EXPECT_EQ(storedRules(), before);
            if (key.key == Qt::Key_PageDown) {
                // The page key went on to the dialog, which scrolled.
                EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
            }
        }
        for (const Key& key : opening) {
            SCOPED_TRACE(std::string(list.name) + " " + key.name);
            list.list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list.list, key.key, key.modifiers);
            EXPECT_TRUE(spinUntil([&] { return list.list->view()->isVisible(); }));
            // Closing the popup without choosing must leave both the shown text and the stored
            // rules as they were.
            list.list->hidePopup();
            QTest::qWait(30);
            EXPECT_EQ(list.list->currentText(), shown);
            EXPECT_EQ(storedRules(), before);
        }
    }
    // A choice in the open list writes.
    choose(row->sourceDropdown(), u"Ledger Remaining"_s);
    // Shows that the snapshot comparisons above can fail: a real choice does change the second
    // field of the stored rule. The write is polled for because it may land later.
    EXPECT_TRUE(spinUntil([&] { return storedRules().first().section(u'|', 1, 1) == u"1"_s; }));
}

TEST_F(RuleKeysTest, ADoubleClickOnAddRuleAddsOneRule) {
    addBill(u"Visa"_s, 5, 80000);
    open();
    AddRowButton* add = editor()->addButton();
    QWindow* window = add->window()->windowHandle();
    const QPoint global = add->mapToGlobal(add->rect().center());
    const QPointF local = window->mapFromGlobal(global);
    // Starts ten seconds after the last simulated event, so the first press cannot pair with an
    // earlier click.
    int clock = QTest::lastMouseTimestamp + 10000;
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, {},
                        clock);
    // Press and release, then again 60 ms later: Qt makes a double click of it.
    for (const int at : {clock + 10, clock + 70}) {
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, {}, at);
        // On release no button is held any more, yet the left one is still the button that
        // changed.
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, {}, at);
        QCoreApplication::processEvents();
    }
    // Moves the shared test clock past these events, so that a later simulated click is not taken
    // for part of this double click.
    QTest::lastMouseTimestamp = clock + 10000;
    ASSERT_TRUE(spinUntil([&] { return editor()->rows().size() == 1; }));
    // The first rule has arrived; a second one would need a little longer, so wait before
    // counting.
    QTest::qWait(200);
    EXPECT_EQ(storedRules().size(), 1);
    EXPECT_EQ(editor()->rows().size(), 1);
}

}  // namespace
