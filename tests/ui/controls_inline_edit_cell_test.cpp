// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <vector>

#include "support/test_support.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/cells/refusal_line.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace {

// A window with a plain field before the cells and a label that takes no focus, so that focus
// and clicks have somewhere else to go.
class InlineEditCellTest : public ::testing::Test {
protected:
    // Builds the window without showing it, so a test can choose whether its cells are there at
    // the first layout or arrive in a window already on screen. The window owns both widgets
    // through their parent; the members are plain pointers to them.
    void SetUp() override {
        _window = std::make_unique<QWidget>();
        _window->setObjectName(u"window"_s);
        _layout = new QVBoxLayout(_window.get());
        _other = new QLineEdit(_window.get());
        _other->setObjectName(u"other"_s);
        _layout->addWidget(_other);
        _background = new QLabel(u"background"_s, _window.get());
        _background->setMinimumHeight(40);
        _layout->addWidget(_background);
        _window->resize(360, 320);
    }

    // The display and edit texts are separate so that a test can tell which of the two a cell
    // shows. Each save is appended to _saved, so the list proves both what was saved and how
    // often.
    InlineEditCell::Config general(const QString& display, const QString& edit) {
        InlineEditCell::Config config;
        config.displayText = display;
        config.editText = edit;
        config.onSave = [this](const QString& text) { _saved.push_back(text); };
        return config;
    }

    // The save callback receives parsed cents, not text, so _savedCents checks the cell's parsing
    // and rounding along with the save itself.
    InlineEditCell::Config amount(qint64 cents) {
        return InlineEditCell::cents(
            cents, [this](qint64 value) { _savedCents.push_back(value); }, theme::amountFont(12),
            QColor::fromRgba(theme::textPrimary));
    }

    // The window becomes the cell's parent and deletes it at the end. A test may delete the cell
    // sooner, which also takes it out of the layout.
    InlineEditCell* addCell(InlineEditCell::Config config) {
        auto* cell = new InlineEditCell(std::move(config), _window.get());
        cell->setAccessibleName(u"cell"_s);
        _layout->addWidget(cell);
        return cell;
    }

    // Keys sent without a target go to the focus widget, and focus needs an active window, so a
    // test must get true from here before it types.
    bool showWindow() {
        _window->show();
        _window->activateWindow();
        QApplication::setActiveWindow(_window.get());
        return QTest::qWaitForWindowActive(_window.get());
    }

    // Clicks the display text and waits for the editor to take focus.
    static bool open(InlineEditCell* cell) {
        // A cell added to a window on screen shows after the layout's next turn.
        if (!spinUntil([&] { return cell->isVisible() && cell->height() > 0; })) {
            return false;
        }
        // The cell must have its size by now, because the click is aimed at the centre of its
        // rectangle.
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        // Editing is checked at once, since the click itself must open the cell. Focus is polled
        // because it may arrive only on a later turn of the event loop.
        return cell->isEditing() && spinUntil([&] { return cell->editor()->hasFocus(); });
    }

    // Types into whatever holds focus, as the user would.
    static void type(const QString& text) {
        // keyClicks with an empty string sends no key at all and would leave the old text in
        // place. A Backspace deletes the selection instead, which empties a freshly opened editor.
        if (text.isEmpty()) {
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Backspace);
        } else {
            QTest::keyClicks(static_cast<QWidget*>(nullptr), text);
        }
    }

    // The key goes to whatever has focus, not to a given cell, so an editor that failed to take
    // focus makes the test fail rather than pass by accident.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
    }

    // Focus must never rest on a widget the user cannot see.
    static void expectNoHiddenFocus() {
        // No focus at all is acceptable. The message below reads the widget's name only when the
        // check fails, and then focus cannot be null.
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == nullptr || focus->isVisible())
            << "focus on hidden " << focus->objectName().toStdString();
    }

    // The colour of the outline's top edge as painted.
    static QRgb outlinePixel(InlineEditCell* cell) {
        // The image is measured in its own pixels, so halving its width finds the middle of the
        // edge on scaled displays too, well away from the corners.
        const QImage image = cell->grab().toImage();
        return image.pixel(image.width() / 2, 0);
    }

    // Declared first, so that a cell still open when the window goes saves into live lists.
    std::vector<QString> _saved;
    std::vector<qint64> _savedCents;
    std::unique_ptr<QWidget> _window;
    // These three belong to the window and are valid only as long as it is.
    QVBoxLayout* _layout = nullptr;
    QLineEdit* _other = nullptr;
    QLabel* _background = nullptr;
};

