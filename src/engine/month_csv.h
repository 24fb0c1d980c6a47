// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "engine/month_assembler.h"

namespace engine {

// The assembled month as one spreadsheet table (RFC 4180: CRLF line ends, a field with a comma,
// a quote or a line break in double quotes with its quotes doubled). Columns date, section,
// description, amount, balance, paid, note: a header row; one row per ledger line in the ledger's
// date order with its running balance; the enabled misc items and the eating-out budget, as
// negative amounts without a balance; then the remaining balance, net balance, buffer and lowest
// point in the balance column. Dates are ISO 8601 (empty where none), amounts plain decimals
// with a point and a minus sign ("-150.00"), paid "yes" or "no" where a row has the mark.
QString monthCsv(const ComputedMonth& month);

}  // namespace engine
