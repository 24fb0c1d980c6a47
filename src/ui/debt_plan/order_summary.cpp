// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/debt_plan/order_summary.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/focus/reading_stop.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"
#include "ui/debt_plan/debt_plan_chart.h"
#include "ui/debt_plan/debt_plan_text.h"

using namespace Qt::StringLiterals;

// Builds the column for one payment order once, with empty labels, and fills it on each setInputs,
// which takes its wording from debt_text. The plan's own column has no button, so _use and _ifUsed
// stay null there, and setInputs tests _use on behalf of both. A click only passes the order to
// the callback; the column itself changes nothing until it gets new inputs.
OrderSummary::OrderSummary(engine::DebtOrder order, std::function<void(engine::DebtOrder)> onUse,
                           QWidget* parent)
    : QFrame(parent), _order(order) {
    _readingStop = new ReadingStop(this, QAccessible::Grouping);
    const QString name = debt_text::orderName(order);
    // The object name comes from the shown words, "as planned" giving "orderSummary_asplanned", so
    // rewording orderName renames the widget as well. The copy is needed because remove edits the
    // string in place.
    setObjectName(u"orderSummary_"_s + QString(name).remove(u' '));
    setAccessibleName(name);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(4);
    QLabel* title = makeLabel(name.toUpper(), DebtPlanChart::colourOf(order).rgba(), 9, this);
    layout->addWidget(title);
    _debtFree = makeLabel({}, theme::textPrimary, 11, this);
    _debtFree->setObjectName(u"debtFreeMonth"_s);
    _debtFree->setWordWrap(true);
    layout->addWidget(_debtFree);
    _interest = makeLabel({}, theme::textLabel, 9, this);
    _interest->setObjectName(u"totalInterest"_s);
    layout->addWidget(_interest);
    _difference = makeLabel({}, theme::textDim, 9, this);
    _difference->setObjectName(u"difference"_s);
    _difference->setWordWrap(true);
    layout->addWidget(_difference);
    layout->addStretch(1);
    if (order != engine::DebtOrder::asPlanned) {
        _ifUsed = makeLabel({}, theme::textDim, 8, this);
        _ifUsed->setObjectName(u"ifUsed"_s);
        _ifUsed->setWordWrap(true);
        layout->addWidget(_ifUsed);
        _use = new QPushButton(u"Use this order"_s, this);
        _use->setObjectName(u"useOrderButton"_s);
        _use->setAccessibleName(u"Use the %1 order"_s.arg(name));
        // The callback moves into the connection and lives as long as it does; the parameter must
        // not be used after this.
        connect(_use, &QPushButton::clicked, this,
                [order, onUse = std::move(onUse)] { onUse(order); });
        layout->addWidget(_use);
    }
}

void OrderSummary::setInputs(const engine::DebtPlan& debts, const MonthPlan& plan) {
    const engine::OrderOutcome& outcome = debts.outcome(_order);
    const QString debtFree = debt_text::debtFreeText(outcome, plan);
    // Only a real month takes the prefix; the other phrases are complete as they are.
    _debtFree->setText(outcome.debtFreeMonth ? u"Debt-free in "_s + debtFree : debtFree);
    _debtFree->setAccessibleName(_debtFree->text());
    const QString interest =
        debt_text::interestText(outcome.debtFreeMonth, outcome.totalInterestCents);
    _interest->setText(outcome.debtFreeMonth ? interest + u" interest"_s
                                             : u"interest: "_s + interest);
    _interest->setAccessibleName(_interest->text());
    const QString difference = _order == engine::DebtOrder::asPlanned
                                   ? u"the month's own payment rules"_s
                                   : debt_text::differenceText(outcome, debts.asPlanned, plan);
    _difference->setText(difference);
    _difference->setAccessibleName(difference);
    // Built from the label texts, so both labels must be set before this.
    QString description = _debtFree->text() + u", "_s + _interest->text() + u"; "_s + difference;
    if (_use != nullptr) {
        const QString ifUsed = debt_text::useOrderText(debts, _order, plan);
        _ifUsed->setText(ifUsed);
        _ifUsed->setAccessibleName(ifUsed);
        _use->setAccessibleDescription(ifUsed);
        // The button is off only when there are too few rules to order. If the rules are in this
        // order already it stays on, and the text beside it says so.
        _use->setEnabled(debts.rulesCanBeOrdered);
        description += u". "_s + ifUsed;
    }
    setAccessibleDescription(description);
}

void OrderSummary::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // The frame is painted first, both to lie underneath and because two painters may not be
    // active on one widget.
    QPainter painter(this);
    _readingStop->paint(painter);
}
