// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/top_bar/rate_cell.h"

#include <memory>

#include "money/rate_text.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/theme.h"
#include "ui/common/when_done.h"

using namespace Qt::StringLiterals;

namespace {

// Builds an inline cell for a bill's interest rate from the stored basis points. On save, the
// entered text is parsed and compared with the last accepted rate; a difference updates the cell's
// look and is written through the MonthDao, and `onSaved` follows once the write is done.
constexpr double ratePointSize = 9;

QString displayOf(const std::optional<qint64>& rate) {
    return rate ? money::rateText(*rate) : u"add rate"_s;
}

QColor colourOf(const std::optional<qint64>& rate) {
    return QColor::fromRgba(rate ? theme::textPrimary : theme::textDim);
}

}  // namespace

InlineEditCell* makeRateCell(const BillDefinition& bill, const MonthDao& monthDao,
                             std::function<void()> onSaved, QObject* context, QWidget* parent) {
    const std::optional<qint64> stored = bill.interestRateBasisPoints;
    InlineEditCell::Config config;
    config.displayText = displayOf(stored);
    // Without a rate the editor starts empty, so the "add rate" prompt never becomes text to edit.
    config.editText = stored ? money::rateEditText(*stored) : QString();
    config.validator = &money::validateRate;
    config.font = theme::amountFont(ratePointSize);
    config.color = colourOf(stored);
    config.textAlign = Qt::AlignRight;
    config.keyboardType = InlineEditCell::KeyboardType::Decimal;
    auto* cell = new InlineEditCell(std::move(config), parent);
    cell->setObjectName(u"outstandingRate"_s);
    cell->setAccessibleName(u"Rate, "_s + bill.name);
    cell->setExplanation(u"Yearly interest rate, for the debt plan"_s);
    const qint64 billId = bill.id;
    // The rate last written from this cell: what a new entry is compared with.
    auto shown = std::make_shared<std::optional<qint64>>(stored);
    cell->setOnSave([cell, monthDao, billId, shown, onSaved = std::move(onSaved),
                     context](const QString& text) {
        const std::optional<qint64> rate = money::parseRate(text).basisPoints;
        // Retyping the same rate writes nothing: with 1999 stored, "19.99%" parses to 1999 and
        // stops here. Clearing a cell that had no rate stops here too, as both sides are empty.
        if (rate == *shown) {
            return;
        }
        *shown = rate;
        cell->setTexts(displayOf(rate), rate ? money::rateEditText(*rate) : QString());
        // The colour must follow the text: clearing a rate brings back the dim prompt, and
        // entering one brings back the primary colour.
        cell->setTextStyle(cell->config().font, colourOf(rate));
        BillDefinitionsCompanion change;
        change.interestRateBasisPoints = rate;
        whenDone(monthDao.updateBill(billId, change), context, [onSaved](qint64) {
            if (onSaved) {
                onSaved();
            }
        });
    });
    return cell;
}
