// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/dated_lines.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/local_date_keys.h"
#include "engine/saturating.h"

namespace engine::detail {

namespace {

// Row to date, for every row that makes a ledger line.
QHash<LineKey, DateKey> dateTable(const MonthData& data) {
    using Kind = LineKey::Kind;
    qsizetype rows = data.paychecks.size() + data.importantPayouts.size() +
                     data.notablePayouts.size() + data.bills.size();
    for (const PaycheckWithItems& paycheck : data.paychecks) {
        rows += paycheck.items.size();
    }
    QHash<LineKey, DateKey> table;
    table.reserve(rows);
    LocalDateKeys keys;
    for (const PaycheckWithItems& paycheck : data.paychecks) {
        table.insert({Kind::paycheck, paycheck.paycheck.id}, keys.of(paycheck.paycheck.date));
        for (const PayPeriodItem& item : paycheck.items) {
            table.insert({Kind::item, item.id}, keys.of(item.date));
        }
    }
    for (const QList<Payout>* payouts : {&data.importantPayouts, &data.notablePayouts}) {
        for (const Payout& payout : *payouts) {
            table.insert({Kind::payout, payout.id}, keys.of(payout.date));
        }
    }
    for (const BillDefinition& bill : data.bills) {
        if (!bill.isOutside) {
            const qint64 day = bill.dueDayOverride.value_or(bill.dueDay);
            table.insert({Kind::bill, bill.id}, keys.dueDate(data.plan, day));
        }
    }
    return table;
}

// A line with its sort key copied in, so the sort does not chase pointers.
struct SortedLine {
    enum Rank { undated, unformedDate, dated };
    Rank rank = undated;
    qint64 msecs = 0;
    qint64 amountCents = 0;
    const BalanceEntry* entry = nullptr;
};

bool comesBefore(const SortedLine& a, const SortedLine& b) {
    if (a.rank != b.rank) {
        return a.rank < b.rank;
    }
    if (a.rank == SortedLine::undated) {
        return false;  // undated lines are equal among themselves
    }
    if (a.msecs != b.msecs) {
        return a.msecs < b.msecs;
    }
    // Same instant: money in before money out, and the smaller charge first.
    return a.amountCents > b.amountCents;
}

}  // namespace

DatedLines reorderByDate(const QList<BalanceEntry>& lines, const MonthData& data) {
    if (lines.isEmpty()) {
        return {};
    }
    const QHash<LineKey, DateKey> table = dateTable(data);

    std::vector<SortedLine> sorted;
    sorted.reserve(static_cast<std::size_t>(lines.size() - 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        SortedLine line{SortedLine::undated, 0, lines[i].amountCents, &lines[i]};
        const auto found = table.constFind(lines[i].key);
        if (found != table.constEnd()) {
            line.rank = found->isValid ? SortedLine::dated : SortedLine::unformedDate;
            line.msecs = found->msecs;
        }
        sorted.push_back(line);
    }
    std::stable_sort(sorted.begin(), sorted.end(), comesBefore);

    DatedLines result;
    result.lines.reserve(lines.size());
    result.instants.reserve(lines.size());
    result.lines.append(lines.first());
    result.instants.append(std::nullopt);
    qint64 balance = lines.first().balanceCents;
    for (const SortedLine& line : sorted) {
        balance = satAdd(balance, line.entry->amountCents);
        result.lines.append(
            BalanceEntry{line.entry->label, line.entry->amountCents, balance, line.entry->key});
        switch (line.rank) {
            case SortedLine::undated:
                result.instants.append(std::nullopt);
                break;
            case SortedLine::unformedDate:
                result.instants.append(std::numeric_limits<qint64>::min());
                break;
            case SortedLine::dated:
                result.instants.append(line.msecs);
                break;
        }
    }
    return result;
}

}  // namespace engine::detail
