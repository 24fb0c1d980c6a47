// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "database/records.h"

// A month's rules (in the order they run) with its remaining-balance rules put in the order of
// their bills in `billOrder`, each in one of the places (sort orders) those rules held, so the
// other rules keep theirs. Rules of bills not listed come after, in their order. Returned in
// the order they then run, with their new sort orders.
QList<PaymentRule> withRemainingBalanceOrder(QList<PaymentRule> rules,
                                             const QList<qint64>& billOrder);
