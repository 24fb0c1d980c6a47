// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/right_column/bills/bill_config_row.h"

#include <QHBoxLayout>

#include "money/amount_text.h"
#include "money/money_format.h"
#include "ui/common/bills/due_day.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/common/buttons/tag_button.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/focus/hover_builder.h"
#include "ui/common/text/shown_text.h"
#include "ui/common/theme.h"
#include "ui/common/when_done.h"
#include "ui/right_column/bills/bill_status.h"
#include "ui/right_column/bills/priority_cycler.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int statusWidth = 50;
constexpr int dueDayWidth = 36;
constexpr int amountWidth = 70;
constexpr int balanceWidth = 84;
constexpr int removeWidth = 20;
constexpr int rowHeight = 32;
constexpr double namePointSize = 10;
constexpr double smallPointSize = 9;
// The amount and balance cells are as wide as their units say, and wider where the face in
// use needs it for every amount up to $99,999.99, a balance's even while the remove control
// shares its cell.
constexpr double amountPointSize = 9;
constexpr double balancePointSize = 7.5;
// Only ever a display text; setInputs keeps it out of the note's editor.
const QString notePlaceholder = u"note..."_s;

// The common base of the row's text cells. Validator, keyboard and alignment keep their defaults
// here, and a caller that needs others sets them on the returned config before building the cell.
InlineEditCell::Config plainCell(QFont font, QRgb colour, InlineEditCell::SaveCallback onSave) {
    InlineEditCell::Config config;
    config.onSave = std::move(onSave);
    config.font = std::move(font);
    config.color = QColor::fromRgba(colour);
    return config;
}

// A fixed-width cell of the row that holds one or more controls side by side.
QHBoxLayout* fixedCell(QHBoxLayout* row, QWidget* parent, int width) {
    auto* cell = new QWidget(parent);
    cell->setFixedWidth(width);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    row->addWidget(cell);
    // The inner layout is returned, not the cell, so that callers add their controls inside the
    // fixed width.
    return layout;
}

}  // namespace

