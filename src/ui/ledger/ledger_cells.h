#pragma once

#include <QColor>
#include <functional>
#include <optional>

#include "ui/controls/inline_edit_cell.h"

// Configurations of the inline edit cells that several ledger rows share.
namespace ledger {

// A row's date: textLabel, 12 pixels, left-aligned plain text; texts come with each reload.
InlineEditCell::Config dateCellConfig(InlineEditCell::SaveCallback onSave);

// A charge: the amount cell (amount text only, reported in cents), right-aligned in the amount
// font at 13 pixels.
InlineEditCell::Config chargeCellConfig(std::function<void(qint64)> onSaved);

// Shows a line's signed charge ("-$12.00", "+$12.00", "$0.00") and edits the stored amount
// ("12.00" for that expense). The colour follows the line unless one is given.
void showCharge(InlineEditCell* cell, qint64 lineCents, qint64 storedCents,
                std::optional<QColor> colour = std::nullopt);

}  // namespace ledger
