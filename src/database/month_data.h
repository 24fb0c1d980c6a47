// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "database/records.h"

// One paycheck with the charges of its pay period, items by ascending sort order.
struct PaycheckWithItems {
    PaycheckDefinition paycheck;
    QList<PayPeriodItem> items;

    bool operator==(const PaycheckWithItems&) const = default;
};

// Everything loaded for one month. Paychecks, payouts and misc items by ascending sort order;
// bills by due day, then sort order.
struct MonthData {
    MonthPlan plan;
    QList<PaycheckWithItems> paychecks;
    QList<BillDefinition> bills;
    QList<Payout> importantPayouts;
    QList<Payout> notablePayouts;
    QList<MiscItem> miscItems;

    bool operator==(const MonthData&) const = default;
};
