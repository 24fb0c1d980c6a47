// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/ledger_table.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "database/companions.h"
#include "money/amount_text.h"
#include "money/money_format.h"
#include "ui/common/buttons/add_row_button.h"
#include "ui/common/cells/figure_label.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/focus/focus_in_view.h"
#include "ui/common/text/labels.h"
#include "ui/common/text/scroll_area_name.h"
#include "ui/common/theme.h"
#include "ui/common/when_done.h"
#include "ui/ledger/bill_row.h"
#include "ui/ledger/entry_actions.h"
#include "ui/ledger/entry_row.h"
#include "ui/ledger/grid_row.h"
#include "ui/ledger/ledger_cells.h"
#include "ui/ledger/ledger_dates.h"
#include "ui/ledger/ledger_order.h"
#include "ui/ledger/ledger_parts.h"
#include "ui/ledger/ledger_style.h"
#include "ui/ledger/pay_period_block.h"

using namespace Qt::StringLiterals;

namespace {

// Shows one month as a scrolling list of rows between a fixed header and a fixed remaining row.
// setInputs stores the computed month, and _redraw brings the widgets in line with that copy,
// reusing rows by record id. Adding a row goes through the database: its id is remembered as
// pending, the data change is announced, and the row shows as new once a later setInputs brings
// the record. After that the pending id is cleared on the next turn of the event loop. The
// scrolling body tells the two fixed rows how wide its scroll bar is.
constexpr int headerHeight = 30;
constexpr int remainingHeight = 38;

}  // namespace

// The scrolling middle of the ledger. It asks for the height of all its rows, so the ledger is
// as tall as its content, and it gives way to any smaller height it is handed. It reports the
// width its scroll bar takes from the rows, so that the rows above and below it keep to the
// same columns.
class LedgerBody : public QScrollArea {
public:
    LedgerBody(QWidget* parent, std::function<void(int)> onScrollBarWidth)
        : QScrollArea(parent), _onScrollBarWidth(std::move(onScrollBarWidth)) {
        setObjectName(u"ledgerBody"_s);
        setScrollAreaName(this, u"Ledger"_s);
        // Tab goes to the rows' controls, not to the scrolling frame.
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        // The content is stretched to the viewport's width. With the horizontal bar off, the rows
        // have to fit that width, which is why minimumSizeHint passes on the content's minimum
        // width.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        content->setObjectName(u"ledgerContent"_s);
        content->setAutoFillBackground(false);
        setWidget(content);
        keepFocusInView(this);
        viewport()->setAutoFillBackground(false);
        // Layout requests are sent to the content widget, not to this frame, so they have to be
        // watched from outside in eventFilter.
        content->installEventFilter(this);
    }

    // The scroll bar's width is counted whether or not the bar shows, so at the hinted width the
    // rows still have their full room when it appears.
    QSize sizeHint() const override {
        const QSize content = widget()->sizeHint();
        return {content.width() + verticalScrollBar()->sizeHint().width(), content.height()};
    }

    QSize minimumSizeHint() const override { return {widget()->minimumSizeHint().width(), 0}; }

protected:
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            // There is no frame, so what the viewport lacks in width is the scroll bar: 600
            // outside and 585 inside gives 15, and a hidden bar gives 0. Only a changed value is
            // reported, so a resize in height alone does not touch the rows outside.
            const int taken = width() - viewport()->width();
            if (taken != _scrollBarWidth) {
                _scrollBarWidth = taken;
                _onScrollBarWidth(taken);
            }
        }
        return QScrollArea::viewportEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Rows came or went: the ledger's own height follows.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            // Tells the layout around this area that sizeHint has a new answer. Without it the
            // ledger would keep its old height after a row is added or removed.
            updateGeometry();
        }
        return QScrollArea::eventFilter(watched, event);
    }

private:
    std::function<void(int)> _onScrollBarWidth;
    int _scrollBarWidth = 0;
};

