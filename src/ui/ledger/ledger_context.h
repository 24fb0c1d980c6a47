// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "database/month_dao.h"
#include "engine/balance_calculator.h"
#include "ui/common/when_done.h"

// What every part of the ledger writes through: the month's data access, and the dashboard's
// reload that follows each finished write.
struct LedgerContext {
    MonthDao monthDao;
    std::function<void()> onDataChanged;
    // The ledger itself: writes that finish after it is gone call nothing.
    QPointer<QObject> owner;
    // A pay-period item was just added; its description opens when it arrives.
    std::function<void(qint64 itemId)> onItemAdded;

    // Calls onDataChanged once the write has finished. A failed write ends the action there.
    template <typename T>
    void refreshAfter(QFuture<T> write) const {
        if (owner.isNull()) {
            return;
        }
        whenDone(std::move(write), owner.get(), [refresh = onDataChanged](auto&&...) {
            if (refresh) {
                refresh();
            }
        });
    }
};

// Finds a row's balance line by the row's kind and id: rows with equal names each find their own.
class LineLookup {
public:
    explicit LineLookup(const QList<engine::BalanceEntry>& lines);

    std::optional<engine::BalanceEntry> find(engine::LineKey key) const;

private:
    const QList<engine::BalanceEntry>& _lines;
    QHash<engine::LineKey, qsizetype> _index;
};
