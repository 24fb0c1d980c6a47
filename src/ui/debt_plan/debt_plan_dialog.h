// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "database/month_dao.h"
#include "database/records.h"
#include "engine/debt_plan.h"

class DebtTable;
class DebtPlanChart;
class OrderSummary;
class QLabel;

// "When will I be debt-free?": the debts of the shown month with their payments and payoff
// months, the three orders side by side, and the total owed month by month. "Use this order"
// hands the order to `onUseOrder`, which writes it and reloads. Each debt's rate is edited in
// its row through `monthDao`, then `onRateSaved` reloads; `writeContext` outlives the dialog, so
// a write that ends after it closed still reloads. Escape or Close closes it.
class DebtPlanDialog : public QDialog {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(engine::DebtOrder)> onUseOrder;
        std::function<void()> onRateSaved;
        QObject* writeContext = nullptr;
    };

    DebtPlanDialog(MonthDao monthDao, Actions actions, QWidget* parent = nullptr);

    void setInputs(const engine::DebtPlan& debts, const MonthPlan& plan);

    DebtTable* table() const { return _table; }
    DebtPlanChart* chart() const { return _chart; }
    OrderSummary* summary(engine::DebtOrder order) const {
        return _summaries[static_cast<size_t>(order)];
    }

private:
    QLabel* _empty = nullptr;
    DebtTable* _table = nullptr;
    std::array<OrderSummary*, 3> _summaries{};
    DebtPlanChart* _chart = nullptr;
};
