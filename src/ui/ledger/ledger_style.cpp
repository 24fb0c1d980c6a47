#include "ui/ledger/ledger_style.h"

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
