#include "ui/ledger/ledger_cells.h"

#include "money/amount_text.h"
#include "money/money_format.h"
#include "ui/common/theme.h"
#include "ui/ledger/ledger_dates.h"
#include "ui/ledger/ledger_style.h"

using namespace Qt::StringLiterals;

namespace ledger {

InlineEditCell::Config dateCellConfig(std::function<QDate()> currentDate,
                                      std::function<void(const QDate&)> onDate) {
    InlineEditCell::Config config = dateCellLook([currentDate, onDate](const QString& text) {
        // The validator has refused text that is no date; the row's date may have moved since.
        if (const auto date = parseDate(text, currentDate())) {
            onDate(*date);
        }
    });
    config.validator = [currentDate](const QString& text) -> std::optional<QString> {
        if (parseDate(text, currentDate())) {
            return std::nullopt;
        }
        return QString::fromUtf16(money::invalidMessage);
    };
    return config;
}

InlineEditCell::Config dateCellLook(InlineEditCell::SaveCallback onSave) {
    InlineEditCell::Config config;
    config.onSave = std::move(onSave);
    config.font = theme::textFont(ledger::smallPoints);
    config.color = QColor::fromRgba(theme::textLabel);
    return config;
}

InlineEditCell::Config chargeCellConfig(std::function<void(qint64)> onSaved) {
    return InlineEditCell::cents(0, std::move(onSaved), theme::amountFont(ledger::bodyPoints),
                                 QColor::fromRgba(theme::textDim));
}

void showCharge(InlineEditCell* cell, qint64 lineCents, qint64 storedCents,
                std::optional<QColor> colour) {
    showTexts(cell, money::formatCharge(lineCents), money::amountEditText(storedCents));
    showColour(cell, colour.value_or(chargeColour(lineCents)));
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
