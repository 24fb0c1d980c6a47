// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <optional>

#include "database/month_data.h"
#include "ui/common/keyed_rows.h"
#include "ui/ledger/ledger_context.h"

class AddRowButton;
class BalanceFigure;
class EntryRow;
class GridRow;
class InlineEditCell;
class QLabel;
class QVBoxLayout;
class RemoveButton;

// One pay period: a framed block with its header ("PAY PERIOD #2 — MAR 15"), the paycheck's
// row and one row per item, by date. While the pointer is over it (or focus is in it) it shows
// its remove control and "Add item".
class PayPeriodBlock : public QWidget {
    Q_OBJECT

public:
    PayPeriodBlock(LedgerContext context, QWidget* parent = nullptr);

    // planMonth: the first day of the plan's month. isNew opens the paycheck's date (a pay
    // period just added); newItemId the description of that item.
    void setInputs(const PaycheckWithItems& period, const LineLookup& lines, const QDate& planMonth,
                   bool isNew, std::optional<qint64> newItemId);

    QLabel* title() const { return _title; }
    RemoveButton* removeButton() const { return _remove; }
    InlineEditCell* dateCell() const { return _date; }
    InlineEditCell* amountCell() const { return _amount; }
    GridRow* paycheckRow() const { return _paycheckRow; }
    BalanceFigure* balanceCell() const { return _balance; }
    AddRowButton* addItemButton() const { return _addItem; }
    EntryRow* itemRow(qint64 itemId) const { return _items.row(itemId); }
    const QList<EntryRow*>& itemRows() const { return _items.rows(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _makeHeader();
    GridRow* _makePaycheckRow();
    void _addItemNow();

    // What the paycheck's row shows now, to leave it alone when a reload changes none of it.
    struct PaycheckShown {
        PaycheckDefinition paycheck;
        std::optional<engine::BalanceEntry> line;
        bool isNew = false;
        bool hasItems = false;
        QDate planMonth;

        bool operator==(const PaycheckShown&) const = default;
    };

    void _showPaycheck(const PaycheckShown& shown);

    LedgerContext _context;
    PaycheckWithItems _period;
    QDate _planMonth;  // the first day of the plan's month
    std::optional<PaycheckShown> _paycheckShown;
    QLabel* _title = nullptr;
    RemoveButton* _remove = nullptr;
    GridRow* _paycheckRow = nullptr;
    InlineEditCell* _date = nullptr;
    InlineEditCell* _amount = nullptr;
    BalanceFigure* _balance = nullptr;
    QVBoxLayout* _itemLayout = nullptr;
    KeyedRows<EntryRow> _items{nullptr};
    AddRowButton* _addItem = nullptr;
};
