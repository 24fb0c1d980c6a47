// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "app/command_line.h"

// Writes the requested month of the budget file at `budgetPath` to the request's file, as CSV
// or as a PDF of the printed sheet, reading the budget file without writing to it or taking a
// running program's lock. The output file is replaced whole or left as it was. Status 0 and no
// text when written; status 1 and one line when the month is not in the file, the file cannot
// be read or the output cannot be written. A PDF needs a QGuiApplication (the offscreen
// platform will do).
CommandLineOutcome exportMonth(const MonthExportRequest& request, const QString& budgetPath);
