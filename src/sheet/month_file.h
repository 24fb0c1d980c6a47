// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "engine/month_assembler.h"

namespace sheet {

// What a month is written as: a spreadsheet's table or the printed sheet.
enum class MonthFileFormat { csv, pdf };

// Writes the month to the file at `path` as CSV or as a PDF of its sheet (on the locale's
// paper), beside the target first and then renamed over it, so that a failure leaves no partial
// file and an older file whole. Returns the reason when it could not write. A PDF needs a
// QGuiApplication.
std::optional<QString> writeMonthFile(const engine::ComputedMonth& month, MonthFileFormat format,
                                      const QString& path);

}  // namespace sheet
