#include "ui/ledger/ledger_style.h"

#include "ui/controls/inline_edit_cell.h"
#include "ui/theme.h"

using namespace Qt::StringLiterals;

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

void showTexts(InlineEditCell* cell, const QString& displayText, const QString& editText) {
    if (cell->config().editText != editText) {
        cell->setEditText(editText);
    }
    if (cell->displayText() != displayText) {
        cell->setDisplayText(displayText);
    }
}

void showColour(InlineEditCell* cell, const QColor& colour) {
    if (cell->config().color != colour) {
        cell->setTextStyle(cell->config().font, colour);
    }
}

QString fieldName(const QString& field, const QString& rowName) {
    return field + u", "_s + rowName;
}

QString rowName(const QString& description) {
    return description.isEmpty() ? u"untitled row"_s : description;
}

}  // namespace ledger