TEST_F(InlineEditCellTest, ClickOpensTheEditorWithAllTextSelectedAndTypingReplacesIt) {
    // The two texts differ on purpose: the closed cell must show the first and the editor must
    // start from the second.
    InlineEditCell* cell = addCell(general(u"Groceries"_s, u"Groceries edit"_s));
    ASSERT_TRUE(showWindow());
    EXPECT_FALSE(cell->isEditing());
    // The editor is built on the first opening, not by every cell of a month up front.
    EXPECT_EQ(cell->editor(), nullptr);
    // Searches the cell's children as well, so an editor that was built early but not reported by
    // editor() would still be found.
    EXPECT_EQ(cell->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(cell->shownText(), u"Groceries"_s);
    EXPECT_EQ(cell->cursor().shape(), Qt::PointingHandCursor);

    ASSERT_TRUE(open(cell));
    EXPECT_TRUE(cell->editor()->isVisible());
    EXPECT_EQ(cell->editor()->objectName(), u"inlineEditor"_s);
    EXPECT_EQ(cell->editor()->text(), u"Groceries edit"_s);
    EXPECT_EQ(cell->editor()->selectedText(), u"Groceries edit"_s);
    EXPECT_EQ(cell->outlineColor(), QColor::fromRgba(theme::accentGreen));
    // The colour is checked twice: outlineColor() is what the cell reports, the pixel is what it
    // really paints.
    EXPECT_EQ(outlinePixel(cell), theme::accentGreen);
    EXPECT_EQ(cell->editor()->palette().color(QPalette::Text),
              QColor::fromRgba(theme::textPrimary));

    type(u"Rent"_s);
    // Had the text not been selected on opening, this would read "Groceries editRent" or similar.
    EXPECT_EQ(cell->editor()->text(), u"Rent"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(_saved, std::vector<QString>{u"Rent"_s});
    EXPECT_FALSE(cell->isEditing());
    // The editor is hidden, not destroyed, when the edit ends, so editor() can still be used on a
    // closed cell.
    EXPECT_FALSE(cell->editor()->isVisible());
    // The creator has not supplied a new text yet: the old one shows.
    EXPECT_EQ(cell->shownText(), u"Groceries"_s);
    expectNoHiddenFocus();

    // Opening again starts from the edit text, not from what was typed last time.
    ASSERT_TRUE(open(cell));
    EXPECT_EQ(cell->editor()->selectedText(), u"Groceries edit"_s);
}

TEST_F(InlineEditCellTest, EnterSavesTheTrimmedTextOnceAndTheFocusLossAfterItSavesNothing) {
    ASSERT_TRUE(showWindow());

    struct GeneralCase {
        QString typed;
        QString saved;
    };
    // Only the ends are trimmed: the two spaces inside "Rent  due" must survive.
    const GeneralCase generalCases[] = {
        {u" 42.5 "_s, u"42.5"_s},
        {u"  Rent  due "_s, u"Rent  due"_s},
    };
    for (const auto& c : generalCases) {
        SCOPED_TRACE(c.typed.toStdString());
        _saved.clear();
        InlineEditCell* cell = addCell(general(u"x"_s, u"x"_s));
        ASSERT_TRUE(open(cell));
        type(c.typed);
        press(Qt::Key_Enter);
        EXPECT_EQ(_saved, std::vector<QString>{c.saved});
        // Moving focus away after Enter is a second occasion on which the cell could save. The
        // list must still hold one entry afterwards.
        QTest::mouseClick(_other, Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return _other->hasFocus(); }));
        EXPECT_EQ(_saved.size(), 1u);
        // Removes the cell so that the next case starts with a fresh one in an uncrowded window.
        delete cell;
    }

    struct AmountCase {
        QString typed;
        qint64 cents;
    };
    // Halves round away from zero: 0.125 is 12.5 cents and gives 13, -0.125 gives -13. Several
    // entries catch arithmetic in binary floating point: 1.005 times 100 comes out just under
    // 100.5 and would round to 100 instead of 101, 0.575 would give 57 instead of 58, and cutting
    // off 19.99 times 100 would give 1998.
    const AmountCase amountCases[] = {
        {u" 42.5 "_s, 4250}, {u"-5"_s, -500},  {u"1.005"_s, 101},  {u"0.575"_s, 58},
        {u"19.99"_s, 1999},  {u"0.5"_s, 50},   {u".5"_s, 50},      {u"+7"_s, 700},
        {u"1e3"_s, 100000},  {u"0.125"_s, 13}, {u"-0.125"_s, -13},
    };
    for (const auto& c : amountCases) {
        SCOPED_TRACE(c.typed.toStdString());
        _savedCents.clear();
        // No case below yields 123 cents, so a save of the untouched starting amount cannot pass
        // for a correct one.
        InlineEditCell* cell = addCell(amount(123));
        ASSERT_TRUE(open(cell));
        type(c.typed);
        press(Qt::Key_Return);
        EXPECT_EQ(_savedCents, std::vector<qint64>{c.cents});
        EXPECT_FALSE(cell->isEditing());
        expectNoHiddenFocus();
        QTest::mouseClick(_other, Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return _other->hasFocus(); }));
        EXPECT_EQ(_savedCents.size(), 1u);
        delete cell;
    }
}

