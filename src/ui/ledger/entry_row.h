// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "engine/balance_calculator.h"
#include "ui/ledger/grid_row.h"

class BalanceFigure;
class InlineEditCell;
class NotedDescription;
class PaidBox;
class RemoveButton;

// What an item row and a payout row show: the fields the two records share.
struct EntryFields {
    QString description;
    std::optional<QString> comment;
    qint64 amountCents = 0;
    QDate date;  // the stored date's local calendar day
    bool isPaid = false;
    QDate planMonth;  // the first day of the plan's month the row is shown in

    template <typename Record>
    static EntryFields of(const Record& record, const QDate& planMonth) {
        return {record.description, record.comment, record.amountCents,
                record.date.date(), record.isPaid,  planMonth};
    }

    bool operator==(const EntryFields&) const = default;
};

// The writes of one item or payout row, each followed by the ledger's reload.
struct EntryActions {
    std::function<void(const QDate&)> saveDate;
    std::function<void(bool)> savePaid;
    std::function<void(const QString&)> saveDescription;
    std::function<void(const std::optional<QString>&)> saveComment;
    std::function<void(qint64)> saveAmount;
    std::function<void()> remove;
};

// A pay-period item or a payout: date, paid box, description with comment, charge, running
// balance, and a remove control while the row is active. Highlighted when money comes in.
class EntryRow : public GridRow {
    Q_OBJECT

public:
    explicit EntryRow(EntryActions actions, QWidget* parent = nullptr);

    // `line` is the row's balance line; without one the row is hidden. Autofocus opens the
    // description (a row just added).
    void setInputs(const EntryFields& fields, const std::optional<engine::BalanceEntry>& line,
                   bool autofocus, bool isLast);

    InlineEditCell* dateCell() const { return _date; }
    PaidBox* paidBox() const { return _paid; }
    NotedDescription* description() const { return _description; }
    InlineEditCell* chargeCell() const { return _charge; }
    BalanceFigure* balanceCell() const { return _balance; }
    RemoveButton* removeButton() const { return _remove; }

private:
    // What the row shows now; a reload that changes none of it leaves the row alone.
    struct Shown {
        EntryFields fields;
        engine::BalanceEntry line;
        bool autofocus = false;
        bool isLast = false;

        bool operator==(const Shown&) const = default;
    };

    EntryActions _actions;
    std::optional<Shown> _shown;
    InlineEditCell* _date;
    PaidBox* _paid;
    NotedDescription* _description;
    InlineEditCell* _charge;
    BalanceFigure* _balance;
    RemoveButton* _remove;
};
