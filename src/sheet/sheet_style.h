// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>

// Ink and type of the printed sheet: dark on white whatever the window's theme, in faces the
// program's dependencies install.
namespace sheet::style {

inline const QColor ink{0x1a, 0x1a, 0x1a};
inline const QColor dimInk{0x5c, 0x5c, 0x5c};
inline const QColor rule{0xb8, 0xb8, 0xb8};
inline const QColor headingFill{0xee, 0xee, 0xee};
inline const QColor alertInk{0xb0, 0x00, 0x20};
inline const QColor warnInk{0xa8, 0x60, 0x00};
inline const QColor curveInk{0x1f, 0x6f, 0x43};

// Sizes in points.
constexpr double titleSize = 18;
constexpr double figureSize = 11;
constexpr double tableTitleSize = 11;
constexpr double bodySize = 8.5;
constexpr double smallSize = 7.5;

// Without shaping, "fl" stays two letters rather than a ligature, so that text searched, copied
// or read from the PDF is the text written.
inline QFont textFont(double points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Amounts line up by their digits.
inline QFont amountFont(double points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace, QFont::PreferNoShaping);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace sheet::style