TEST_F(InlineEditCellTest, EscapeRestoresTheDisplayAndTheFocusLossAfterItSavesNothing) {
    InlineEditCell* cell = addCell(amount(1250));
    ASSERT_TRUE(showWindow());
    ASSERT_TRUE(open(cell));
    type(u"999"_s);
    press(Qt::Key_Escape);
    EXPECT_FALSE(cell->isEditing());
    EXPECT_FALSE(cell->hasError());
    EXPECT_FALSE(cell->editor()->isVisible());
    EXPECT_EQ(cell->shownText(), u"$12.50"_s);
    expectNoHiddenFocus();

    // The typed 999 is still a valid amount, so a focus loss handled as a normal end of the edit
    // would save 99900 here.
    QTest::mouseClick(_other, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return _other->hasFocus(); }));
    EXPECT_TRUE(_savedCents.empty());

    // Escape also leaves a refused edit without saving.
    ASSERT_TRUE(open(cell));
    // The editor starts from the cell's amount again; the abandoned 999 must not come back.
    EXPECT_EQ(cell->editor()->selectedText(), u"12.50"_s);
    type(u"abc"_s);
    press(Qt::Key_Return);
    ASSERT_TRUE(cell->hasError());
    press(Qt::Key_Escape);
    EXPECT_FALSE(cell->isEditing());
    EXPECT_FALSE(cell->hasError());
    EXPECT_TRUE(_savedCents.empty());
}

