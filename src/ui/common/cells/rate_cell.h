// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "database/month_dao.h"
#include "ui/common/cells/inline_edit_cell.h"

// The yearly interest rate of a bill with an outstanding balance, wherever that balance is
// shown (the outstanding balances and the debt plan): "19.99%", or "add rate" when none is kept.
// Takes "19.99", "19.99%" and the empty text (no rate); anything else is refused with the
// outline and its reason, and nothing is written. A changed rate is one write of the bill, then
// `onSaved`; `context` outlives the cell, so a write that ends after it is gone still reloads.
class RateCell : public InlineEditCell {
    Q_OBJECT

public:
    RateCell(qint64 billId, const QString& billName, std::optional<qint64> rateBasisPoints,
             MonthDao monthDao, std::function<void()> onSaved, QObject* context,
             QWidget* parent = nullptr);

    qint64 billId() const { return _billId; }
    // The rate the file holds after a reload; an entry being typed is left alone.
    void setRate(std::optional<qint64> rateBasisPoints);

private:
    void _save(const QString& text);

    qint64 _billId;
    MonthDao _monthDao;
    std::function<void()> _onSaved;
    QObject* _context;
    // The rate last written from here or read from the file: what a new entry is compared with.
    std::optional<qint64> _rate;
};
