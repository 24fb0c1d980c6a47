// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/month_data.h"

class InlineEditCell;
class LedgerTable;

// The date cell of the topmost ledger row on the given day (1-based) of the shown month, or
// nullptr when no row falls on it. As in the month's path, a row dated before the month counts
// on its first day and one after it on its last.
InlineEditCell* firstDateCellOnDay(const LedgerTable& ledger, const MonthData& data, int day);

// Scrolls the ledger to the first row of that day and gives its date cell the focus; false
// when the day has no row.
bool focusFirstRowOnDay(const LedgerTable& ledger, const MonthData& data, int day);