TEST_F(InlineEditCellTest, EveryWayOfLeavingTheEditorSavesOnce) {
    // This field is created before the cell but placed after it, so the tab order has to be set
    // explicitly for Tab to lead from the cell to it.
    auto* after = new QLineEdit(_window.get());
    after->setObjectName(u"after"_s);
    InlineEditCell* cell = addCell(general(u"Rent"_s, u"Rent"_s));
    _layout->addWidget(after);
    // The editor, built when the cell opens, takes its place right after the cell.
    QWidget::setTabOrder(_other, cell);
    QWidget::setTabOrder(cell, after);
    // A second top-level window with no field in it, so activating it leaves no widget with focus.
    QWidget elsewhere;
    elsewhere.setObjectName(u"elsewhere"_s);
    elsewhere.show();
    ASSERT_TRUE(showWindow());

    struct Way {
        const char* name;
        std::function<void()> leave;
        QWidget* focusAfter;  // null: focus rests nowhere
    };
    const Way ways[] = {
        {"click another field", [&] { QTest::mouseClick(_other, Qt::LeftButton); }, _other},
        {"Tab", [] { press(Qt::Key_Tab); }, after},
        {"Shift+Tab", [] { press(Qt::Key_Backtab, Qt::ShiftModifier); }, _other},
        {"click a label", [&] { QTest::mouseClick(_background, Qt::LeftButton); }, nullptr},
        {"another window of the program", [&] { QApplication::setActiveWindow(&elsewhere); },
         nullptr},
        {"another program", [] { QApplication::setActiveWindow(nullptr); }, nullptr},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        _saved.clear();
        // The ways that switch windows leave this one inactive, and the next case could not get
        // focus into the editor without activating it again.
        if (!_window->isActiveWindow()) {
            QApplication::setActiveWindow(_window.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(_window.get()));
        }
        ASSERT_TRUE(open(cell));
        // The spaces show that leaving by focus loss trims the text just as Enter does.
        type(u" Mortgage "_s);
        way.leave();
        // Checked straight after leaving, without waiting: the save has to happen as part of the
        // focus change.
        EXPECT_EQ(_saved, std::vector<QString>{u"Mortgage"_s});
        EXPECT_FALSE(cell->isEditing());
        EXPECT_FALSE(cell->editor()->isVisible());
        if (way.focusAfter != nullptr) {
            EXPECT_TRUE(spinUntil([&] { return way.focusAfter->hasFocus(); }))
                << "focus on "
                << (QApplication::focusWidget()
                        ? QApplication::focusWidget()->objectName().toStdString()
                        : std::string("nothing"));
        } else {
            // There is no event to wait for when focus should stay nowhere, so a short pause gives
            // a late focus request the chance to show itself.
            QTest::qWait(20);
            EXPECT_EQ(QApplication::focusWidget(), nullptr);
        }
        expectNoHiddenFocus();
        // Counted again after the waiting above, to catch a second save made by a later event.
        EXPECT_EQ(_saved.size(), 1u);
    }
}

TEST_F(InlineEditCellTest, RefusedTextKeepsTheEditorWithARedOutlineUntilItIsFixed) {
    InlineEditCell* cell = addCell(amount(500));
    ASSERT_TRUE(showWindow());
    const QString refused[] = {u"5$"_s,     u"1,25"_s, u"12,50"_s, u"1 000"_s,     u""_s,   u"."_s,
                               u"twelve"_s, u"nan"_s,  u"$$5"_s,   u"-Infinity"_s, u"inf"_s};
    for (const QString& text : refused) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(open(cell));
        // The empty entry works because opening selects all the text and type() then deletes the
        // selection.
        type(text);
        press(Qt::Key_Return);
        EXPECT_TRUE(cell->isEditing());
        EXPECT_TRUE(cell->hasError());
        EXPECT_TRUE(cell->editor()->isVisible());
        EXPECT_TRUE(cell->editor()->hasFocus());
        // The refused text stays exactly as typed, so the user can correct it instead of starting
        // over.
        EXPECT_EQ(cell->editor()->text(), text);
        EXPECT_EQ(cell->outlineColor(), QColor::fromRgba(theme::alertRed));
        EXPECT_EQ(outlinePixel(cell), theme::alertRed);
        EXPECT_TRUE(_savedCents.empty());

        // Fixing the text and pressing Enter again saves it.
        cell->editor()->selectAll();
        type(u"12"_s);
        press(Qt::Key_Return);
        EXPECT_FALSE(cell->isEditing());
        EXPECT_FALSE(cell->hasError());
        EXPECT_EQ(_savedCents, std::vector<qint64>{1200});
        // Emptied for the next refused text, whose check expects that nothing has been saved.
        _savedCents.clear();
    }
}

