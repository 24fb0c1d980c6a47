// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/pay_period_block.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "database/companions.h"
#include "engine/month_assembler.h"
#include "ui/common/buttons/add_row_button.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/focus/hover_builder.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"
#include "ui/common/when_done.h"
#include "ui/ledger/balance_figure.h"
#include "ui/ledger/entry_actions.h"
#include "ui/ledger/entry_row.h"
#include "ui/ledger/grid_row.h"
#include "ui/ledger/ledger_cells.h"
#include "ui/ledger/ledger_dates.h"
#include "ui/ledger/ledger_order.h"
#include "ui/ledger/ledger_parts.h"
#include "ui/ledger/ledger_style.h"

using namespace Qt::StringLiterals;

namespace {

// The frame stands 8 pixels in from the sides and 4 from its neighbours above and below.
constexpr int frameSide = 8;
constexpr int frameEnd = 4;
constexpr int periodHeaderHeight = 28;

}  // namespace

// The header and the paycheck row create the controls that later calls fill in. The hover builder
// comes last because it is handed _remove and _addItem, which must exist by then.
PayPeriodBlock::PayPeriodBlock(LedgerContext context, QWidget* parent)
    : QWidget(parent), _context(std::move(context)) {
    setObjectName(u"payPeriodBlock"_s);
    auto* layout = new QVBoxLayout(this);
    // The extra pixel is the frame's own line: it covers the pixel after the 8 of frameSide, and
    // the rows start just inside it at 9.
    layout->setContentsMargins(frameSide + 1, frameEnd + 1, frameSide + 1, frameEnd + 1);
    layout->setSpacing(0);
    layout->addWidget(_makeHeader());
    _paycheckRow = _makePaycheckRow();
    layout->addWidget(_paycheckRow);
    _itemLayout = new QVBoxLayout;
    _itemLayout->setSpacing(0);
    layout->addLayout(_itemLayout);
    // The member starts without a layout, so it is replaced by one bound to _itemLayout before
    // setInputs can add any rows.
    _items = KeyedRows<EntryRow>(_itemLayout);
    _addItem = new AddRowButton(
        u"Add item"_s, [this] { _addItemNow(); }, this);
    _addItem->setObjectName(u"addItem"_s);
    // The strip keeps its place while hidden: the block does not grow under a tap that shows it,
    // and a press at that place with no hover before it reaches the strip through the block.
    QSizePolicy addPolicy = _addItem->sizePolicy();
    addPolicy.setRetainSizeWhenHidden(true);
    _addItem->setSizePolicy(addPolicy);
    layout->addWidget(_addItem);

    auto* hover = new HoverBuilder(this);
    hover->showWhileActive(_remove);
    hover->showWhileActive(_addItem);
}

QWidget* PayPeriodBlock::_makeHeader() {
    auto* header = new QWidget(this);
    header->setFixedHeight(periodHeaderHeight);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(ledger::rowPadding, 0, 2, 0);
    _title = makeLabel({}, theme::accentGreen,
                       ledger::spaced(theme::textFont(ledger::smallPoints, QFont::DemiBold), 0.3),
                       header);
    _title->setObjectName(u"payPeriodTitle"_s);
    // The id is read when the button is pressed, not when it is made, so the press removes the
    // paycheck of the latest setInputs. The same holds for the edits of date and amount below.
    _remove = new RemoveButton(
        [this] { _context.refreshAfter(_context.monthDao.deletePaycheck(_period.paycheck.id)); },
        header);
    QSizePolicy policy = _remove->sizePolicy();
    // The button keeps its space while hidden, so the title does not change width when the pointer
    // enters the block.
    policy.setRetainSizeWhenHidden(true);
    _remove->setSizePolicy(policy);
    layout->addWidget(_title, 1);
    layout->addWidget(_remove);
    return header;
}

GridRow* PayPeriodBlock::_makePaycheckRow() {
    auto* row = new GridRow(ledger::rowHeight, this);
    row->setObjectName(u"paycheckRow"_s);
    _date =
        new InlineEditCell(ledger::dateCellConfig(
                               [this] {
                                   return ledger::RowDate{_period.paycheck.date.date(), _planMonth};
                               },
                               [this](const QDate& date) {
                                   // The update names only the date, set to the start of the
                                   // chosen day; the amount cell likewise sends only the amount.
                                   _context.refreshAfter(_context.monthDao.updatePaycheck(
                                       _period.paycheck.id, {.date = date.startOfDay()}));
                               }),
                           row);
    _date->setObjectName(u"dateCell"_s);
    _amount = new InlineEditCell(ledger::chargeCellConfig([this](qint64 cents) {
                                     _context.refreshAfter(_context.monthDao.updatePaycheck(
                                         _period.paycheck.id, {.amountCents = cents}));
                                 }),
                                 row);
    _amount->setObjectName(u"chargeCell"_s);
    _balance = new BalanceFigure(row);
    // The words are worked out when asked for, from whatever _paycheckShown holds then. Before the
    // first setInputs, or while the paycheck has no line, they are empty; the order of the tests
    // keeps an empty optional from being read.
    ledger::hearRowWords({_date, _amount}, [this] {
        return _paycheckShown && _paycheckShown->line
                   ? ledger::rowWords(_paycheckShown->line->balanceCents)
                   : QString();
    });
    row->setCells({.date = _date,
                   .description = makeLabel(u"Paycheck"_s, theme::accentGreen,
                                            theme::textFont(ledger::bodyPoints), row),
                   .charge = _amount,
                   .balance = _balance});
    return row;
}

