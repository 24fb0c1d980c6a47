// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDate>
#include <functional>
#include <optional>

#include "ui/common/cells/inline_edit_cell.h"

class PaidBox;

// The inline edit cells that several ledger rows share: their configurations, updates and names.
namespace ledger {

// A row's stored date and the first day of the plan's month it is shown in.
struct RowDate {
    QDate date;
    QDate planMonth;

    bool operator==(const RowDate&) const = default;
};

// Why a typed date is refused, in the words the refused cell shows.
inline constexpr auto invalidDateMessage = u"Type a date such as Jan 5 or 1/5";

// A row's date: textLabel, 12 pixels, left-aligned plain text; texts come with each reload.
// Typed text is read against the row's date and plan month when it is saved (`rowDate`); text
// that reads as no date is refused.
InlineEditCell::Config dateCellConfig(std::function<RowDate()> rowDate,
                                      std::function<void(const QDate&)> onDate);
// Shows a row's date. A date outside the plan's month is drawn in its own colour, and its
// tooltip and description say on which day of the month it counts.
void showDate(InlineEditCell* cell, const RowDate& shown);
// "Feb 3 — after this month; counted on Jan 31", or nothing for a date within the month.
QString outsideMonthNote(const RowDate& shown);
// The look of a date cell whose reading and saving the row does itself.
InlineEditCell::Config dateCellLook(InlineEditCell::SaveCallback onSave);

// A charge: the amount cell (amount text only, reported in cents), right-aligned in the amount
// font at 13 pixels.
InlineEditCell::Config chargeCellConfig(std::function<void(qint64)> onSaved);

// Give a cell new texts or a new colour, touching it only when something changed (a reload
// passes every row, and most of them stay as they are).
void showTexts(InlineEditCell* cell, const QString& displayText, const QString& editText);
void showColour(InlineEditCell* cell, const QColor& colour);

// What each focusable cell of a row says after its own words, so that the row's running balance
// is heard on whichever cell the focus is: "balance $1,800.00", or for a bill whose amount the
// payment rules computed, "computed by payment rules; balance $1,800.00".
QString rowWords(qint64 balanceCents, bool computedByRules = false);
// The row's words, as `words` gives them when a reader asks: heard after each cell's own, and
// as the description of its paid box (when it has one).
void hearRowWords(std::initializer_list<InlineEditCell*> cells,
                  const std::function<QString()>& words, PaidBox* paidBox = nullptr);

// "Charge, Groceries": a control's field and the row it belongs to, for screen readers.
QString fieldName(const QString& field, const QString& rowName);
// What a row is called when its description is empty.
QString rowName(const QString& description);

// Shows a line's signed charge ("-$12.00", "+$12.00", "$0.00") and edits the stored amount
// ("12.00" for that expense). The colour follows the line unless one is given.
void showCharge(InlineEditCell* cell, qint64 lineCents, qint64 storedCents,
                std::optional<QColor> colour = std::nullopt);

}  // namespace ledger
