// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lets screen readers see every InlineEditCell as an editable text under the cell's accessible
// name ("Charge, Groceries"): they read the text the cell displays, and text they set is entered
// as typing and Enter would enter it.
void installInlineEditCellAccessible();