// Takes one reload. The period is stored first, because the cells' callbacks and _addItemNow read
// it; then the paycheck's row is redrawn if anything in it changed, and the item rows are matched
// to the items by id.
void PayPeriodBlock::setInputs(const PaycheckWithItems& period, const LineLookup& lines,
                               const QDate& planMonth, bool isNew,
                               std::optional<qint64> newItemId) {
    _period = period;
    _planMonth = planMonth;
    PaycheckShown shown{period.paycheck,
                        lines.find({engine::LineKey::Kind::paycheck, period.paycheck.id}), isNew,
                        !period.items.isEmpty(), planMonth};
    // An empty optional differs from every value, so the first call always draws.
    if (_paycheckShown != shown) {
        _showPaycheck(shown);
        // Stored only after drawing, since _showPaycheck compares the new values with the previous
        // ones through _paycheckShown.
        _paycheckShown = std::move(shown);
    }

    // The ids are taken from the sorted list, so the row at index i belongs to items[i] in the
    // callback below. Sorting one without the other would fill rows with another item's data.
    const QList<PayPeriodItem> items = ledger::sortedByDate(period.items);
    QList<qint64> ids;
    ids.reserve(items.size());
    for (const PayPeriodItem& item : items) {
        ids.append(item.id);
    }
    _items.reconcile(
        ids, [this](qint64 id) { return new EntryRow(itemActions(_context, id), this); },
        [&](EntryRow& row, qsizetype i) {
            const PayPeriodItem& item = items[i];
            // An empty newItemId equals no id, so no row opens then. The last argument is true for
            // the final row alone: with three items, at i = 2.
            row.setInputs(EntryFields::of(item, planMonth),
                          lines.find({engine::LineKey::Kind::item, item.id}), newItemId == item.id,
                          i == items.size() - 1);
        });
}

// Updates only what differs from _paycheckShown, which is still the previous state here and is
// empty on the first call.
void PayPeriodBlock::_showPaycheck(const PaycheckShown& shown) {
    const PaycheckDefinition& paycheck = shown.paycheck;
    const QDate date = paycheck.date.date();
    // Most reloads bring only a new balance; the title and the names follow sequence and date.
    const PaycheckDefinition* before = _paycheckShown ? &_paycheckShown->paycheck : nullptr;
    if (before == nullptr || before->sequence != paycheck.sequence || before->date.date() != date) {
        _title->setText(
            u"PAY PERIOD #%1 — %2"_s.arg(paycheck.sequence).arg(ledger::formatDate(date)));
    }
    // These names depend on the sequence alone, so a changed date leaves them as they are.
    if (before == nullptr || before->sequence != paycheck.sequence) {
        const QString label = engine::paycheckLabel(paycheck.sequence);
        const QString name = u"pay period %1"_s.arg(paycheck.sequence);
        // The block itself is where Tab enters it.
        setAccessibleName(u"Pay period %1"_s.arg(paycheck.sequence));
        _remove->setAccessibleName(u"Remove "_s + name);
        _addItem->setAccessibleName(u"Add item to "_s + name);
        _date->setAccessibleName(ledger::fieldName(u"Date"_s, label));
        _amount->setAccessibleName(ledger::fieldName(u"Amount"_s, label));
        _balance->setAccessibleName(ledger::fieldName(u"Balance"_s, label));
    }

    // Without a line for the paycheck the row is hidden and its cells keep their old values; the
    // title and the items still show.
    _paycheckRow->setVisible(shown.line.has_value());
    if (shown.line) {
        ledger::showDate(_date, {date, shown.planMonth});
        if (_date->config().autofocus != shown.isNew) {
            _date->setAutofocus(shown.isNew);
        }
        ledger::showCharge(_amount, shown.line->amountCents, paycheck.amountCents,
                           QColor::fromRgba(theme::accentGreen));
        _balance->setCents(shown.line->balanceCents);
        // The second flag is true when no item row follows, as it is for the last item in
        // setInputs.
        _paycheckRow->setDataLook(false, !shown.hasItems);
    }
}

// The new item takes the paycheck's date and goes after the last row. Once the write is done, its
// id goes to onItemAdded.
void PayPeriodBlock::_addItemNow() {
    if (_context.owner.isNull()) {
        return;
    }
    // The callback holds its own copy of the context and touches no member, and it is tied to the
    // owner instead of this block. It can therefore still report the id if the block has been
    // deleted meanwhile.
    const LedgerContext context = _context;
    whenDone(_context.monthDao.addPayPeriodItem(_period.paycheck.id, _period.paycheck.date,
                                                RowPlace::afterLast()),
             _context.owner.get(), [context](qint64 itemId) {
                 if (context.onItemAdded) {
                     context.onItemAdded(itemId);
                 }
             });
}

void PayPeriodBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel centres the one-pixel pen on a pixel column, which keeps the line sharp: in a
    // block 400 wide the frame runs from 8.5 to 391.5.
    const QRectF frame =
        QRectF(rect()).adjusted(frameSide + 0.5, frameEnd + 0.5, -frameSide - 0.5, -frameEnd - 0.5);
    painter.setPen(QPen(QColor::fromRgba(theme::accentGreen), 1.0));
    painter.setBrush(QColor::fromRgba(theme::stepRowNavy));
    painter.drawRoundedRect(frame, 6, 6);
}
