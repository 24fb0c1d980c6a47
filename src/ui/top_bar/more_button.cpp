// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/top_bar/more_button.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

constexpr double glyphSize = 16;

// An item of the menu, named for tests and screen readers, that runs `run` when it is set.
QAction* addItem(QMenu* menu, const QString& text, const QString& objectName,
                 const QKeySequence& shortcut, std::function<void()> run) {
    QAction* action = menu->addAction(text);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] {
        if (run) {
            run();
        }
    });
    return action;
}

}  // namespace

MoreButton::MoreButton(MoreActions actions, QWidget* parent)
    : GlyphButton(QString(QChar(0x22EF)), glyphSize, {}, parent) {
    setObjectName(u"moreButton"_s);
    setAccessibleName(u"More"_s);
    setAccessibleDescription(u"Print, save as PDF or export CSV"_s);
    setOnTap([this] { _openMenu(); });

    _menu = new QMenu(this);
    _menu->setObjectName(u"moreMenu"_s);
    _menu->setAccessibleName(u"More"_s);
    _print = addItem(_menu, u"Print\u2026"_s, u"printAction"_s, QKeySequence::Print,
                     std::move(actions.onPrint));
    _savePdf = addItem(_menu, u"Save as PDF\u2026"_s, u"savePdfAction"_s, {},
                       std::move(actions.onSavePdf));
    _exportCsv = addItem(_menu, u"Export CSV\u2026"_s, u"exportCsvAction"_s,
                         QKeySequence(u"Ctrl+Shift+E"_s), std::move(actions.onExportCsv));
    // The shortcuts work while the menu is closed, from anywhere in the window.
    for (QAction* action : _menu->actions()) {
        action->setShortcutContext(Qt::WindowShortcut);
    }
    addActions(_menu->actions());
}

void MoreButton::_openMenu() {
    _menu->popup(mapToGlobal(QPoint(width() - _menu->sizeHint().width(), height())));
}
