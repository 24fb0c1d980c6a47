// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "dashboard_base_fixture.h"
#include "ui/print/save_month_dialog.h"
#include "ui/top_bar/more_button.h"

using namespace Qt::StringLiterals;

namespace {

// Runs the print, PDF and CSV actions of the More menu on a seeded March 2026 and checks the
// dialogs that open and the files they write. SetUp adds the rows before start(), so the first
// load already has them, and keeps the button through which the tests reach the actions. Dialogs
// are picked up as the application's active modal widget, so one has to be closed before the next
// can be found. Saved files are read back as bytes; one that cannot be opened reads as empty and
// so fails the comparison with its expected start.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The dialog of the given kind and name once it is open; null when none opens.
template <typename Dialog>
Dialog* openDialog(const QString& name) {
    Dialog* dialog = nullptr;
    // The active modal widget is looked up again on each try, since the dialog may appear only
    // after the event loop has turned. qobject_cast gives null both for no widget and for one of
    // another class. The action has to return while its dialog is open, or the test would never
    // get here.
    spinUntil([&] {
        dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        return dialog != nullptr && dialog->objectName() == name;
    });
    return dialog;
}

class MoreMenuTest : public SeededMonthFixture {
protected:
    void SetUp() override {
        const qint64 paycheck = addPaycheck(1, march(1), 250000);
        addItem(paycheck, u"Groceries, weekly"_s, 12000, march(3));
        start();
        more = find<MoreButton>(u"moreButton"_s);
        ASSERT_NE(more, nullptr);
    }

    // Belongs to the screen, so it is valid only as long as the screen lives.
    MoreButton* more = nullptr;
};

TEST_F(MoreMenuTest, ItsItemsAreNamedAndReachedByKeyboard) {
    EXPECT_EQ(accessibleName(more), u"More"_s);
    // Masked because a policy such as StrongFocus contains the TabFocus bit along with others: 11
    // & 1 is 1 and passes, while ClickFocus, 2 & 1, gives 0.
    EXPECT_EQ(more->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    const struct {
        QAction* action;
        QString objectName;
        QString text;
        QKeySequence shortcut;
    } items[] = {
        {more->printAction(), u"printAction"_s, u"Print\u2026"_s, QKeySequence(u"Ctrl+P"_s)},
        {more->savePdfAction(), u"savePdfAction"_s, u"Save as PDF\u2026"_s, {}},
        {more->exportCsvAction(), u"exportCsvAction"_s, u"Export CSV\u2026"_s,
         QKeySequence(u"Ctrl+Shift+E"_s)},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.objectName.toStdString());
        ASSERT_NE(item.action, nullptr);
        EXPECT_EQ(item.action->objectName(), item.objectName);
        EXPECT_EQ(item.action->text(), item.text);
        // The empty sequence listed for the PDF action is checked too: that action must have no
        // shortcut.
        EXPECT_EQ(item.action->shortcut(), item.shortcut);
    }
    // The menu is built when it first opens, not with the window.
    EXPECT_EQ(more->menu(), nullptr);

    // Space on the focused button opens the menu, whose first item has the keyboard.
    more->setFocus(Qt::TabFocusReason);
    QTest::keyClick(more, Qt::Key_Space);
    // Checked without a wait: the key press itself has to build the menu and return while it is
    // open. Only its showing may take longer.
    ASSERT_NE(more->menu(), nullptr);
    ASSERT_TRUE(spinUntil([&] { return more->menu()->isVisible(); }));
    EXPECT_EQ(more->menu()->objectName(), u"moreMenu"_s);
    EXPECT_EQ(more->menu()->actions(), QList<QAction*>({more->printAction(), more->savePdfAction(),
                                                        more->exportCsvAction()}));
    QTest::keyClick(more->menu(), Qt::Key_Down);
    EXPECT_EQ(more->menu()->activeAction(), more->printAction());
    QTest::keyClick(more->menu(), Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return !more->menu()->isVisible(); }));
}

TEST_F(MoreMenuTest, PrintOpensThePreviewOfTheShownMonth) {
    // The keys go to the screen while the menu has not been opened, so the shortcut must not
    // depend on the menu having been built.
    QTest::keySequence(screen.get(), QKeySequence(u"Ctrl+P"_s));
    auto* preview = openDialog<QPrintPreviewDialog>(u"printPreview"_s);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->printer()->docName(), u"March 2026"_s);
    preview->reject();
    // Waits until the preview is really gone, so that no modal dialog is left over when the
    // fixture is torn down.
    EXPECT_TRUE(spinUntil([] { return QApplication::activeModalWidget() == nullptr; }));
}

// Each format is saved where the file dialog is pointed, and the dialog opens next time in the
// folder used last.
TEST_F(MoreMenuTest, SaveAsPdfAndExportCsvWriteTheMonthWhereTheUserSays) {
    QTemporaryDir out;
    // The PDF action has no shortcut and is triggered directly, while the CSV export goes through
    // its keys. The order counts, as the second case relies on the folder stored by the first.
    const struct {
        std::function<void()> trigger;
        QString fileName;
        QByteArray start;
    } cases[] = {
        {[&] { more->savePdfAction()->trigger(); }, u"march.pdf"_s, "%PDF-"},
        {[&] { QTest::keySequence(screen.get(), QKeySequence(u"Ctrl+Shift+E"_s)); }, u"march.csv"_s,
         "date,section,description,amount,balance,paid,note\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        c.trigger();
        auto* dialog = openDialog<QFileDialog>(u"saveMonthDialog"_s);
        ASSERT_NE(dialog, nullptr);
        // No folder is stored in the first case, so the check applies from the second one on.
        // Canonical paths are compared because a temporary directory may be reached through a
        // symbolic link.
        if (prefs.contains(QLatin1StringView(exportFolderKey))) {
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(out.path()).canonicalPath());
        }
        dialog->selectFile(out.filePath(c.fileName));
        // What the dialog's Save button does.
        static_cast<QDialog*>(dialog)->accept();
        ASSERT_TRUE(spinUntil([&] { return QFileInfo::exists(out.filePath(c.fileName)); }));
        EXPECT_TRUE(contentsOf(out.filePath(c.fileName)).startsWith(c.start));
        EXPECT_EQ(prefs.value(QLatin1StringView(exportFolderKey)).toString(),
                  QFileInfo(out.filePath(c.fileName)).absolutePath());
    }
    // The 12000 cents from SetUp appear as -120.00 because an item is money going out, and the
    // comma in the name puts the field in quotes, which keeps it one column.
    EXPECT_TRUE(contentsOf(out.filePath(u"march.csv"_s)).contains("\"Groceries, weekly\",-120.00"));
}

}  // namespace
