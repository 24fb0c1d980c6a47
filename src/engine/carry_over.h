// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>

#include "engine/month_assembler.h"

// What a new month may take over from the month it starts from.
namespace engine {

struct CarryOver {
    // The month's net balance (the ledger's remaining balance less the eating-out budget and
    // the enabled misc items), where the next one may start: what is really left.
    qint64 netBalanceCents = 0;
    // Each bill with an outstanding balance, by id, and that balance once this month's payment
    // is made: lowered by the amount the ledger charges, never below 0.
    QHash<qint64, qint64> loweredBalances;
    // What the outstanding balances drop by in all.
    qint64 debtReductionCents = 0;
    // The month has pay-period items whose amounts and days could be kept.
    bool hasItems = false;

    bool operator==(const CarryOver&) const = default;
};

CarryOver carryOver(const ComputedMonth& month);

}  // namespace engine
