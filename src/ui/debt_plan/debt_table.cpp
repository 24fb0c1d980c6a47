// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/debt_plan/debt_table.h"

#include <QFontMetrics>
#include <QHeaderView>

#include "money/money_format.h"
#include "money/rate_text.h"
#include "ui/common/cells/rate_cell.h"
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

DebtTable::DebtTable(MonthDao monthDao, std::function<void()> onRateSaved, QObject* writeContext,
                     QWidget* parent)
    : QTableWidget(0, columns, parent),
      _monthDao(std::move(monthDao)),
      _onRateSaved(std::move(onRateSaved)),
      _writeContext(writeContext) {
    setObjectName(u"debtTable"_s);
    setAccessibleName(u"Debts"_s);
    setHorizontalHeaderLabels(
        {u"Debt"_s, u"Balance"_s, u"Rate"_s, u"This month"_s, u"Paid off"_s, u"Interest"_s});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(debtColumn, QHeaderView::Stretch);
    // The rate cells draw over their column, which fits the widest rate a cell takes.
    horizontalHeader()->setSectionResizeMode(rateColumn, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(
        rateColumn, QFontMetrics(theme::amountFont(9)).horizontalAdvance(u"1000.00%"_s) + 24);
    // Only the rate cells edit; the other figures follow from the file.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setFont(theme::amountFont(9));
}

RateCell* DebtTable::rateCell(int row) const {
    return qobject_cast<RateCell*>(cellWidget(row, rateColumn));
}

void DebtTable::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    // The view makes its first cell current on the focus without reading it out or selecting it,
    // so the first Down would go to the second debt unheard. With no row chosen yet, no cell is
    // current, and the first arrow reaches the first debt.
    if (!selectionModel()->hasSelection()) {
        selectionModel()->clearCurrentIndex();
    }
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
            debt_text::interestText(outcome.paidOffMonth, outcome.interestCents),
        };
        for (int column = 0; column < columns; ++column) {
            // The rate is drawn by its cell; the item still gives it to screen readers.
            auto* item = new QTableWidgetItem(column == rateColumn ? QString() : texts[column]);
            item->setData(Qt::AccessibleTextRole, texts[column]);
            if (column != debtColumn) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            setItem(row, column, item);
        }
        // A row that still shows the same debt keeps its cell, and with it an entry being typed.
        if (RateCell* cell = rateCell(row); cell != nullptr && cell->billId() == debt.billId) {
            cell->setRate(debt.rateBasisPoints);
        } else {
            auto* rate = new RateCell(debt.billId, debt.name, debt.rateBasisPoints, _monthDao,
                                      _onRateSaved, _writeContext);
            rate->setObjectName(u"debtRate"_s);
            setCellWidget(row, rateColumn, rate);
        }
    }
    resizeRowsToContents();
}
