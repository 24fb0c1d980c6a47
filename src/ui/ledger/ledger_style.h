// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The ledger's grid, type sizes and amount colours. Widths and heights are in pixels.
namespace ledger {

inline constexpr int dateWidth = 60;
inline constexpr int markWidth = 36;
// The amount columns: 100 pixels, wider where the amount font in use needs more for every
// amount up to $99,999.99 (with a bill's wrench before a charge, the remaining row's larger
// figure in the balance column).
int chargeWidth();
int balanceWidth();
inline constexpr int wrenchRoom = 14;
inline constexpr int removeWidth = 24;
inline constexpr int rowPadding = 10;
inline constexpr int rowHeight = 34;

// Type sizes of the ledger, in points like every size of type (ui/common/theme.h).
inline constexpr double captionPoints = 8.25;
inline constexpr double smallPoints = 9;
inline constexpr double bodyPoints = 9.75;
inline constexpr double headingPoints = 10.5;
inline constexpr double remainingPoints = 11.25;

// Letter spacing for the small upper-case captions.
QFont spaced(QFont font, double spacing);

// A running balance: alertRed below zero, accentGreen otherwise.
QColor balanceColour(qint64 cents);
// A line's charge: accentGreen for money in, textDim for nothing, warnAmber for money out.
QColor chargeColour(qint64 lineCents);

}  // namespace ledger
