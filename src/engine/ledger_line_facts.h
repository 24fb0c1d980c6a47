// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

#include "database/month_data.h"
#include "engine/balance_calculator.h"

namespace engine {

// What a ledger line's row says besides its label, amount and balance, for the exports that
// list the ledger (the CSV table and the printed sheet).
struct LedgerLineFacts {
    QDate date;  // invalid where the line has no day in the month
    // "opening balance", "pay period N", "important event", "bill" or "notable event".
    QString section;
    std::optional<bool> paid;  // absent where the row has no paid mark
    QString note;

    bool operator==(const LedgerLineFacts&) const = default;
};

// The facts of every line the month's ledger can hold, by the line's key.
QHash<LineKey, LedgerLineFacts> ledgerLineFacts(const MonthData& data);

}  // namespace engine
