// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/entry_row.h"

#include "money/amount_text.h"
#include "money/money_format.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/focus/hover_builder.h"
#include "ui/common/theme.h"
#include "ui/ledger/balance_figure.h"
#include "ui/ledger/ledger_cells.h"
#include "ui/ledger/ledger_dates.h"
#include "ui/ledger/ledger_parts.h"
#include "ui/ledger/ledger_style.h"
#include "ui/ledger/noted_description.h"
#include "ui/ledger/paid_box.h"

using namespace Qt::StringLiterals;

// Builds the cells once and without values; setInputs fills them. Their callbacks go through
// `this` to `_actions` and `_shown`, so they use what the row holds when the user acts, not what
// it held here.
EntryRow::EntryRow(EntryActions actions, QWidget* parent)
    : GridRow(ledger::rowHeight, parent), _actions(std::move(actions)) {
    setObjectName(u"entryRow"_s);
    // The cell gets a function instead of a date because each reload may move the row. While
    // nothing is shown it returns an invalid RowDate, against which parseDate refuses any text.
    _date = new InlineEditCell(ledger::dateCellConfig(
                                   [this] {
                                       return _shown ? ledger::RowDate{_shown->fields.date,
                                                                       _shown->fields.planMonth}
                                                     : ledger::RowDate{};
                                   },
                                   [this](const QDate& date) { _actions.saveDate(date); }),
                               this);
    _paid = new PaidBox([this](bool paid) { _actions.savePaid(paid); }, this);
    // An emptied note is saved as no comment at all, while an emptied description is passed on as
    // text.
    _description = new NotedDescription(
        {}, [this](const QString& text) { _actions.saveDescription(text); },
        [this](const QString& text) {
            _actions.saveComment(text.isEmpty() ? std::nullopt : std::optional(text));
        },
        this);
    _charge = new InlineEditCell(
        ledger::chargeCellConfig([this](qint64 cents) { _actions.saveAmount(cents); }), this);
    _date->setObjectName(u"dateCell"_s);
    _charge->setObjectName(u"chargeCell"_s);
    _balance = new BalanceFigure(this);
    _remove = new RemoveButton([this] { _actions.remove(); }, this);
    // The cells must all exist by now, since setCells treats a null pointer as an empty column.
    setCells({.date = _date,
              .mark = _paid,
              .description = _description,
              .charge = _charge,
              .balance = _balance,
              .remove = _remove});
    // The words are built from `_shown` at each call, so a moved balance needs no new registration
    // here. A hidden row has no `_shown` and gives empty words.
    ledger::hearRowWords(
        {_date, _description->mainCell(), _description->noteCell(), _charge},
        [this] { return _shown ? ledger::rowWords(_shown->line.balanceCents) : QString(); }, _paid);
    // Hiding and showing the remove control shifts no other cell, because setCells has its space
    // retained.
    auto* hover = new HoverBuilder(this);
    hover->showWhileActive(_remove);
}

// Brings the row to the given state in three steps: no line hides it, an unchanged state returns
// at once, and otherwise only the cells whose own values differ are touched.
void EntryRow::setInputs(const EntryFields& fields, const std::optional<engine::BalanceEntry>& line,
                         bool autofocus, bool isLast) {
    if (!line) {
        // Shown again later, the row is given everything anew.
        _shown.reset();
        setShown(false);
        return;
    }
    Shown next{fields, *line, autofocus, isLast};
    // A reload passes every row of the month and most stay as they are: the row's own copy of
    // what it shows is compared before any of its widgets is touched.
    if (_shown == next) {
        return;
    }
    setShown(true);
    // Most reloads move only a row's running balance: the other cells are given new values
    // only when their own changed.
    const std::optional<Shown> before = std::exchange(_shown, std::move(next));
    // True for a new row and for one coming back from hidden, where `before` is empty. Each
    // condition below tests it first, which also keeps `before->` from being read when there is
    // nothing in it.
    const bool first = !before;
    // `next` has been moved from by now, so the comparisons use the parameters. On a first pass
    // `was` is simply the new fields.
    const EntryFields& was = first ? fields : before->fields;
    const bool balanceMoved = first || before->line.balanceCents != line->balanceCents;
    // The plan month counts as much as the date: Feb 3 is plain in a February plan but gets a note
    // and the warning colour in a January one.
    if (first || was.date != fields.date || was.planMonth != fields.planMonth) {
        ledger::showDate(_date, {fields.date, fields.planMonth});
    }
    if (first || was.isPaid != fields.isPaid) {
        _paid->setValue(fields.isPaid);
    }
    // A change of `autofocus` alone also has to reach the cell, or a row already shown would not
    // pass the request on.
    if (first || was.description != fields.description || before->autofocus != autofocus) {
        _description->setMain(fields.description, QColor::fromRgba(theme::textPrimary), autofocus);
    }
    // A missing comment is drawn in the same dim colour at 0.4 opacity, so it stands back from a
    // written one.
    if (first || was.comment != fields.comment) {
        _description->setNote(fields.comment, fields.comment
                                                  ? QColor::fromRgba(theme::textDim)
                                                  : theme::withOpacity(theme::textDim, 0.4));
    }
    // Two amounts feed this cell: the line's signed cents are displayed and the stored cents are
    // edited. A change in either one needs both texts checked.
    if (first || was.amountCents != fields.amountCents ||
        before->line.amountCents != line->amountCents) {
        ledger::showCharge(_charge, line->amountCents, fields.amountCents);
    }
    if (balanceMoved) {
        _balance->setCents(line->balanceCents);
    }
    // Called without a comparison because setFill and setLine make their own. Only an amount above
    // zero is highlighted, so a zero line looks like an expense.
    setDataLook(line->amountCents > 0, isLast);

    // The accessible names depend on the description alone. With an empty one the charge cell is
    // called "Charge, untitled row".
    if (first || was.description != fields.description) {
        const QString name = ledger::rowName(fields.description);
        _remove->setAccessibleName(u"Remove "_s + name);
        _date->setAccessibleName(ledger::fieldName(u"Date"_s, name));
        _paid->setAccessibleName(ledger::fieldName(u"Paid"_s, name));
        _description->setNames(u"Description"_s, name);
        _charge->setAccessibleName(ledger::fieldName(u"Charge"_s, name));
        _balance->setAccessibleName(ledger::fieldName(u"Balance"_s, name));
    }
}
