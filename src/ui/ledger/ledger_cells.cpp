#include "ui/ledger/ledger_cells.h"

#include "money/amount_text.h"
#include "money/money_format.h"
#include "ui/ledger/ledger_style.h"
#include "ui/theme.h"

using namespace Qt::StringLiterals;

namespace ledger {

InlineEditCell::Config dateCellConfig(InlineEditCell::SaveCallback onSave) {
    InlineEditCell::Config config;
    config.onSave = std::move(onSave);
    config.font = textFont(12);
    config.color = QColor::fromRgba(theme::textLabel);
    return config;
}

InlineEditCell::Config chargeCellConfig(std::function<void(qint64)> onSaved) {
    return InlineEditCell::cents(0, std::move(onSaved), amountFont(13),
                                 QColor::fromRgba(theme::textDim));
}

void showCharge(InlineEditCell* cell, qint64 lineCents, qint64 storedCents,
                std::optional<QColor> colour) {
    showTexts(cell, money::formatCharge(lineCents), money::amountEditText(storedCents));
    showColour(cell, colour.value_or(chargeColour(lineCents)));
}

}  // namespace ledger
