// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/month_start.h"

#include <QDate>
#include <algorithm>

namespace engine {

// Works out what a new month takes from a source month: the day each paycheck and item lands on,
// the item amounts kept, and the carried balances asked for. `monthStart` does the work, and
// `monthStartWith` wraps it with fixed options. Days are cut to the target month's length, so the
// 31st lands on the 30th in a month of 30 days. An invalid source day counts as day 0, which gives
// an invalid result.
QDateTime landingDay(const QDateTime& sourceDay, int targetYear, int targetMonth) {
    const int daysInTarget = QDate(targetYear, targetMonth, 1).daysInMonth();
    const int day = std::min(sourceDay.date().day(), daysInTarget);
    return QDate(targetYear, targetMonth, day).startOfDay();
}

CarryOver carryOverOf(const CloneSource& source) {
    return carryOver(assembleMonth(source.month, source.rules));
}

MonthStart monthStart(const CloneSource& source, int targetYear, int targetMonth,
                      const CloneOptions& options) {
    MonthStart start;
    // With default options the source month is not assembled at all, and both carried fields stay
    // as `MonthStart` sets them.
    if (options != CloneOptions{}) {
        const CarryOver carried = carryOverOf(source);
        if (options.startWithRemaining) {
            start.openingBalanceCents = carried.netBalanceCents;
        }
        if (options.lowerDebts) {
            start.outstandingBalances = carried.loweredBalances;
        }
    }
    for (const PaycheckWithItems& paycheck : source.month.paychecks) {
        const QDateTime payday = landingDay(paycheck.paycheck.date, targetYear, targetMonth);
        start.paycheckDays.insert(paycheck.paycheck.id, payday);
        for (const PayPeriodItem& item : paycheck.items) {
            // An item without a readable day keeps to its paycheck's.
            const bool keep = options.keepItemAmountsAndDays && item.date.date().isValid();
            start.itemDays.insert(item.id,
                                  keep ? landingDay(item.date, targetYear, targetMonth) : payday);
            // Only kept items get an entry here, though every item gets a day above.
            if (keep) {
                start.itemAmounts.insert(item.id, item.amountCents);
            }
        }
    }
    return start;
}

PlanMonthStart monthStartWith(CloneOptions options) {
    // The options are captured by value because the returned function outlives this call.
    return [options](const CloneSource& source, int targetYear, int targetMonth) {
        return monthStart(source, targetYear, targetMonth, options);
    };
}

}  // namespace engine
