// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/top_bar/more_button.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

constexpr double glyphSize = 16;

// An item of the menu, named for tests and screen readers, that runs `run` when it is set. It
// belongs to the button, so that its shortcut works from anywhere in the window while the menu
// is closed, or not built yet.
QAction* addItem(QWidget* button, const QString& text, const QString& objectName,
                 const QKeySequence& shortcut, std::function<void()> run) {
    auto* action = new QAction(text, button);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, button, [run = std::move(run)] {
        if (run) {
            run();
        }
    });
    button->addAction(action);
    return action;
}

}  // namespace

MoreButton::MoreButton(MoreActions actions, QWidget* parent)
    : GlyphButton(QString(QChar(0x22EF)), glyphSize, {}, parent) {
    setObjectName(u"moreButton"_s);
    setAccessibleName(u"More"_s);
    setAccessibleDescription(u"Print, save as PDF or export CSV"_s);
    setOnTap([this] { _openMenu(); });

    _print = addItem(this, u"Print\u2026"_s, u"printAction"_s, QKeySequence::Print,
                     std::move(actions.onPrint));
    _savePdf =
        addItem(this, u"Save as PDF\u2026"_s, u"savePdfAction"_s, {}, std::move(actions.onSavePdf));
    _exportCsv = addItem(this, u"Export CSV\u2026"_s, u"exportCsvAction"_s,
                         QKeySequence(u"Ctrl+Shift+E"_s), std::move(actions.onExportCsv));
}

void MoreButton::_openMenu() {
    // Built the first time it opens: most starts never open it.
    if (_menu == nullptr) {
        _menu = new QMenu(this);
        _menu->setObjectName(u"moreMenu"_s);
        _menu->setAccessibleName(u"More"_s);
        _menu->addActions(actions());
    }
    _menu->popup(mapToGlobal(QPoint(width() - _menu->sizeHint().width(), height())));
}
