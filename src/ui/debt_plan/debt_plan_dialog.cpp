// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/debt_plan/debt_plan_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/text/labels.h"
#include "ui/common/text/month_names.h"
#include "ui/common/theme.h"
#include "ui/debt_plan/debt_plan_chart.h"
#include "ui/debt_plan/debt_table.h"
#include "ui/debt_plan/order_summary.h"

using namespace Qt::StringLiterals;

// Builds the parts once, with the notice for no debts beside the table, summaries and chart.
// setInputs then decides which of them are visible, so it should run before the dialog is shown.
DebtPlanDialog::DebtPlanDialog(MonthDao monthDao, Actions actions, QWidget* parent)
    : QDialog(parent) {
    setObjectName(u"debtPlanDialog"_s);
    setWindowTitle(u"Debt plan"_s);
    setAccessibleName(u"Debt plan"_s);
    // The colours are set on a copy of the dialog's palette, and the child widgets inherit them
    // from the dialog.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(theme::backgroundBlack));
    colours.setColor(QPalette::Base, QColor::fromRgba(theme::surfaceNavy));
    colours.setColor(QPalette::AlternateBase, QColor::fromRgba(theme::stepRowNavy));
    colours.setColor(QPalette::Text, QColor::fromRgba(theme::textPrimary));
    colours.setColor(QPalette::WindowText, QColor::fromRgba(theme::textPrimary));
    colours.setColor(QPalette::Button, QColor::fromRgba(theme::surfaceNavy));
    colours.setColor(QPalette::ButtonText, QColor::fromRgba(theme::textPrimary));
    // "Use this order" with no rules to order is dimmed, as a disabled control should look.
    colours.setColor(QPalette::Disabled, QPalette::ButtonText, QColor::fromRgba(theme::textDim));
    setPalette(colours);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addWidget(makeLabel(u"WHEN WILL I BE DEBT-FREE?"_s, theme::textLabel, 10, this));
    _empty =
        makeLabel(u"No bill has an outstanding balance this month."_s, theme::textDim, 10, this);
    _empty->setObjectName(u"noDebts"_s);
    layout->addWidget(_empty);

    // The DAO is moved into the table, so it must not be used further down in this constructor.
    _table = new DebtTable(std::move(monthDao), actions.onRateSaved, actions.writeContext, this);
    layout->addWidget(_table);

    auto* orders = new QHBoxLayout;
    orders->setSpacing(10);
    for (const auto order : {engine::DebtOrder::asPlanned, engine::DebtOrder::snowball,
                             engine::DebtOrder::avalanche}) {
        auto* summary = new OrderSummary(order, actions.onUseOrder, this);
        // The enumerator's value is the slot, so the orders must number from 0 within the array.
        // setInputs calls through each slot, so this loop has to fill them all.
        _summaries[static_cast<size_t>(order)] = summary;
        orders->addWidget(summary, 1);
    }
    layout->addLayout(orders);

    _chart = new DebtPlanChart(this);
    // The chart is the one item with a stretch in this layout, so it takes the extra height when
    // the dialog grows.
    layout->addWidget(_chart, 1);

    auto* close = new QPushButton(u"Close"_s, this);
    close->setObjectName(u"closeDebtPlan"_s);
    close->setAccessibleName(u"Close the debt plan"_s);
    // The button ends the dialog with the same result as the Escape key.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(720, 620);
}

void DebtPlanDialog::setInputs(const engine::DebtPlan& debts, const MonthPlan& plan) {
    // The month the plan starts from, so that another month shown in the window is not mistaken
    // for this one.
    setWindowTitle(u"Debt plan from "_s + fullMonthName(plan.month) + u' ' +
                   QString::number(plan.year));
    // Without debts the notice stands alone; with at least one it gives way to the table,
    // summaries and chart.
    const bool any = !debts.debts.isEmpty();
    _empty->setVisible(!any);
    _table->setVisible(any);
    _chart->setVisible(any);
    for (OrderSummary* summary : _summaries) {
        summary->setVisible(any);
        // Hidden parts get the inputs too, so they hold nothing from an earlier plan when they
        // become visible again.
        summary->setInputs(debts, plan);
    }
    _table->setInputs(debts, plan);
    _chart->setInputs(debts, plan);
}
