// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableWidget>
#include <functional>

#include "database/month_dao.h"
#include "database/records.h"
#include "engine/debt_plan.h"

class RateCell;

// One row per debt: balance, rate, this month's payment, the month it is paid off as planned and
// the interest paid until then; screen readers read it as a table with headers. The rate is
// edited in place, as in the outstanding balances: one write of the bill, then `onRateSaved`
// (the plan follows the reload); `writeContext` outlives the table.
class DebtTable : public QTableWidget {
    Q_OBJECT

public:
    DebtTable(MonthDao monthDao, std::function<void()> onRateSaved, QObject* writeContext,
              QWidget* parent = nullptr);

    void setInputs(const engine::DebtPlan& debts, const MonthPlan& plan);

    // The rate cell of the debt in `row`.
    RateCell* rateCell(int row) const;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    MonthDao _monthDao;
    std::function<void()> _onRateSaved;
    QObject* _writeContext;
};
