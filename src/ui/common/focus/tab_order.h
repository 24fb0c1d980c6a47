// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QWidget;

// The Tab stops under `root` in reading order: the order of the layouts, depth first, the
// content of scroll areas included, and the children a control places itself (a cell's editor)
// right after it. Hidden and disabled controls are listed too.
//
// Tab follows this order rather than Qt's focus chain, which follows the order the widgets were
// made in: the screens make their rows as the data arrives.
QList<QWidget*> tabStopsInReadingOrder(QWidget* root);

// Whether Tab may put the focus on `widget` once it shows: it takes Tab focus and is enabled,
// and it shows now or shows as the areas that hide it wake (HoverBuilder::revealForFocus).
bool revealForTabFocus(QWidget* widget);

// Moves the focus to the next (or previous) control under `root` in reading order that can take
// it now (hidden controls of areas that show them while active included), round from the end to the
// start, with the Tab (or Shift+Tab) reason. From a widget that is no Tab stop, such as the screen
// itself, it starts at the first (or last) control. Returns false when no control can take the
// focus.
bool focusNextInReadingOrder(QWidget* root, bool next);
