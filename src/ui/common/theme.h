// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// The program's palette by name, and its fonts.
namespace theme {

inline constexpr QRgb accentGreen = 0xFF4ECCA3;
inline constexpr QRgb alertRed = 0xFFE74C3C;
inline constexpr QRgb warnAmber = 0xFFE8B86D;
inline constexpr QRgb infoBlue = 0xFF5B9BD5;
inline constexpr QRgb paleBlue = 0xFF8ECAE6;
inline constexpr QRgb textPrimary = 0xFFE0E0E0;
inline constexpr QRgb textLabel = 0xFF888888;
inline constexpr QRgb textDim = 0xFF6A6A6A;
inline constexpr QRgb surfaceNavy = 0xFF16213E;
inline constexpr QRgb backgroundBlack = 0xFF121212;
inline constexpr QRgb dividerIndigo = 0xFF2A2A4A;
inline constexpr QRgb borderGrey = 0xFF333333;
inline constexpr QRgb rowLine = 0xFF1A1A2E;
inline constexpr QRgb stepRowNavy = 0xFF1B2745;
inline constexpr QRgb secondaryTeal = 0xFF03DAC6;

// A palette colour at the given opacity (0 to 1).
QColor withOpacity(QRgb colour, double opacity);

// The fonts. Every size of type is in points; at the usual 96 dots per inch a point is 4/3 of a
// pixel (9.75 points are 13 pixels).
// Text: the application's face.
QFont textFont(double points, QFont::Weight weight = QFont::Normal, bool italic = false);
// Amounts: "DejaVu Sans Mono", which the program's dependencies install, falling back to the
// system's monospace font.
QFont amountFont(double points, QFont::Weight weight = QFont::Normal);

// The width, in whole pixels, that the widest amount the screens promise to show whole
// ("-$99,999.99") takes in `font`: cells that show amounts are at least this wide.
int widestAmountWidth(const QFont& font);

// The application's dark palette.
QPalette buildAppTheme();

}  // namespace theme
