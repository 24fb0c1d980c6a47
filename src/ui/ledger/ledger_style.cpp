// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/ledger_style.h"

#include <algorithm>

#include "ui/common/theme.h"

namespace ledger {

// Measures the amount columns and picks the ledger's fonts and amount colours. Each width is
// worked out on its first call and kept for the rest of the run, so fonts must be ready by then.
int chargeWidth() {
    static const int width =
        qMax(100, theme::widestAmountWidth(theme::amountFont(bodyPoints)) + wrenchRoom);
    return width;
}

int balanceWidth() {
    static const int width =
        std::max({100, theme::widestAmountWidth(theme::amountFont(bodyPoints)),
                  theme::widestAmountWidth(theme::amountFont(remainingPoints, QFont::Bold))});
    return width;
}

QFont spaced(QFont font, double spacing) {
    // Absolute spacing is in pixels, so 0.5 adds half a pixel between letters at any type size.
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

QColor balanceColour(qint64 cents) {
    return QColor::fromRgba(cents < 0 ? theme::alertRed : theme::accentGreen);
}

QColor chargeColour(qint64 lineCents) {
    if (lineCents > 0) {
        return QColor::fromRgba(theme::accentGreen);
    }
    return QColor::fromRgba(lineCents == 0 ? theme::textDim : theme::warnAmber);
}

}  // namespace ledger
