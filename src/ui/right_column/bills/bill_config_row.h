// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "database/month_dao.h"
#include "database/records.h"
#include "engine/rule_solver.h"
#include "ui/common/bills/rule_payment.h"
#include "ui/common/cards/lined_row.h"

class HoverBuilder;
class InlineEditCell;
class PriorityCycler;
class RemoveButton;
class TagButton;

// One line of the bills panel: the base values of one bill (priority, status, name, freeform
// mark, note, due day, amount, outstanding balance), each edited in place. Every edit writes
// only its own columns through MonthDao.updateBill and then asks the dashboard to reload. When
// payment rules produced a payment for the bill, that payment takes the amount's place and, for
// a bill with both a minimum and a drawing rule, a tap switches between paying in full and
// paying the minimum. Per-month overrides are the ledger's business, not this row's.
class BillConfigRow : public LinedRow {
    Q_OBJECT

public:
    BillConfigRow(qint64 billId, MonthDao monthDao, std::function<void()> onDataChanged,
                  std::function<void()> onDelete, QWidget* parent = nullptr);
    ~BillConfigRow() override;

    void setInputs(const BillDefinition& bill, const engine::RuleSolverResult& solverResult,
                   bool editNameOnOpen, bool isLast);
    void setEditNameOnOpen(bool editNameOnOpen);

    qint64 billId() const { return _billId; }
    // The pointer is over the row or keyboard focus is inside it.
    bool isActive() const;

private:
    void _write(const BillDefinitionsCompanion& change);
    void _cyclePriority();
    void _cycleStatus();
    void _clearFreeform();
    void _togglePaymentMode();
    void _saveName(const QString& text);
    void _saveNote(const QString& text);
    void _saveDueDay(const QString& text);
    void _saveAmount(qint64 cents);
    void _startBalance();
    void _saveBalance(const QString& text);
    void _buildEditableBalance(bool hovered);
    void _showActive(bool active);
    void _nameControls();

    const qint64 _billId;
    MonthDao _monthDao;
    std::function<void()> _onDataChanged;
    std::function<void()> _onDelete;
    // What the row shows now; a reload that changes none of it leaves the row alone.
    bool _shown = false;
    BillDefinition _bill;
    bills::RulePayment _payment;
    bool _editNameOnOpen = false;
    bool _isLast = false;

    PriorityCycler* _priority = nullptr;
    TagButton* _status = nullptr;
    InlineEditCell* _name = nullptr;
    TagButton* _freeform = nullptr;
    InlineEditCell* _note = nullptr;
    InlineEditCell* _dueDay = nullptr;
    TagButton* _rulePayment = nullptr;
    InlineEditCell* _amount = nullptr;
    InlineEditCell* _balance = nullptr;
    TagButton* _addBalance = nullptr;
    RemoveButton* _remove = nullptr;
    HoverBuilder* _hover = nullptr;
};