// A refused entry says why in a line under the open cell, in the words of its description for
// screen readers; the line lies over the window's content, so nothing moves, and goes when the
// entry is fixed or given up.
TEST_F(InlineEditCellTest, ARefusedEntryShowsItsReasonLineAndDescribesItToScreenReaders) {
    InlineEditCell* cell = addCell(amount(500));
    auto* below = new QLabel(u"below"_s, _window.get());
    _layout->addWidget(below);
    ASSERT_TRUE(showWindow());
    // The position is worth recording only after the layout has placed the label; taken earlier,
    // it would change for reasons unrelated to the refusal line.
    ASSERT_TRUE(spinUntil([&] { return below->isVisible(); }));
    const QPoint belowAt = below->pos();

    // "6o" ends in a letter, and "0,123" has a well-placed comma but a leading group of zero. Both
    // get the same reason as plain words do.
    for (const QString& text : {u"6o"_s, u"abc"_s, u"0,123"_s}) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(open(cell));
        type(text);
        press(Qt::Key_Return);
        ASSERT_TRUE(cell->hasError());
        QLabel* line = _window->findChild<QLabel*>(u"refusalLine"_s);
        ASSERT_NE(line, nullptr);
        // Both sides are compared as QWidget pointers, to make sure that the line found by name is
        // the one the cell itself reports.
        ASSERT_EQ(static_cast<QWidget*>(cell->refusalLine()), line);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), u"Type an amount such as 1,250.00"_s);
        EXPECT_EQ(cell->editor()->accessibleDescription(), line->text());
        EXPECT_EQ(cell->accessibleDescription(), line->text());
        QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(cell->editor());
        ASSERT_NE(editor, nullptr);
        // Asks the accessibility interface too, since that is what a screen reader reads, not the
        // widget's property.
        EXPECT_EQ(editor->text(QAccessible::Description), line->text());
        // Just under the cell, over whatever is there; the row under it stays put.
        EXPECT_EQ(line->y(), cell->mapTo(_window.get(), QPoint(0, cell->height())).y());
        EXPECT_EQ(below->pos(), belowAt);

        press(Qt::Key_Escape);
        EXPECT_FALSE(line->isVisible());
        // A description left behind would have a screen reader announce the old refusal at the
        // next edit.
        EXPECT_TRUE(cell->editor()->accessibleDescription().isEmpty());
    }

    // A fixed entry takes the line away too.
    ASSERT_TRUE(open(cell));
    type(u"abc"_s);
    press(Qt::Key_Return);
    ASSERT_TRUE(cell->refusalLine()->isVisible());
    // After a refusal the text is no longer selected, so without this the new amount would be
    // added to "abc".
    cell->editor()->selectAll();
    type(u"1,250.00"_s);
    press(Qt::Key_Return);
    EXPECT_FALSE(cell->isEditing());
    EXPECT_FALSE(cell->refusalLine()->isVisible());
    EXPECT_EQ(_savedCents, std::vector<qint64>{125000});
}

