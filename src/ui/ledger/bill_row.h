// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "database/records.h"
#include "engine/balance_calculator.h"
#include "ui/ledger/grid_row.h"
#include "ui/ledger/ledger_context.h"

class BalanceFigure;
class InlineEditCell;
class NotedDescription;
class PaidBox;
class QLabel;
class WrenchedCharge;

// A bill of the ledger: this month's due day, paid box or "AUTO", name and note, charge and
// running balance. Edits of day, name, note and amount go to the bill's overrides for this
// month, and overridden values are drawn in paleBlue. Bills are never removed here.
class BillRow : public GridRow {
    Q_OBJECT

public:
    struct Inputs {
        BillDefinition bill;
        qint64 planMonth = 1;
        engine::BalanceEntry line;
        // The payment rules computed this month's amount.
        bool computedByRules = false;
        // The amount in force: the override, else the computed payment, else the default.
        qint64 amountCents = 0;
        bool isLast = false;

        bool operator==(const Inputs&) const = default;
    };

    explicit BillRow(LedgerContext context, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);

    InlineEditCell* dateCell() const { return _date; }
    PaidBox* paidBox() const { return _paid; }
    QLabel* autoTag() const { return _autoTag; }
    NotedDescription* description() const { return _description; }
    QWidget* wrench() const { return _wrench; }
    InlineEditCell* chargeCell() const { return _charge; }
    BalanceFigure* balanceCell() const { return _balance; }

private:
    QWidget* _makeMark();
    QWidget* _makeCharge();
    void _write(const BillDefinitionsCompanion& change) const;
    void _saveDay(const QString& text) const;
    // The day typed into the date cell, in this row's month; none for text that is no day.
    std::optional<qint64> _dayOf(const QString& text) const;
    void _saveName(const QString& text) const;
    void _saveNote(const QString& text) const;
    void _saveAmount(const QString& text) const;

    LedgerContext _context;
    // What the row shows now; a reload that changes none of it leaves the row alone.
    std::optional<Inputs> _shown;
    BillDefinition _bill;
    InlineEditCell* _date = nullptr;
    PaidBox* _paid = nullptr;
    QLabel* _autoTag = nullptr;
    NotedDescription* _description = nullptr;
    QWidget* _wrench = nullptr;
    WrenchedCharge* _chargeColumn = nullptr;
    InlineEditCell* _charge = nullptr;
    BalanceFigure* _balance = nullptr;
};
