// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/cells/rate_cell.h"

#include "money/rate_text.h"
#include "ui/common/theme.h"
#include "ui/common/when_done.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double ratePointSize = 9;

QString displayOf(const std::optional<qint64>& rate) {
    return rate ? money::rateText(*rate) : u"add rate"_s;
}

// With no rate the editor opens empty instead of holding the "add rate" hint, and that empty edit
// text is also how the cell's accessible text tells the hint from a value.
QString editTextOf(const std::optional<qint64>& rate) {
    return rate ? money::rateEditText(*rate) : QString();
}

QColor colourOf(const std::optional<qint64>& rate) {
    return QColor::fromRgba(rate ? theme::textPrimary : theme::textDim);
}

// The validator runs in the base cell before its save callback, so text it refuses never reaches
// RateCell::_save.
InlineEditCell::Config configOf(const std::optional<qint64>& rate) {
    InlineEditCell::Config config;
    config.displayText = displayOf(rate);
    config.editText = editTextOf(rate);
    config.validator = &money::validateRate;
    config.font = theme::amountFont(ratePointSize);
    config.color = colourOf(rate);
    config.textAlign = Qt::AlignRight;
    config.keyboardType = InlineEditCell::KeyboardType::Decimal;
    return config;
}

}  // namespace

RateCell::RateCell(qint64 billId, const QString& billName, std::optional<qint64> rateBasisPoints,
                   MonthDao monthDao, std::function<void()> onSaved, QObject* context,
                   QWidget* parent)
    : InlineEditCell(configOf(rateBasisPoints), parent),
      _billId(billId),
      _monthDao(std::move(monthDao)),
      _onSaved(std::move(onSaved)),
      _context(context),
      _rate(rateBasisPoints) {
    setAccessibleName(u"Rate, "_s + billName);
    setExplanation(u"Yearly interest rate, for the debt plan"_s);
    setOnSave([this](const QString& text) { _save(text); });
}

// Keeps the comparison value and the shown texts in step; the font is passed back unchanged
// because only the colour depends on whether there is a rate.
void RateCell::setRate(std::optional<qint64> rateBasisPoints) {
    _rate = rateBasisPoints;
    setTexts(displayOf(rateBasisPoints), editTextOf(rateBasisPoints));
    setTextStyle(config().font, colourOf(rateBasisPoints));
}

void RateCell::_save(const QString& text) {
    const std::optional<qint64> rate = money::parseRate(text).basisPoints;
    // Two absent rates compare equal too, so confirming an empty editor on a cell without a rate
    // writes nothing.
    if (rate == _rate) {
        return;
    }
    // Done before the write, so the cell shows the new rate at once and entering the same rate
    // again finds no change.
    setRate(rate);
    BillDefinitionsCompanion change;
    change.interestRateBasisPoints = rate;
    // The continuation holds its own copy of the callback and not the cell, which may be gone when
    // the write ends.
    whenDone(_monthDao.updateBill(_billId, change), _context, [onSaved = _onSaved](qint64) {
        if (onSaved) {
            onSaved();
        }
    });
}
