// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "database/records.h"
#include "engine/debt_plan.h"

class ReadingStop;

// The total still owed month by month, one line per order (as planned, snowball, avalanche),
// painted like the month's balance curve. Screen readers hear one element: its accessible name
// says the three debt-free months. It is a Tab stop so that the keyboard reaches those words.
class DebtPlanChart : public QWidget {
    Q_OBJECT

public:
    explicit DebtPlanChart(QWidget* parent = nullptr);

    void setInputs(const engine::DebtPlan& debts, const MonthPlan& plan);

    // The line colour of an order, also used by its legend.
    static QColor colourOf(engine::DebtOrder order);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    engine::DebtPlan _debts;
    MonthPlan _plan;
    ReadingStop* _readingStop = nullptr;
};
