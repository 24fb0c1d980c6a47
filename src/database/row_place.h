// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <optional>

// Where a new row goes in its list: its sort order, or a pay period's number. The window adds
// rows at the end of their list; that number is taken inside the insert job, from what the file
// holds then, so that two adds made from the same loaded month get two numbers.
class RowPlace {
public:
    // At this number.
    RowPlace(qint64 number) : _number(number) {}  // implicit: `addMiscItem(id, 3)`
    // One above the largest number its list holds when the insert runs.
    static RowPlace afterLast() { return RowPlace(); }

    // The number given, if any.
    const std::optional<qint64>& number() const { return _number; }

private:
    RowPlace() = default;

    std::optional<qint64> _number;
};
