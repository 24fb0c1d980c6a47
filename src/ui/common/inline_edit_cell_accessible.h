#pragma once

// Lets screen readers see every InlineEditCell as an editable text whose value is the text the
// cell displays, under the cell's accessible name ("Charge, Groceries").
void installInlineEditCellAccessible();
