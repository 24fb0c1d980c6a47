// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/ledger_day_rows.h"

#include <QScrollArea>
#include <algorithm>

#include "ui/common/cells/inline_edit_cell.h"
#include "ui/ledger/bill_row.h"
#include "ui/ledger/entry_row.h"
#include "ui/ledger/ledger_dates.h"
#include "ui/ledger/ledger_table.h"
#include "ui/ledger/pay_period_block.h"

namespace {

// Room left around the row, so that its focus ring shows too.
constexpr int focusRingRoom = 8;

// The day of the month a date counts on: clamped to the month's edges.
int dayInMonth(const QDate& date, const QDate& first) {
    // The offset is signed, so both edges need the clamp. For a month starting on March 1, March 5
    // has offset 4 and counts on day 5, February 27 goes below 1 and counts on day 1, and April 2
    // has offset 32 and counts on day 31.
    const auto offset = first.daysTo(date);
    return static_cast<int>(std::clamp<qint64>(offset + 1, 1, first.daysInMonth()));
}

}  // namespace

InlineEditCell* firstDateCellOnDay(const LedgerTable& ledger, const MonthData& data, int day) {
    const QDate first = ledger::firstOfMonth(data.plan.year, data.plan.month);
    if (!first.isValid()) {
        return nullptr;
    }
    InlineEditCell* topmost = nullptr;
    int topmostY = 0;
    const auto consider = [&](const QDate& date, InlineEditCell* cell) {
        // Visibility is asked relative to the ledger, so the answer does not depend on the ledger
        // itself being on screen. It leaves out cells in hidden rows, such as a bill without a
        // balance line.
        if (cell == nullptr || !cell->isVisibleTo(&ledger) || !date.isValid() ||
            dayInMonth(date, first) != day) {
            return;
        }
        // The groups below are not visited in screen order, and their cells have different
        // parents, so heights are compared in the ledger's own coordinates. On equal heights the
        // cell considered first stays.
        const int y = cell->mapTo(&ledger, QPoint()).y();
        if (topmost == nullptr || y < topmostY) {
            topmost = cell;
            topmostY = y;
        }
    };
    for (const auto* payouts : {&data.importantPayouts, &data.notablePayouts}) {
        for (const Payout& payout : *payouts) {
            if (const EntryRow* row = ledger.payoutRow(payout.id)) {
                consider(payout.date.date(), row->dateCell());
            }
        }
    }
    for (const PaycheckWithItems& period : data.paychecks) {
        const PayPeriodBlock* block = ledger.block(period.paycheck.id);
        if (block == nullptr) {
            continue;
        }
        consider(period.paycheck.date.date(), block->dateCell());
        for (const PayPeriodItem& item : period.items) {
            if (const EntryRow* row = block->itemRow(item.id)) {
                consider(item.date.date(), row->dateCell());
            }
        }
    }
    for (const BillDefinition& bill : data.bills) {
        if (const BillRow* row = ledger.billRow(bill.id)) {
            // Due days count from 1, so day 10 is nine days after the first. Day 31 in a 30-day
            // month lands on the next month's first, which dayInMonth brings back to 30.
            consider(first.addDays(bill.dueDayOverride.value_or(bill.dueDay) - 1), row->dateCell());
        }
    }
    return topmost;
}

bool focusFirstRowOnDay(const LedgerTable& ledger, const MonthData& data, int day) {
    InlineEditCell* cell = firstDateCellOnDay(ledger, data, day);
    if (cell == nullptr) {
        return false;
    }
    if (auto* body = qobject_cast<QScrollArea*>(ledger.body())) {
        body->ensureWidgetVisible(cell, focusRingRoom, focusRingRoom);
    }
    cell->setFocus(Qt::OtherFocusReason);
    return true;
}
