#include "ui/ledger/ledger_style.h"

#include <algorithm>

#include "ui/common/theme.h"

namespace ledger {

QFont textFont(int pixelSize, QFont::Weight weight, bool italic) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

QFont amountFont(int pixelSize, QFont::Weight weight) {
    QFont font = theme::amountFont(10, weight);
    font.setPixelSize(pixelSize);
    return font;
}

int chargeWidth() {
    static const int width = qMax(100, theme::widestAmountWidth(amountFont(13)) + wrenchRoom);
    return width;
}

int balanceWidth() {
    static const int width = std::max({100, theme::widestAmountWidth(amountFont(13)),
                                       theme::widestAmountWidth(amountFont(15, QFont::Bold))});
    return width;
}

QFont spaced(QFont font, double spacing) {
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
