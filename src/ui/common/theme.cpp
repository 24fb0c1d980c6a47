// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/theme.h"

#include <QFontMetricsF>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace theme {

QColor withOpacity(QRgb colour, double opacity) {
    QColor result = QColor::fromRgba(colour);
    // Replaces the colour's own alpha rather than multiplying it: a half-transparent colour at
    // opacity 1 comes out opaque.
    result.setAlphaF(static_cast<float>(opacity));
    return result;
}

QFont textFont(double points, QFont::Weight weight, bool italic) {
    QFont font;
    font.setPointSizeF(points);
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

QFont amountFont(double points, QFont::Weight weight) {
    QFont font(u"DejaVu Sans Mono"_s);
    // The hint steers Qt to another monospace face when the named one is not found.
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

int widestAmountWidth(const QFont& font) {
    // Rounded up, since a fraction of a pixel cut off would clip the last digit: 82.3 becomes 83.
    return qCeil(QFontMetricsF(font).horizontalAdvance(u"-$99,999.99"_s));
}

QPalette buildAppTheme() {
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // Starts from Qt's default palette, so a role not set below keeps its colour from there.
    QPalette palette;
    // Active and inactive get the same colours, so the window looks the same when it loses the
    // focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, QColor::fromRgba(rowLine));
        palette.setColor(group, QPalette::WindowText, white);
        palette.setColor(group, QPalette::Base, QColor::fromRgba(surfaceNavy));
        palette.setColor(group, QPalette::AlternateBase, QColor::fromRgba(stepRowNavy));
        palette.setColor(group, QPalette::Text, white);
        palette.setColor(group, QPalette::Button, QColor::fromRgba(surfaceNavy));
        palette.setColor(group, QPalette::ButtonText, white);
        palette.setColor(group, QPalette::Highlight, QColor::fromRgba(accentGreen));
        // Black, unlike the white text elsewhere, because the green highlight behind it is light.
        palette.setColor(group, QPalette::HighlightedText, black);
        palette.setColor(group, QPalette::ToolTipBase, QColor::fromRgba(surfaceNavy));
        palette.setColor(group, QPalette::ToolTipText, white);
        palette.setColor(group, QPalette::PlaceholderText, QColor::fromRgba(textDim));
        palette.setColor(group, QPalette::Link, QColor::fromRgba(secondaryTeal));
        palette.setColor(group, QPalette::BrightText, QColor::fromRgba(alertRed));
    }
    // The loop leaves the disabled group out, so it is set here by itself: its text roles are
    // dimmed and Base goes darker, while Window and Button keep the colours of the other groups. A
    // new role that should look different when disabled needs a line here as well as in the loop.
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor::fromRgba(rowLine));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgba(textDim));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(textDim));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor::fromRgba(textDim));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor::fromRgba(backgroundBlack));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor::fromRgba(surfaceNavy));
    return palette;
}

}  // namespace theme