// Builds every control once, without the bill's values; setInputs fills them in and decides which
// are visible. The edit callbacks all lead to _write, while the remove button calls onDelete
// directly.
BillConfigRow::BillConfigRow(qint64 billId, MonthDao monthDao, std::function<void()> onDataChanged,
                             std::function<void()> onDelete, QWidget* parent)
    : LinedRow(theme::rowLine, parent),
      _billId(billId),
      _monthDao(std::move(monthDao)),
      _onDataChanged(std::move(onDataChanged)),
      _onDelete(std::move(onDelete)) {
    // The id makes the name unique among rows: bill 7 gets "billRow7".
    setObjectName(u"billRow%1"_s.arg(billId));
    setMinimumHeight(rowHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 2, 12, 3);
    layout->setSpacing(4);

    _priority = new PriorityCycler([this] { _cyclePriority(); }, this);
    _priority->setObjectName(u"billPriority"_s);
    layout->addWidget(_priority);

    _status = new TagButton([this] { _cycleStatus(); }, this);
    _status->setObjectName(u"billStatus"_s);
    _status->readAsChoice();
    _status->setFixedWidth(statusWidth);
    layout->addWidget(_status);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(6);
    _name = new InlineEditCell(plainCell(theme::textFont(namePointSize), theme::textPrimary,
                                         [this](const QString& text) { _saveName(text); }),
                               this);
    _name->setObjectName(u"billName"_s);
    middle->addWidget(_name);
    _freeform = new TagButton([this] { _clearFreeform(); }, this);
    _freeform->setObjectName(u"billFreeform"_s);
    _freeform->setLook({.text = u"CC"_s,
                        .colour = QColor::fromRgba(theme::warnAmber),
                        .outlined = true,
                        .font = TagButton::tagFont(),
                        .textAlign = Qt::AlignCenter});
    middle->addWidget(_freeform);
    _note = new InlineEditCell(
        plainCell(theme::textFont(smallPointSize, QFont::Normal, true), theme::textDim,
                  [this](const QString& text) { _saveNote(text); }),
        this);
    _note->setObjectName(u"billNote"_s);
    middle->addWidget(_note, 1);
    // Takes the free room while the note is hidden, so the name keeps its own width.
    middle->addStretch(0);
    layout->addLayout(middle, 1);

    InlineEditCell::Config dueDay = plainCell(theme::textFont(smallPointSize), theme::textLabel,
                                              [this](const QString& text) { _saveDueDay(text); });
    // Checks the text in the cell; _saveDueDay still parses it again before writing.
    dueDay.validator = &bills::validateDueDay;
    dueDay.keyboardType = InlineEditCell::KeyboardType::Decimal;
    _dueDay = new InlineEditCell(dueDay, this);
    _dueDay->setObjectName(u"billDueDay"_s);
    _dueDay->setFixedWidth(dueDayWidth);
    layout->addWidget(_dueDay);

    QHBoxLayout* amountCell =
        fixedCell(layout, this,
                  qMax(amountWidth, theme::widestAmountWidth(theme::amountFont(amountPointSize))));
    // Shares its cell with _amount. setInputs shows exactly one of the two, so they never compete
    // for the width.
    _rulePayment = new TagButton([this] { _togglePaymentMode(); }, this);
    _rulePayment->setObjectName(u"billRulePayment"_s);
    _rulePayment->readAsChoice();
    _rulePayment->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    amountCell->addWidget(_rulePayment);
    _amount = new InlineEditCell(
        InlineEditCell::cents(
            0, [this](qint64 cents) { _saveAmount(cents); }, theme::amountFont(amountPointSize),
            QColor::fromRgba(theme::textPrimary)),
        this);
    _amount->setObjectName(u"billAmount"_s);
    amountCell->addWidget(_amount);

    // The remove control's 20 pixels are added before comparing. If the widest amount took 70, the
    // cell would be 90 wide; at 60 the sum is 80 and the minimum of 84 holds.
    QHBoxLayout* balanceCell =
        fixedCell(layout, this,
                  qMax(balanceWidth, theme::widestAmountWidth(theme::amountFont(balancePointSize)) +
                                         removeWidth));
    InlineEditCell::Config balance = plainCell(theme::amountFont(balancePointSize), theme::textDim,
                                               [this](const QString& text) { _saveBalance(text); });
    balance.textAlign = Qt::AlignRight;
    // Empty text ends the balance; anything else must be an amount.
    balance.validator = &money::validateOptionalAmount;
    balance.keyboardType = InlineEditCell::KeyboardType::Decimal;
    _balance = new InlineEditCell(balance, this);
    _balance->setObjectName(u"billBalance"_s);
    // Same stretch as _addBalance below: the two are never visible together, so whichever is shown
    // fills the room left of the remove control.
    balanceCell->addWidget(_balance, 1);
    _addBalance = new TagButton([this] { _startBalance(); }, this);
    _addBalance->setObjectName(u"billAddBalance"_s);
    _addBalance->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    _addBalance->setLook({.text = u"+ bal"_s,
                          .colour = QColor::fromRgba(theme::textDim),
                          .outlined = false,
                          .font = theme::textFont(smallPointSize),
                          .textAlign = Qt::AlignRight});
    balanceCell->addWidget(_addBalance, 1);
    _remove = new RemoveButton([this] { _onDelete(); }, this);
    _remove->setObjectName(u"billRemove"_s);
    balanceCell->addWidget(_remove);

    // Created last, because its callback runs _showActive, which touches the note and both balance
    // controls.
    _hover = new HoverBuilder(this);
    _hover->showWhileActive(_remove);
    _hover->setBuilder([this](bool active) { _showActive(active); });
}

// The base class deletes the child widgets only after this class's own members, such as _bill and
// the callbacks, are gone. A hover callback arriving then would read destroyed data, so it is
// taken away first.
BillConfigRow::~BillConfigRow() {
    // Focus leaving a child while the row is torn down must not reach the half-destroyed row.
    _hover->setBuilder({});
}

bool BillConfigRow::isActive() const {
    return _hover->active();
}

