// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/month_sheet_content.h"
#include "sheet/sheet_pages.h"

namespace sheet {

// Prints a table under its title and column captions, row after row. A row that no longer fits
// goes to the next page, where the title (marked as continued) and the captions are printed
// again; a pay-period heading never stays alone at the foot of a page. Long texts wrap in their
// column.
void paintTable(SheetPages& pages, const Table& table);

}  // namespace sheet
