// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "database/month_dao.h"
#include "database/records.h"
#include "engine/rule_solver.h"
#include "ui/common/cards/list_card.h"
#include "ui/common/keyed_rows.h"

class BillConfigRow;

// The "BILLS CONFIG" card: one row per bill of the shown month, how many of them are settled,
// and adding and deleting bills. Rows are kept by bill id across reloads. A new bill opens with
// its name in the editor.
class BillsPanel : public ListCard {
    Q_OBJECT

public:
    BillsPanel(MonthDao monthDao, std::function<void()> onDataChanged, QWidget* parent = nullptr);

    void setInputs(const QList<BillDefinition>& bills, qint64 monthPlanId,
                   const engine::RuleSolverResult& solverResult);

    BillConfigRow* row(qint64 billId) const { return _rows.row(billId); }
    const QList<BillConfigRow*>& rows() const { return _rows.rows(); }

private:
    void _addBill();
    void _deleteBill(qint64 billId);
    void _clearNewBill();

    MonthDao _monthDao;
    std::function<void()> _onDataChanged;
    qint64 _monthPlanId = 0;
    // The bill just added here, until it has been shown with its name in the editor.
    std::optional<qint64> _newBillId;
    KeyedRows<BillConfigRow> _rows;
};
