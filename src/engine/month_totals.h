// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/month_data.h"

// Month figures that the solver's sources and the dashboard's net balance share.
namespace engine {

// The sum of the amounts of the misc items that count (enabled ones).
qint64 enabledMiscSpendCents(const QList<MiscItem>& items);
qint64 enabledMiscSpendCents(const MonthData& data);

// A ledger balance less the month's eating-out budget and its enabled misc items.
qint64 netOfSpending(qint64 ledgerCents, const MonthData& data);

}  // namespace engine
