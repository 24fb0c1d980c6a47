// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/debt_plan/debt_table.h"

#include <QHeaderView>

#include "money/money_format.h"
#include "money/rate_text.h"
#include "ui/common/theme.h"
#include "ui/debt_plan/debt_plan_text.h"

using namespace Qt::StringLiterals;

namespace {

// The columns, in order, and how many there are.
enum Column {
    debtColumn,
    balanceColumn,
    rateColumn,
    paymentColumn,
    paidOffColumn,
    interestColumn,
    columns
};

}  // namespace

DebtTable::DebtTable(QWidget* parent) : QTableWidget(0, columns, parent) {
    setObjectName(u"debtTable"_s);
    setAccessibleName(u"Debts"_s);
    setHorizontalHeaderLabels(
        {u"Debt"_s, u"Balance"_s, u"Rate"_s, u"This month"_s, u"Paid off"_s, u"Interest"_s});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(debtColumn, QHeaderView::Stretch);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setFont(theme::amountFont(9));
}

void DebtTable::setInputs(const engine::DebtPlan& debts, const MonthPlan& plan) {
    setRowCount(static_cast<int>(debts.debts.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const engine::Debt& debt = debts.debts[row];
        const engine::DebtOutcome& outcome = debts.asPlanned.debts[row];
        const QStringList texts = {
            debt.name,
            money::formatCents(debt.balanceCents),
            debt.rateBasisPoints ? money::rateText(*debt.rateBasisPoints) : u"no rate"_s,
            money::formatCents(debt.paymentCents),
            outcome.paidOffMonth ? debt_text::monthText(plan, *outcome.paidOffMonth) : u"never"_s,
            money::formatCents(outcome.interestCents),
        };
        for (int column = 0; column < columns; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            if (column != debtColumn) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            setItem(row, column, item);
        }
    }
    resizeRowsToContents();
}
