// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

// One month's payments of the debts of a projection, in the order of its debts.
namespace engine {

struct MonthPayments {
    QList<qint64> cents{};
    // The same payments would be made on any larger balances (what each debt owes now or more,
    // a debt at 0 staying at 0): no payment was held back by what its debt owed, nor did the
    // balances decide where the money went. Once no debt shrinks on such payments, none ever
    // will, and every later month makes them again.
    bool holdWhileOwedGrows = false;
};

}  // namespace engine
