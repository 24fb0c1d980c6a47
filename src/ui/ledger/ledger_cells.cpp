// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/ledger_cells.h"

#include "money/amount_text.h"
#include "money/money_format.h"
#include "ui/common/theme.h"
#include "ui/ledger/ledger_dates.h"
#include "ui/ledger/ledger_style.h"
#include "ui/ledger/paid_box.h"

using namespace Qt::StringLiterals;

namespace ledger {

// Typed text is parsed twice, once by the validator and once on saving, and both times against the
// row's date at that moment.
InlineEditCell::Config dateCellConfig(std::function<RowDate()> rowDate,
                                      std::function<void(const QDate&)> onDate) {
    InlineEditCell::Config config = dateCellLook([rowDate, onDate](const QString& text) {
        // The validator has refused text that is no date; the row's date may have moved since.
        const RowDate now = rowDate();
        // A text accepted earlier can fail here, and then nothing is saved: "31" is a day while
        // the row stands in January, but not after a reload has moved it to February.
        if (const auto date = parseDate(text, now.date, now.planMonth)) {
            onDate(*date);
        }
    });
    // The result is the reverse of parseDate's: nullopt accepts the text, and a string is the
    // reason for refusing it.
    config.validator = [rowDate](const QString& text) -> std::optional<QString> {
        const RowDate now = rowDate();
        if (parseDate(text, now.date, now.planMonth)) {
            return std::nullopt;
        }
        return QString::fromUtf16(invalidDateMessage);
    };
    return config;
}

QString outsideMonthNote(const RowDate& shown) {
    const QDate& first = shown.planMonth;
    // Without two valid dates there is nothing to compare, so no note is given.
    if (!shown.date.isValid() || !first.isValid()) {
        return {};
    }
    // One less than the month's length is added because `first` is itself day 1: Jan 1 plus 30
    // days is Jan 31.
    const QDate last = first.addDays(first.daysInMonth() - 1);
    if (shown.date < first) {
        return u"%1 \u2014 before this month; counted on %2"_s.arg(formatDayMonth(shown.date),
                                                                   formatDayMonth(first));
    }
    if (shown.date > last) {
        return u"%1 \u2014 after this month; counted on %2"_s.arg(formatDayMonth(shown.date),
                                                                  formatDayMonth(last));
    }
    return {};
}

// The note decides the colour too: empty means the ordinary label colour, otherwise amber. An
// empty note is also passed on, so that the explanation of an earlier date does not stay behind.
void showDate(InlineEditCell* cell, const RowDate& shown) {
    showTexts(cell, formatDayMonth(shown.date), dateEditText(shown.date));
    const QString note = outsideMonthNote(shown);
    cell->setExplanation(note);
    showColour(cell, QColor::fromRgba(note.isEmpty() ? theme::textLabel : theme::warnAmber));
}

// Sets no validator; dateCellConfig adds its own on top of this look.
InlineEditCell::Config dateCellLook(InlineEditCell::SaveCallback onSave) {
    InlineEditCell::Config config;
    config.onSave = std::move(onSave);
    config.font = theme::textFont(ledger::smallPoints);
    config.color = QColor::fromRgba(theme::textLabel);
    return config;
}

// The zero is only a starting amount, as showCharge sets the real texts once a row has its inputs.
InlineEditCell::Config chargeCellConfig(std::function<void(qint64)> onSaved) {
    return InlineEditCell::cents(0, std::move(onSaved), theme::amountFont(ledger::bodyPoints),
                                 QColor::fromRgba(theme::textDim));
}

// `lineCents` sets the displayed text and the default colour, and `storedCents` only the text
// being edited. Swapping them would put the line's sign into the editor.
void showCharge(InlineEditCell* cell, qint64 lineCents, qint64 storedCents,
                std::optional<QColor> colour) {
    showTexts(cell, money::formatCharge(lineCents), money::amountEditText(storedCents));
    showColour(cell, colour.value_or(chargeColour(lineCents)));
}

// The comparison is with the cell's own current texts, so callers need not remember what they last
// passed. Each text is checked separately, since two different amounts can lie behind them.
void showTexts(InlineEditCell* cell, const QString& displayText, const QString& editText) {
    if (cell->config().editText != editText) {
        cell->setEditText(editText);
    }
    if (cell->displayText() != displayText) {
        cell->setDisplayText(displayText);
    }
}

// setTextStyle takes font and colour together, so the cell's present font is handed back
// unchanged.
void showColour(InlineEditCell* cell, const QColor& colour) {
    if (cell->config().color != colour) {
        cell->setTextStyle(cell->config().font, colour);
    }
}

QString rowWords(qint64 balanceCents, bool computedByRules) {
    const QString balance = u"balance "_s + money::formatCents(balanceCents);
    return computedByRules ? u"computed by payment rules; "_s + balance : balance;
}

// Passes on the function itself, not its result, so the cells do not keep a balance that a later
// reload has replaced.
void hearRowWords(std::initializer_list<InlineEditCell*> cells,
                  const std::function<QString()>& words, PaidBox* paidBox) {
    for (InlineEditCell* cell : cells) {
        cell->setHeardAfterSource(words);
    }
    if (paidBox != nullptr) {
        paidBox->setHeardAfterSource(words);
    }
}

QString fieldName(const QString& field, const QString& rowName) {
    return field + u", "_s + rowName;
}

// isEmpty() is also true for a null string, so both get the substitute name.
QString rowName(const QString& description) {
    return description.isEmpty() ? u"untitled row"_s : description;
}

}  // namespace ledger