// Focus loss tries to save just as Enter does, but a refusal must not pull focus back: the edit
// stays open while the user works elsewhere.
TEST_F(InlineEditCellTest, ARefusalOnFocusLossLeavesTheEditorUnfocusedAndAClickResumes) {
    InlineEditCell* cell = addCell(amount(500));
    ASSERT_TRUE(showWindow());
    ASSERT_TRUE(open(cell));
    type(u"5 dollars"_s);
    QTest::mouseClick(_other, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return _other->hasFocus(); }));
    EXPECT_TRUE(cell->isEditing());
    EXPECT_TRUE(cell->hasError());
    EXPECT_TRUE(cell->editor()->isVisible());
    EXPECT_FALSE(cell->editor()->hasFocus());
    EXPECT_EQ(cell->editor()->text(), u"5 dollars"_s);
    EXPECT_TRUE(_savedCents.empty());

    // Typing elsewhere does not end the refused edit.
    type(u"x"_s);
    EXPECT_TRUE(cell->isEditing());

    // Clicks the editor itself, which is still on screen; open() is for a closed cell.
    QTest::mouseClick(cell->editor(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return cell->editor()->hasFocus(); }));
    EXPECT_TRUE(cell->hasError());  // only a new attempt clears it
    EXPECT_EQ(cell->editor()->text(), u"5 dollars"_s);
    cell->editor()->selectAll();
    type(u"5"_s);
    press(Qt::Key_Enter);
    // 500 cents is also what the cell started with: an accepted entry is saved even when the
    // amount has not changed.
    EXPECT_EQ(_savedCents, std::vector<qint64>{500});
    EXPECT_FALSE(cell->isEditing());
}

TEST_F(InlineEditCellTest, AutofocusOpensTheEditorWithFocusWhenCreated) {
    InlineEditCell::Config config = general(u"New item"_s, u"New item"_s);
    config.autofocus = true;
    // addCell takes its own copy of the config, so the same one can be used for the second cell
    // below.
    InlineEditCell* before = addCell(config);
    // The edit opens in the constructor, before the window is on screen. Focus can follow only
    // once the window is active, hence the wait further down.
    EXPECT_TRUE(before->isEditing());
    ASSERT_TRUE(showWindow());
    ASSERT_TRUE(spinUntil([&] { return before->editor()->hasFocus(); }));
    EXPECT_EQ(before->editor()->selectedText(), u"New item"_s);

    // A row that arrives while the window is on screen, as after adding one.
    InlineEditCell* added = addCell(config);
    EXPECT_TRUE(added->isEditing());
    ASSERT_TRUE(spinUntil([&] { return added->editor()->hasFocus(); }));
    EXPECT_EQ(added->editor()->selectedText(), u"New item"_s);
    // The first one lost focus with acceptable text: saved.
    EXPECT_FALSE(before->isEditing());
    // The text was not edited, yet losing focus still saves it, and does so once although two
    // cells share the list.
    EXPECT_EQ(_saved, std::vector<QString>{u"New item"_s});
    expectNoHiddenFocus();
}

TEST_F(InlineEditCellTest, AutofocusTurningOnOpensTheEditorAndTurningOffDoesNothing) {
    InlineEditCell::Config config = general(u"Rent"_s, u"1200"_s);
    InlineEditCell* cell = addCell(config);
    ASSERT_TRUE(showWindow());
    // Puts focus somewhere else first, so the cell has to take it when the flag turns on.
    _other->setFocus();

    config.autofocus = true;
    // Only the change from off to on opens the editor; the calls below cover on to off, and on to
    // on.
    cell->setConfig(config);
    EXPECT_TRUE(cell->isEditing());
    ASSERT_TRUE(spinUntil([&] { return cell->editor()->hasFocus(); }));
    EXPECT_EQ(cell->editor()->selectedText(), u"1200"_s);

    type(u"99"_s);
    config.autofocus = false;
    cell->setConfig(config);
    EXPECT_TRUE(cell->isEditing());
    EXPECT_TRUE(cell->editor()->hasFocus());
    EXPECT_EQ(cell->editor()->text(), u"99"_s);

    // A flag that stays on across reloads does not reopen a cell the user has closed.
    config.autofocus = true;
    // The flag turns on while the cell is already open, so the edit goes on. After Escape, the
    // second call passes the same flag unchanged and must not count as turning it on.
    cell->setConfig(config);
    press(Qt::Key_Escape);
    cell->setConfig(config);
    // Leaves time for an opening that might have been queued before checking that there was none.
    QTest::qWait(20);
    EXPECT_FALSE(cell->isEditing());
    EXPECT_TRUE(_saved.empty());
}

