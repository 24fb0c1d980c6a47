// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "ui/common/buttons/glyph_button.h"

class QAction;
class QMenu;

// What the month can be turned into, from the More menu.
struct MoreActions {
    std::function<void()> onPrint;
    std::function<void()> onSavePdf;
    std::function<void()> onExportCsv;
};

// The "More" button beside the settings gear: it opens a menu with Print…, Save as PDF… and
// Export CSV…, by click, Space, Enter or the menu key. Print (Ctrl+P) and Export CSV
// (Ctrl+Shift+E) also answer their shortcuts anywhere in the window.
class MoreButton : public GlyphButton {
    Q_OBJECT

public:
    explicit MoreButton(MoreActions actions, QWidget* parent = nullptr);

    // The menu once it has been opened; none before.
    QMenu* menu() const { return _menu; }
    QAction* printAction() const { return _print; }
    QAction* savePdfAction() const { return _savePdf; }
    QAction* exportCsvAction() const { return _exportCsv; }

private:
    void _openMenu();

    QMenu* _menu = nullptr;
    QAction* _print = nullptr;
    QAction* _savePdf = nullptr;
    QAction* _exportCsv = nullptr;
};
