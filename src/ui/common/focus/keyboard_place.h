// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QWidget;

// Whether the focus is on `area` or inside it.
bool holdsFocus(const QWidget& area);

// Keeps a keyboard user's place when the row they are on goes away. When the focus inside
// `leaving` is a control the keyboard brought there (it shows its ring), the focus moves with its
// ring to the same kind of control in `neighbour` (the row that takes the leaving row's place,
// else the one before it), or, with no neighbour, on to what Tab would reach after the leaving
// row. Focus put there by the mouse or the program stays where it is: a click removal moves
// nothing. Call while `leaving` is still in its layout, before it is deleted.
void keepKeyboardPlace(QWidget& leaving, QWidget* neighbour);

// The row that takes the place of `leaving` in `before` (the rows in their order until now):
// the first later row that stays and shows, else the nearest earlier one; null when none does.
template <typename Row, typename Stays>
Row* rowTakingPlace(const QList<Row*>& before, const Row* leaving, Stays stays) {
    const qsizetype at = before.indexOf(leaving);
    const auto usable = [&](Row* row) { return stays(row) && !row->isHidden(); };
    for (qsizetype i = at + 1; i < before.size(); ++i) {
        if (usable(before[i])) {
            return before[i];
        }
    }
    for (qsizetype i = at - 1; i >= 0; --i) {
        if (usable(before[i])) {
            return before[i];
        }
    }
    return nullptr;
}