TEST_F(InlineEditCellTest, NewTextsNeverTouchTypingAndShowOnceTheEditEnds) {
    InlineEditCell* cell = addCell(amount(1000));
    ASSERT_TRUE(showWindow());
    ASSERT_TRUE(open(cell));
    type(u"77"_s);
    cell->setCents(2000);  // a reload from some other edit
    // Replaces the amount a second time during the edit, so the display afterwards shows whether
    // the latest one won: $30.00, not $20.00 or the original $10.00.
    cell->setConfig(amount(3000));
    EXPECT_EQ(cell->editor()->text(), u"77"_s);
    EXPECT_TRUE(cell->editor()->hasFocus());

    press(Qt::Key_Return);
    EXPECT_EQ(_savedCents, std::vector<qint64>{7700});
    EXPECT_EQ(cell->shownText(), u"$30.00"_s);  // the last text supplied
    // Stands in for the creator's answer to the save: the cell does not show the saved 7700 by
    // itself, but only once it is supplied.
    cell->setCents(7700);
    EXPECT_EQ(cell->shownText(), u"$77.00"_s);
    ASSERT_TRUE(open(cell));
    EXPECT_EQ(cell->editor()->selectedText(), u"77.00"_s);
}

TEST_F(InlineEditCellTest, AnEditIsSavedThroughTheActionItWasOpenedWith) {
    std::vector<QString> openedFor;
    std::vector<QString> replacedBy;
    InlineEditCell::Config first = general(u"Rent"_s, u"Rent"_s);
    // Replaces the fixture's callback with a list of its own, so that saves through the first and
    // the second action can be told apart.
    first.onSave = [&](const QString& text) { openedFor.push_back(text); };
    InlineEditCell* cell = addCell(first);
    ASSERT_TRUE(showWindow());

    ASSERT_TRUE(open(cell));
    type(u"Mortgage"_s);
    // The screen moves on to other data while the edit is open.
    InlineEditCell::Config second = general(u"Phone"_s, u"Phone"_s);
    second.onSave = [&](const QString& text) { replacedBy.push_back(text); };
    // The new texts and action are stored but must not redirect the open edit; otherwise
    // "Mortgage" would be written to the record for "Phone".
    cell->setConfig(second);
    press(Qt::Key_Return);
    EXPECT_EQ(openedFor, std::vector<QString>{u"Mortgage"_s});
    EXPECT_TRUE(replacedBy.empty());

    // The next edit is opened with the new action.
    ASSERT_TRUE(open(cell));
    EXPECT_EQ(cell->editor()->text(), u"Phone"_s);
    type(u"Internet"_s);
    press(Qt::Key_Return);
    // The first list must not grow: the old action is dropped once its edit has ended.
    EXPECT_EQ(openedFor.size(), 1u);
    EXPECT_EQ(replacedBy, std::vector<QString>{u"Internet"_s});
}

