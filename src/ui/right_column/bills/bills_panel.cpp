// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/right_column/bills/bills_panel.h"

#include <QLabel>
#include <QTimer>

#include "ui/common/cards/card_header.h"
#include "ui/common/cells/figure_label.h"
#include "ui/common/text/labels.h"
#include "ui/common/text/shown_text.h"
#include "ui/common/theme.h"
#include "ui/common/when_done.h"
#include "ui/right_column/bills/bill_config_row.h"
#include "ui/right_column/bills/bill_status.h"

using namespace Qt::StringLiterals;

// The ListCard base is constructed first, which is why rowsLayout() can already be used to set up
// _rows.
BillsPanel::BillsPanel(MonthDao monthDao, std::function<void()> onDataChanged, QWidget* parent)
    : ListCard(
          u"BILLS CONFIG"_s, u"No bills yet."_s, u"Add bill"_s, [this] { _addBill(); }, parent),
      _monthDao(std::move(monthDao)),
      _onDataChanged(std::move(onDataChanged)),
      _rows(rowsLayout()) {
    setObjectName(u"billsPanel"_s);
    header()->figure()->setObjectName(u"billsSettled"_s);
    header()->figure()->setAccessibleName(u"Bills paid"_s);
    explain(header()->figure(),
            u"Bills settled this month: ticked paid, on auto-pay, or outside (paid from another "
            u"account and not counted)."_s);
}

void BillsPanel::setInputs(const QList<BillDefinition>& bills, qint64 monthPlanId,
                           const engine::RuleSolverResult& solverResult) {
    // Kept for _addBill, which inserts into the month shown last.
    _monthPlanId = monthPlanId;

    qsizetype settled = 0;
    QList<qint64> ids;
    for (const BillDefinition& bill : bills) {
        settled += bills::isSettled(bill) ? 1 : 0;
        ids.append(bill.id);
    }
    QLabel* count = header()->figure();
    // Five bills of which two are settled read "2/5 paid". The figure turns green when both
    // numbers agree, which includes an empty month with 0/0.
    setFigure(count, u"%1/%2 paid"_s.arg(settled).arg(bills.size()));
    setTextColour(count, settled == bills.size() ? theme::accentGreen : theme::textDim);
    setEmpty(bills.isEmpty());

    bool newBillShown = false;
    // The first callback builds a row for an id that has none yet; the second updates the row at
    // position i. Since ids was filled in the order of bills, the same index fits both lists.
    _rows.reconcile(
        ids,
        [this](qint64 id) {
            return new BillConfigRow(id, _monthDao, _onDataChanged,
                                     [this, id] { _deleteBill(id); });
        },
        [&](BillConfigRow& row, qsizetype i) {
            // An empty _newBillId equals no id, so without a recent add no row opens its editor.
            const bool isNew = bills[i].id == _newBillId;
            newBillShown = newBillShown || isNew;
            row.setInputs(bills[i], solverResult, isNew, i == bills.size() - 1);
        });
    if (newBillShown) {
        // The row has opened its name in the editor; later rebuilds must not open it again.
        QTimer::singleShot(0, this, [this] { _clearNewBill(); });
    }
}

// Clears the mark in the panel and in the rows. With both back to false, the next setInputs passes
// the same flag that the rows hold, and an unchanged row is left alone.
void BillsPanel::_clearNewBill() {
    _newBillId.reset();
    for (BillConfigRow* row : _rows.rows()) {
        row->setEditNameOnOpen(false);
    }
}

void BillsPanel::_addBill() {
    BillDefinitionsCompanion change = BillDefinitionsCompanion::insert(
        _monthPlanId, u"New bill"_s, /*dueDay=*/1, /*defaultAmountCents=*/0, /*sortOrder=*/0);
    // Taken when the insert runs, after the adds still on their way.
    change.sortOrder = Value<qint64>::absent();
    // A new bill starts outside the ledger, so its placeholder values do not count in the month
    // until its status is changed; the panel counts it as settled meanwhile.
    change.isOutside = true;
    whenDone(_monthDao.addBill(change), this, [this](qint64 id) {
        // Must be set before the reload is requested, because the setInputs that follows compares
        // each bill's id with it.
        _newBillId = id;
        _onDataChanged();
    });
}

void BillsPanel::_deleteBill(qint64 billId) {
    // The row is not removed here; it goes when the reload delivers a list without this id.
    whenDone(_monthDao.deleteBill(billId), this, [this](qint64) { _onDataChanged(); });
}