// Brings the row up to date with a reload. The new values are stored before any control is
// touched, because _nameControls and _showActive at the end read them from the members and not
// from the arguments.
void BillConfigRow::setInputs(const BillDefinition& bill,
                              const engine::RuleSolverResult& solverResult, bool editNameOnOpen,
                              bool isLast) {
    // Only this bill's share of the solver result is compared below, so a change that concerns
    // other bills does not disturb this row.
    bills::RulePayment payment = bills::rulePaymentOf(bill, solverResult);
    // _shown lets the first call through even if the inputs happen to equal the members' default
    // values.
    if (_shown && bill == _bill && payment == _payment && editNameOnOpen == _editNameOnOpen &&
        isLast == _isLast) {
        return;
    }
    _shown = true;
    _bill = bill;
    // The local payment is moved from here on; the code below must read _payment.
    _payment = std::move(payment);
    _editNameOnOpen = editNameOnOpen;
    _isLast = isLast;
    setLineShown(!isLast);

    _priority->setPriority(bill.priority);
    const bills::BillStatus status = bills::statusOf(bill);
    _status->setLook({.text = bills::statusLabel(status),
                      .colour = QColor::fromRgba(bills::statusColour(status)),
                      .outlined = true,
                      .font = TagButton::tagFont(),
                      .textAlign = Qt::AlignLeft});

    // The config is read, changed and set back, so that the font and save callback given in the
    // constructor survive.
    InlineEditCell::Config name = _name->config();
    name.displayText = bill.name;
    name.editText = bill.name;
    name.autofocus = editNameOnOpen;
    _name->setConfig(name);
    _freeform->setVisible(bill.isFreeform);

    InlineEditCell::Config note = _note->config();
    // Without a note the cell shows the faded placeholder but its editor opens empty, so the
    // placeholder can never be saved as the note itself.
    note.displayText = bill.subtitle.value_or(notePlaceholder);
    note.editText = bill.subtitle.value_or(QString());
    note.color =
        bill.subtitle ? QColor::fromRgba(theme::textDim) : theme::withOpacity(theme::textDim, 0.4);
    _note->setConfig(note);

    // Two texts: the formatted day to look at and the bare number to edit.
    _dueDay->setTexts(bills::dueDayText(bill.dueDay), QString::number(bill.dueDay));

    // A bill in minimum mode whose rules were all skipped shows the mode itself, so that one
    // tap can bring it back to paying in full.
    const bool idle = _payment.minimumModeWithoutMinimum;
    // The two conditions are exact opposites. With rules the button shows the computed cents;
    // without rules but in idle minimum mode it shows "min"; with neither, the editable amount
    // takes the place.
    _rulePayment->setVisible(_payment.hasRules || idle);
    _amount->setVisible(!_payment.hasRules && !idle);
    _rulePayment->setLook({.text = idle ? u"min"_s : money::formatCents(_payment.cents),
                           .colour = QColor::fromRgba(_payment.colour),
                           .outlined = idle,
                           .font = idle ? TagButton::tagFont() : theme::amountFont(amountPointSize),
                           .textAlign = Qt::AlignRight});
    // Where the mode cannot be switched the button only displays the payment.
    _rulePayment->setReactive(_payment.canToggleMode);
    // The value this cell writes, even while the ledger shows an override for this month.
    _amount->setCents(bill.defaultAmountCents);

    // Without a balance the cell keeps its old texts, which is harmless to the display because
    // _buildEditableBalance hides it.
    if (bill.outstandingBalanceCents) {
        _balance->setTexts(money::formatCents(*bill.outstandingBalanceCents),
                           money::amountEditText(*bill.outstandingBalanceCents));
    }
    _nameControls();
    // Visibility is worked out again with the present hover state, since a reload may add or
    // remove the note or the balance while the pointer rests on the row.
    _showActive(isActive());
}

// The stored flag changes together with the cell. Otherwise the next setInputs with false would
// see a difference and refresh the whole row although the bill is the same.
void BillConfigRow::setEditNameOnOpen(bool editNameOnOpen) {
    _editNameOnOpen = editNameOnOpen;
    _name->setAutofocus(editNameOnOpen);
}

// Gives each control a name that also tells the bill, since many rows hold the same controls: the
// due day of "Rent" becomes "Due day, Rent". Must run after _bill and _payment are stored.
void BillConfigRow::_nameControls() {
    const QString row = _bill.name.isEmpty() ? u"unnamed bill"_s : _bill.name;
    const auto named = [&row](const QString& field) { return field + u", "_s + row; };
    // Every new name or description is announced to screen readers: only changes are set.
    const auto setName = [](QWidget* control, const QString& text) {
        if (control->accessibleName() != text) {
            control->setAccessibleName(text);
        }
    };
    setName(_priority, named(u"Priority"_s));
    setName(_status, named(u"Status"_s));
    explain(_status, bills::statusExplanation(bills::statusOf(_bill)));
    setName(_name, named(u"Name"_s));
    setName(_freeform, named(u"Clear freeform"_s));
    explain(_freeform, u"CC: marked freeform. Click: clear the mark."_s);
    setName(_note, named(u"Note"_s));
    setName(_dueDay, named(u"Due day"_s));
    setName(_rulePayment, named(u"Payment"_s));
    QString payment = u"Computed by your payment rules"_s;
    // Tested first, as this state has no computed payment to describe and needs its own
    // explanation.
    if (_payment.minimumModeWithoutMinimum) {
        payment = bills::minimumModeWithoutMinimumText();
    } else if (_payment.canToggleMode) {
        // Mode 1 pays the minimum, any other value pays in full; the click text names the
        // opposite.
        payment += _bill.paymentMode == 1 ? u", paying the minimum. Click: pay in full."_s
                                          : u", paying in full. Click: pay the minimum."_s;
    } else {
        payment += u"."_s;
    }
    explain(_rulePayment, payment);
    setName(_amount, named(u"Amount"_s));
    setName(_balance, named(u"Balance"_s));
    setName(_addBalance, named(u"Add balance"_s));
    setName(_remove, u"Remove "_s + row);
}

