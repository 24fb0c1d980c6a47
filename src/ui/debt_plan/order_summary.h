// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <functional>

#include "database/records.h"
#include "engine/debt_plan.h"

class QLabel;
class ReadingStop;
class QPushButton;

// One order's column: its name, debt-free month, total interest and how it compares with the
// plan, and for snowball and avalanche a "Use this order" button with what using it gives. The
// group is read as the order's name with its figures as the description, and is a Tab stop so
// that the keyboard reaches them.
class OrderSummary : public QFrame {
    Q_OBJECT

public:
    OrderSummary(engine::DebtOrder order, std::function<void(engine::DebtOrder)> onUse,
                 QWidget* parent = nullptr);

    void setInputs(const engine::DebtPlan& debts, const MonthPlan& plan);

    QPushButton* useButton() const { return _use; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    engine::DebtOrder _order;
    QLabel* _debtFree = nullptr;
    QLabel* _interest = nullptr;
    QLabel* _difference = nullptr;
    QLabel* _ifUsed = nullptr;
    QPushButton* _use = nullptr;
    ReadingStop* _readingStop = nullptr;
};