TEST_F(InlineEditCellTest, AmountCellsFormatTheirCentsAndHintADecimalKeyboard) {
    struct Case {
        qint64 cents;
        QString shown;
        QString edit;
    };
    // The edit text leaves out the dollar sign and the grouping comma, so 123450 cents shows as
    // $1,234.50 but is edited as 1234.50. The minus goes before the dollar sign, and small amounts
    // keep two decimals.
    const Case cases[] = {
        {123450, u"$1,234.50"_s, u"1234.50"_s},
        {-1200, u"-$12.00"_s, u"-12.00"_s},
        {5, u"$0.05"_s, u"0.05"_s},
        {0, u"$0.00"_s, u"0.00"_s},
    };
    InlineEditCell* cell = addCell(amount(1));
    ASSERT_TRUE(showWindow());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cents);
        cell->setCents(c.cents);
        EXPECT_EQ(cell->shownText(), c.shown);
        ASSERT_TRUE(open(cell));
        EXPECT_EQ(cell->editor()->selectedText(), c.edit);
        EXPECT_TRUE(cell->editor()->inputMethodHints() & Qt::ImhFormattedNumbersOnly);
        EXPECT_TRUE(cell->editor()->alignment() & Qt::AlignRight);
        // Closes the edit without saving, so that the next setCents() meets a closed cell and
        // shows at once.
        press(Qt::Key_Escape);
    }
    // Right alignment is the default of cents(); the next line passes another one. The callback
    // there is empty, which is fine because only the config is inspected and no edit takes place.
    EXPECT_TRUE(cell->config().textAlign & Qt::AlignRight);
    EXPECT_TRUE(InlineEditCell::cents(1, {}, {}, {}, Qt::AlignLeft).textAlign & Qt::AlignLeft);
}

TEST_F(InlineEditCellTest, LongTextIsCutWithAnEllipsis) {
    InlineEditCell* cell = addCell(general(u"A very long description of a bill"_s, u"x"_s));
    // Narrow enough that the text cannot fit. shownText() is the cut text, while displayText()
    // keeps the whole of it.
    cell->setFixedWidth(60);
    ASSERT_TRUE(showWindow());
    EXPECT_TRUE(cell->shownText().endsWith(QChar(0x2026)));
    EXPECT_LT(cell->shownText().size(), cell->displayText().size());
}

TEST_F(InlineEditCellTest, EscapeAndEnterReachTheEditorBeforeTheWindowsOwnKeys) {
    // The cell sits in a dialog because a dialog has a meaning of its own for Escape, which closes
    // it. The fixture's window serves only as its parent and is not shown.
    QDialog dialog(_window.get());
    auto* layout = new QVBoxLayout(&dialog);
    auto* cell = new InlineEditCell(general(u"Buffer"_s, u"100"_s), &dialog);
    layout->addWidget(cell);
    int shortcutRuns = 0;
    auto* escapeAction = new QAction(&dialog);
    // Qt offers a key to the focus widget before running a shortcut for it. The editor has to
    // claim both keys at that point, or the action would run and the editor would not see them.
    escapeAction->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Return)});
    QObject::connect(escapeAction, &QAction::triggered, &dialog, [&] { ++shortcutRuns; });
    dialog.addAction(escapeAction);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    ASSERT_TRUE(open(cell));
    type(u"7"_s);
    press(Qt::Key_Escape);
    EXPECT_FALSE(cell->isEditing());
    // Had Escape travelled on from the editor, the dialog would have closed along with the edit.
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(open(cell));
    type(u"8"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(_saved, std::vector<QString>{u"8"_s});
    EXPECT_EQ(shortcutRuns, 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(InlineEditCellTest, ARemovedCellNeitherSavesNorTakesFocusLater) {
    ASSERT_TRUE(showWindow());
    InlineEditCell* cell = addCell(general(u"Rent"_s, u"Rent"_s));
    // Clicks directly instead of calling open(), which would wait for focus and so miss the moment
    // between opening and the focus request.
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    ASSERT_TRUE(cell->isEditing());
    delete cell;  // before its focus request runs
    QTest::qWait(20);
    expectNoHiddenFocus();

    cell = addCell(general(u"Rent"_s, u"Rent"_s));
    ASSERT_TRUE(spinUntil([&] { return cell->isVisible(); }));
    ASSERT_TRUE(open(cell));
    type(u"Mortgage"_s);
    // This time the editor has focus and holds acceptable text. Deleting it takes that focus away,
    // which must not be handled like the user leaving the field.
    delete cell;
    QTest::qWait(20);
    // Covers both deletions, as the list has not been cleared in between.
    EXPECT_TRUE(_saved.empty());
    expectNoHiddenFocus();
}

}  // namespace