// An existing note stays visible, while the placeholder for a missing one appears only when the
// row is active. That keeps quiet rows uncluttered yet lets a note be added by pointer or
// keyboard.
void BillConfigRow::_showActive(bool active) {
    _note->setVisible(_bill.subtitle.has_value() || active);
    _buildEditableBalance(active);
}

// Chooses between the balance and the "+ bal" button. A balance of 0 cents still counts as one,
// because the test is whether the optional holds a value; with none and no hover, both are hidden.
void BillConfigRow::_buildEditableBalance(bool hovered) {
    const bool hasBalance = _bill.outstandingBalanceCents.has_value();
    _balance->setVisible(hasBalance);
    _addBalance->setVisible(!hasBalance && hovered);
}

// The single way out for all edits. The controls are not changed here: after a successful write
// the owner is told, and the new values come back through setInputs.
void BillConfigRow::_write(const BillDefinitionsCompanion& change) {
    // A failed write ends here: the dashboard keeps what it shows.
    whenDone(_monthDao.updateBill(_billId, change), this, [this](qint64) { _onDataChanged(); });
}

// Steps from the value last given to setInputs, as the other toggles of the row do.
void BillConfigRow::_cyclePriority() {
    BillDefinitionsCompanion change;
    change.priority = PriorityCycler::nextPriority(_bill.priority);
    _write(change);
}

void BillConfigRow::_cycleStatus() {
    // The step may change two flags at once, so it is built where the status order is defined.
    _write(bills::nextStatusChange(bills::statusOf(_bill)));
}

void BillConfigRow::_clearFreeform() {
    BillDefinitionsCompanion change;
    change.isFreeform = false;
    _write(change);
}

void BillConfigRow::_togglePaymentMode() {
    BillDefinitionsCompanion change;
    change.paymentMode = bills::toggledPaymentMode(_bill.paymentMode);
    _write(change);
}

void BillConfigRow::_saveName(const QString& text) {
    BillDefinitionsCompanion change;
    change.name = text;
    _write(change);
}

void BillConfigRow::_saveNote(const QString& text) {
    BillDefinitionsCompanion change;
    // An emptied note is stored as null rather than as an empty string; setInputs then brings back
    // the placeholder, and _showActive hides the cell when the row is idle.
    change.subtitle = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    _write(change);
}

void BillConfigRow::_saveDueDay(const QString& text) {
    // Text that is no due day ends here without a write, so the stored day stays.
    const std::optional<qint64> day = bills::parseDueDay(text);
    if (!day) {
        return;
    }
    BillDefinitionsCompanion change;
    change.dueDay = *day;
    _write(change);
}

void BillConfigRow::_saveAmount(qint64 cents) {
    BillDefinitionsCompanion change;
    // Changes the bill's base amount only; the cell has already turned the text into cents.
    change.defaultAmountCents = cents;
    _write(change);
}

// Writes an explicit zero, which makes the balance exist. The following setInputs then finds a
// value and swaps the "+ bal" button for the editable cell.
void BillConfigRow::_startBalance() {
    BillDefinitionsCompanion change;
    change.outstandingBalanceCents = std::optional<qint64>(0);
    _write(change);
}

// Three outcomes: empty text removes the balance, a valid amount replaces it, and anything else
// writes nothing and leaves the stored one.
void BillConfigRow::_saveBalance(const QString& text) {
    if (text.isEmpty()) {
        BillDefinitionsCompanion change;
        // An assigned empty optional writes null. Leaving the field unassigned would instead keep
        // the column out of the update, and the old balance would remain.
        change.outstandingBalanceCents = std::optional<qint64>();
        _write(change);
        return;
    }
    if (const std::optional<qint64> cents = money::parseAmountCents(text)) {
        BillDefinitionsCompanion change;
        change.outstandingBalanceCents = cents;
        _write(change);
    }
}
