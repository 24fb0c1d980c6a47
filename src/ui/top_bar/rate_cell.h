// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "database/month_dao.h"
#include "database/records.h"

class InlineEditCell;
class QObject;
class QWidget;

// The yearly interest rate of a bill with an outstanding balance: "19.99%", or "add rate" when
// none is kept. Takes "19.99", "19.99%" and the empty text (no rate); anything else is refused
// with the outline and its reason, and nothing is written. A saved rate calls `onSaved` once
// written; `context` outlives the cell, so a write that ends after it is gone still reloads.
InlineEditCell* makeRateCell(const BillDefinition& bill, const MonthDao& monthDao,
                             std::function<void()> onSaved, QObject* context, QWidget* parent);