// Builds the fixed widgets once, in screen order, and leaves the row sections empty. Until the
// first setInputs there is no month to show, so the hint and the bills divider start hidden.
LedgerTable::LedgerTable(MonthDao monthDao, std::function<void()> onDataChanged, QWidget* parent)
    : QWidget(parent),
      _context{.monthDao = std::move(monthDao),
               .onDataChanged = std::move(onDataChanged),
               .owner = this,
               .onItemAdded = {}} {
    setObjectName(u"ledgerTable"_s);
    // The id is stored before the redraw, so a row that is already shown gets marked as new at
    // once. Otherwise the mark waits for the reload that onDataChanged may bring.
    _context.onItemAdded = [this](qint64 itemId) {
        _newItemId = itemId;
        _redraw();
        if (_context.onDataChanged) {
            _context.onDataChanged();
        }
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Both fixed rows are made before the body because its callback captures them. They are
    // children of the table, outside the scrolling content, and take the scroll bar's width as an
    // end gap to stay in line with the rows.
    GridRow* header = _makeHeader();
    GridRow* remaining = _makeRemainingRow();
    _body = new LedgerBody(this, [header, remaining](int scrollBarWidth) {
        header->setEndGap(scrollBarWidth);
        remaining->setEndGap(scrollBarWidth);
    });
    layout->addWidget(header);
    layout->addWidget(_body);
    layout->addWidget(remaining);

    auto* body = new QVBoxLayout(_body->widget());
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(new SectionDivider(u"Opening Balance"_s));
    body->addWidget(_makeOpeningRow());
    body->addWidget(new SectionDivider(u"Important Events"_s));
    _important = KeyedRows<EntryRow>(_addSection(body));
    auto* addImportant = new HoverAddStrip(u"Add important event"_s, [this] { _addPayout(0); });
    addImportant->button()->setObjectName(u"addImportantEvent"_s);
    body->addWidget(addImportant);
    _blocks = KeyedRows<PayPeriodBlock>(_addSection(body));
    // The month is read when the button is pressed, not when it is built, so the new period goes
    // to the month shown at that moment.
    auto* addPeriod =
        new HoverAddStrip(u"Add pay period"_s, [this] { _addPaycheck(_computed.data); });
    addPeriod->button()->setObjectName(u"addPayPeriod"_s);
    body->addWidget(addPeriod);
    _emptyHint = makeLabel(
        u"Nothing planned this month yet. Start with a pay period: point at the "
        u"line above, or press Tab until \u201cAdd pay period\u201d, and type "
        u"the paycheck's amount. Bills come from the panel on the right."_s,
        theme::textDim, theme::textFont(ledger::smallPoints), _body->widget());
    _emptyHint->setObjectName(u"emptyMonthHint"_s);
    _emptyHint->setWordWrap(true);
    _emptyHint->setContentsMargins(ledger::rowPadding, 12, ledger::rowPadding, 12);
    _emptyHint->hide();
    body->addWidget(_emptyHint);
    _billsDivider = new SectionDivider(u"Bills"_s);
    _billsDivider->setObjectName(u"billsDivider"_s);
    _billsDivider->hide();
    body->addWidget(_billsDivider);
    _bills = KeyedRows<BillRow>(_addSection(body));
    body->addWidget(new SectionDivider(u"Notable Events"_s));
    _notable = KeyedRows<EntryRow>(_addSection(body));
    auto* addNotable = new HoverAddStrip(u"Add notable event"_s, [this] { _addPayout(1); });
    addNotable->button()->setObjectName(u"addNotableEvent"_s);
    body->addWidget(addNotable);
    // Takes up any spare height below the last section, so that a short month keeps its rows
    // together at the top.
    body->addStretch(1);
}

QWidget* LedgerTable::body() const {
    return _body;
}

// Gives a group of keyed rows its own nested layout. Rows can then come, go and change order
// inside it without disturbing the dividers and add strips around it. The body layout owns the
// nested one.
QVBoxLayout* LedgerTable::_addSection(QVBoxLayout* body) {
    auto* section = new QVBoxLayout;
    section->setSpacing(0);
    body->addLayout(section);
    return section;
}

GridRow* LedgerTable::_makeHeader() {
    auto* header = new GridRow(headerHeight, this);
    header->setObjectName(u"ledgerHeader"_s);
    const QFont font = ledger::spaced(theme::textFont(ledger::captionPoints), 0.5);
    const auto caption = [&](const QString& text, Qt::Alignment align) {
        QLabel* label = makeLabel(text, theme::textDim, font, header);
        label->setAlignment(align | Qt::AlignVCenter);
        return label;
    };
    header->setCells({.date = caption(u"DATE"_s, Qt::AlignLeft),
                      .description = caption(u"DESCRIPTION"_s, Qt::AlignLeft),
                      .charge = caption(u"CHARGE"_s, Qt::AlignRight),
                      .balance = caption(u"BALANCE"_s, Qt::AlignRight)});
    header->setFill(QColor::fromRgba(theme::surfaceNavy));
    header->setLine(QColor::fromRgba(theme::dividerIndigo));
    return header;
}

// The balance cell starts at zero with no save action. _redraw supplies its text, its colour and
// the action bound to the shown plan, so the cell has to be kept in a member. The row has no
// charge cell.
GridRow* LedgerTable::_makeOpeningRow() {
    auto* row = new GridRow(ledger::rowHeight);
    row->setObjectName(u"openingRow"_s);
    _openingDate = makeLabel({}, theme::textLabel, theme::textFont(ledger::smallPoints), row);
    _openingDate->setObjectName(u"openingDate"_s);
    _openingBalance =
        new InlineEditCell(InlineEditCell::cents(0, {}, theme::amountFont(ledger::bodyPoints),
                                                 QColor::fromRgba(theme::accentGreen)),
                           row);
    _openingBalance->setObjectName(u"openingBalance"_s);
    _openingBalance->setAccessibleName(u"Opening balance"_s);
    row->setCells({.date = _openingDate,
                   .description = makeLabel(u"Starting balance"_s, theme::textPrimary,
                                            theme::textFont(ledger::bodyPoints), row),
                   .balance = _openingBalance});
    row->setDataLook(false, true);
    return row;
}

GridRow* LedgerTable::_makeRemainingRow() {
    auto* row = new GridRow(remainingHeight, this);
    row->setObjectName(u"remainingRow"_s);
    _remaining = new FigureLabel(row);
    _remaining->setFont(theme::amountFont(ledger::remainingPoints, QFont::Bold));
    setTextColour(_remaining, theme::accentGreen);
    _remaining->setObjectName(u"remaining"_s);
    _remaining->setAccessibleName(u"Remaining"_s);
    _remaining->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->setCells(
        {.description = makeLabel(u"Remaining"_s, theme::accentGreen,
                                  theme::textFont(ledger::headingPoints, QFont::DemiBold), row),
         .balance = _remaining});
    row->setFill(theme::withOpacity(theme::accentGreen, 0.06));
    row->setLine(theme::withOpacity(theme::accentGreen, 0.3), GridRow::Edge::Top);
    return row;
}

// Payouts are split over two sections, so the important rows are searched first and then the
// notable ones. The second answer is returned as it is, null included, and callers have to check
// it.
EntryRow* LedgerTable::payoutRow(qint64 payoutId) const {
    EntryRow* row = _important.row(payoutId);
    return row != nullptr ? row : _notable.row(payoutId);
}

// The order matters: the redraw lets rows see the pending ids of records that have just arrived,
// and only then may those ids be scheduled for clearing.
void LedgerTable::setInputs(const engine::ComputedMonth& computed) {
    _computed = computed;
    _redraw();
    _clearArrivedPendingIds();
}

// Works only from the stored month and reads nothing from the database, so it can be repeated at
// any time. It also runs after an add and after pending ids are cleared, when the month may be
// unchanged but the marks for new rows are not.
void LedgerTable::_redraw() {
    const MonthData& data = _computed.data;
    const LineLookup lines(_computed.balance.lines);

    const QDate first = ledger::firstOfMonth(data.plan.year, data.plan.month);
    _openingDate->setText(first.isValid() ? ledger::formatDayMonth(first) : QString());
    ledger::showTexts(_openingBalance, money::formatCents(data.plan.openingBalanceCents),
                      money::amountEditText(data.plan.openingBalanceCents));
    // Bound to this month: an edit ends in the month it was typed for, whatever is shown then.
    _openingBalance->setOnSavedCents([this, planId = data.plan.id](qint64 cents) {
        _context.refreshAfter(
            _context.monthDao.updateMonthPlan(planId, {.openingBalanceCents = cents}));
    });
    // The colour follows the first balance line, while the text comes from the plan. A month
    // without lines counts as 0 and so gets the colour of a balance that is not negative.
    const qint64 openingLine =
        _computed.balance.lines.isEmpty() ? 0 : _computed.balance.lines.first().balanceCents;
    ledger::showColour(_openingBalance, ledger::balanceColour(openingLine));

    _showPayouts(_important, data.importantPayouts, lines, first);

    QList<qint64> paycheckIds;
    paycheckIds.reserve(data.paychecks.size());
    for (const PaycheckWithItems& period : data.paychecks) {
        paycheckIds.append(period.paycheck.id);
    }
    // Blocks are matched by paycheck id, and the index passed to the second function is used on
    // data.paychecks. The ids must therefore be listed in exactly that order, which is the loaded
    // one.
    _blocks.reconcile(
        paycheckIds, [this](qint64) { return new PayPeriodBlock(_context, this); },
        [&](PayPeriodBlock& block, qsizetype i) {
            const PaycheckWithItems& period = data.paychecks[i];
            // An empty pending id equals no paycheck id, so usually no block is marked as new. The
            // pending item id goes to each block, since the table does not look up here which
            // period holds the item.
            block.setInputs(period, lines, first, _newPaycheckId == period.paycheck.id, _newItemId);
        });

    _showBills(lines);
    _showPayouts(_notable, data.notablePayouts, lines, first);

    setFigure(_remaining, money::formatCents(_computed.balance.remainingCents));
    _emptyHint->setVisible(data.paychecks.isEmpty() && data.importantPayouts.isEmpty() &&
                           data.bills.isEmpty() && data.notablePayouts.isEmpty());
}

void LedgerTable::_showPayouts(KeyedRows<EntryRow>& rows, const QList<Payout>& payouts,
                               const LineLookup& lines, const QDate& planMonth) {
    // The ids and the row contents both come from this one sorted list. Indexing the unsorted
    // payouts instead would put a record's data into another record's row.
    const QList<Payout> sorted = ledger::sortedByDate(payouts);
    QList<qint64> ids;
    ids.reserve(sorted.size());
    for (const Payout& payout : sorted) {
        ids.append(payout.id);
    }
    rows.reconcile(
        ids, [this](qint64 id) { return new EntryRow(payoutActions(_context, id), this); },
        [&](EntryRow& row, qsizetype i) {
            const Payout& payout = sorted[i];
            row.setInputs(EntryFields::of(payout, planMonth),
                          lines.find({engine::LineKey::Kind::payout, payout.id}),
                          _newPayoutId == payout.id, i == sorted.size() - 1);
        });
}

void LedgerTable::_showBills(const LineLookup& lines) {
    const QList<BillDefinition> bills = ledger::ledgerBills(_computed.data.bills);
    // Follows the bills that are listed, so a month whose bills are all outside shows no divider.
    _billsDivider->setVisible(!bills.isEmpty());
    QList<qint64> ids;
    ids.reserve(bills.size());
    for (const BillDefinition& bill : bills) {
        ids.append(bill.id);
    }
    const auto& payments = _computed.solverResult.payments;
    _bills.reconcile(
        ids, [this](qint64) { return new BillRow(_context, this); },
        [&](BillRow& row, qsizetype i) {
            const BillDefinition& bill = bills[i];
            const auto line = lines.find({engine::LineKey::Kind::bill, bill.id});
            // A bill without a balance line keeps its place among the rows but is hidden. The
            // early return leaves its earlier inputs alone and keeps the empty line from being
            // dereferenced below.
            row.setShown(line.has_value());
            if (!line) {
                return;
            }
            // Null means that the solver has no payment for this bill. With an override of 5000
            // and a computed 4200 the row shows 5000 and still counts as computed by rules; with
            // neither, it shows the default amount.
            const qint64* computed = payments.find(bill.id);
            row.setInputs({.bill = bill,
                           .planMonth = _computed.data.plan.month,
                           .line = *line,
                           .computedByRules = computed != nullptr,
                           .amountCents = ledger::billAmountInForce(bill, computed),
                           .isLast = i == bills.size() - 1});
        });
}

// Retires the pending ids whose records are in the month just shown. An id whose record has not
// arrived stays pending, so a reload that was already under way when the row was added does not
// lose the mark.
void LedgerTable::_clearArrivedPendingIds() {
    const MonthData& data = _computed.data;
    const auto hasPayout = [&](qint64 id) {
        const auto matches = [id](const Payout& p) { return p.id == id; };
        return std::any_of(data.importantPayouts.cbegin(), data.importantPayouts.cend(), matches) ||
               std::any_of(data.notablePayouts.cbegin(), data.notablePayouts.cend(), matches);
    };
    const auto hasItem = [&](qint64 id) {
        for (const PaycheckWithItems& period : data.paychecks) {
            for (const PayPeriodItem& item : period.items) {
                if (item.id == id) {
                    return true;
                }
            }
        }
        return false;
    };
    const auto hasPaycheck = [&](qint64 id) {
        return std::any_of(data.paychecks.cbegin(), data.paychecks.cend(),
                           [id](const PaycheckWithItems& p) { return p.paycheck.id == id; });
    };
    const std::optional<qint64> payout =
        _newPayoutId && hasPayout(*_newPayoutId) ? _newPayoutId : std::nullopt;
    const std::optional<qint64> item =
        _newItemId && hasItem(*_newItemId) ? _newItemId : std::nullopt;
    const std::optional<qint64> paycheck =
        _newPaycheckId && hasPaycheck(*_newPaycheckId) ? _newPaycheckId : std::nullopt;
    if (!payout && !item && !paycheck) {
        return;
    }
    // The rows have opened their first cell by now; once the frame is drawn the ids have done
    // their work. Clearing them does not close the editors.
    QTimer::singleShot(0, this, [this, payout, item, paycheck] {
        // Compared again because another add may have come in between: if the timer was set for 7
        // and 8 is pending by now, 8 must stay.
        if (payout && _newPayoutId == payout) {
            _newPayoutId.reset();
        }
        if (item && _newItemId == item) {
            _newItemId.reset();
        }
        if (paycheck && _newPaycheckId == paycheck) {
            _newPaycheckId.reset();
        }
        // Passes the cleared ids on to the rows, which until now still hold the mark from the
        // previous redraw.
        _redraw();
    });
}

// Position 0 adds to the important events and 1 to the notable ones. Nothing is added while the
// plan has no valid month, because the new payout is dated on its first day.
void LedgerTable::_addPayout(qint64 position) {
    const MonthData& data = _computed.data;
    const QDate first = ledger::firstOfMonth(data.plan.year, data.plan.month);
    if (!first.isValid()) {
        return;
    }
    // startOfDay gives the first moment that exists on that day, also in time zones where a clock
    // change skips midnight.
    whenDone(_context.monthDao.addPayout(data.plan.id, first.startOfDay(), position,
                                         RowPlace::afterLast()),
             this, [this](qint64 payoutId) {
                 _newPayoutId = payoutId;
                 _redraw();
                 if (_context.onDataChanged) {
                     _context.onDataChanged();
                 }
             });
}

// Adds a period dated on the first of the month. The new id is kept before the redraw and the
// notification, because a reload they lead to must already find it in order to mark the block as
// new.
void LedgerTable::_addPaycheck(const MonthData& data) {
    const QDate first = ledger::firstOfMonth(data.plan.year, data.plan.month);
    if (!first.isValid()) {
        return;
    }
    whenDone(_context.monthDao.addPaycheck(data.plan.id, first.startOfDay(), RowPlace::afterLast()),
             this, [this](qint64 paycheckId) {
                 _newPaycheckId = paycheckId;
                 _redraw();
                 if (_context.onDataChanged) {
                     _context.onDataChanged();
                 }
             });
}
