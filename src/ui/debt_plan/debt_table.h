// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableWidget>

#include "database/records.h"
#include "engine/debt_plan.h"

// One row per debt: balance, rate, this month's payment, the month it is paid off as planned and
// the interest paid until then. Read-only; screen readers read it as a table with headers.
class DebtTable : public QTableWidget {
    Q_OBJECT

public:
    explicit DebtTable(QWidget* parent = nullptr);

    void setInputs(const engine::DebtPlan& debts, const MonthPlan& plan);
};
