// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "database/month_dao.h"
#include "engine/month_assembler.h"
#include "ui/common/keyed_rows.h"
#include "ui/ledger/ledger_context.h"

class BillRow;
class EntryRow;
class GridRow;
class HoverAddStrip;
class InlineEditCell;
class LedgerBody;
class PayPeriodBlock;
class QLabel;
class QVBoxLayout;
class SectionDivider;

// The core spend ledger: one month as a running account. A fixed header, a scrolling body
// (opening balance, important events, pay periods, bills, notable events) and a fixed
// remaining row. Every value is edited in place and written at once; the ledger then asks the
// dashboard to reload and shows what the reload brings, keeping each row's widgets (and an
// edit in progress) for as long as the row exists.
class LedgerTable : public QWidget {
    Q_OBJECT

public:
    LedgerTable(MonthDao monthDao, std::function<void()> onDataChanged, QWidget* parent = nullptr);

    void setInputs(const engine::ComputedMonth& computed);

    InlineEditCell* openingBalanceCell() const { return _openingBalance; }
    QLabel* remainingCell() const { return _remaining; }
    // Where to start, shown in place of the rows while the month has none.
    QLabel* emptyHint() const { return _emptyHint; }
    SectionDivider* billsDivider() const { return _billsDivider; }
    EntryRow* payoutRow(qint64 payoutId) const;
    PayPeriodBlock* block(qint64 paycheckId) const { return _blocks.row(paycheckId); }
    BillRow* billRow(qint64 billId) const { return _bills.row(billId); }
    const QList<BillRow*>& billRows() const { return _bills.rows(); }
    const QList<EntryRow*>& importantRows() const { return _important.rows(); }
    const QList<EntryRow*>& notableRows() const { return _notable.rows(); }
    const QList<PayPeriodBlock*>& blocks() const { return _blocks.rows(); }
    QWidget* body() const;

private:
    // Add a payout to the important (0) or notable (1) events, or a pay period; the new row's
    // first cell opens when it arrives.
    void _addPayout(qint64 position);
    void _addPaycheck(const MonthData& data);

    GridRow* _makeHeader();
    GridRow* _makeOpeningRow();
    GridRow* _makeRemainingRow();
    QVBoxLayout* _addSection(QVBoxLayout* body);
    void _redraw();
    void _showPayouts(KeyedRows<EntryRow>& rows, const QList<Payout>& payouts,
                      const LineLookup& lines, const QDate& planMonth);
    void _showBills(const LineLookup& lines);
    void _clearArrivedPendingIds();

    LedgerContext _context;
    engine::ComputedMonth _computed;
    // Rows just added from here: their first cell opens in the editor when they arrive.
    std::optional<qint64> _newPayoutId;
    std::optional<qint64> _newItemId;
    std::optional<qint64> _newPaycheckId;

    LedgerBody* _body = nullptr;
    QLabel* _openingDate = nullptr;
    InlineEditCell* _openingBalance = nullptr;
    SectionDivider* _billsDivider = nullptr;
    QLabel* _remaining = nullptr;
    QLabel* _emptyHint = nullptr;
    KeyedRows<EntryRow> _important{nullptr};
    KeyedRows<PayPeriodBlock> _blocks{nullptr};
    KeyedRows<BillRow> _bills{nullptr};
    KeyedRows<EntryRow> _notable{nullptr};
};
