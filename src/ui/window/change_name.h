// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include "database/recorded_change.h"

// How the window names a recorded change to the user, from the rows it touched: what was done
// to which row ("remove pay period #2", "add bill", "edit item Groceries", "delete March 2025").
struct ChangeName {
    QString label;
    // The change removed rows the user may want back at once.
    bool isRemoval = false;
    // What a removal did, said as done: "Removed pay period #2".
    QString removalText;
    // The row it is about, as a sentence starts with it: "Books", "Pay period #2", "March 2025",
    // or "The item" when the change does not hold the row's name.
    QString subject;
};

ChangeName nameOfChange(const QList<RowChange>& rows);
