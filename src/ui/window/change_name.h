// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "database/recorded_change.h"

// How the window names a recorded change to the user, from the rows it touched: what was done
// to which row ("remove pay period #2", "add bill", "edit item Groceries", "delete March 2025"),
// and where the change holds them, with the row's amount: "Gas $60.00 removed from pay period 1",
// "Groceries $50.00 to $175.00".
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

// What the screen calls a row of a table by its id ("pay period 1", "Groceries"); empty for a row
// it does not show. An update's change holds only the values it changed, and a row's parent is
// known by its id only.
using RowNamer = std::function<QString(QStringView table, qint64 id)>;

ChangeName nameOfChange(const QList<RowChange>& rows, const RowNamer& nameOf = {});
