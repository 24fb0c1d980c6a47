#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class InlineEditCell;

// The ledger's grid, fonts and amount colours. Sizes are in pixels, like the column widths,
// so that every amount fits its 100 pixel column.
namespace ledger {

inline constexpr int dateWidth = 60;
inline constexpr int markWidth = 36;
inline constexpr int chargeWidth = 100;
inline constexpr int balanceWidth = 100;
inline constexpr int removeWidth = 24;
inline constexpr int rowPadding = 10;
inline constexpr int rowHeight = 34;

QFont textFont(int pixelSize, QFont::Weight weight = QFont::Normal, bool italic = false);
QFont amountFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// Letter spacing for the small upper-case captions.
QFont spaced(QFont font, double spacing);

// A running balance: alertRed below zero, accentGreen otherwise.
QColor balanceColour(qint64 cents);
// A line's charge: accentGreen for money in, textDim for nothing, warnAmber for money out.
QColor chargeColour(qint64 lineCents);

// Give a cell new texts or a new colour, touching it only when something changed (a reload
// passes every row, and most of them stay as they are).
void showTexts(InlineEditCell* cell, const QString& displayText, const QString& editText);
void showColour(InlineEditCell* cell, const QColor& colour);

// "Charge, Groceries": a control's field and the row it belongs to.
QString fieldName(const QString& field, const QString& rowName);
// What a row is called when its description is empty.
QString rowName(const QString& description);

}  // namespace ledger
