// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/dated_lines.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/local_date_keys.h"
#include "engine/saturating.h"

namespace engine::detail {

namespace {

// Row to date, for every row that makes a ledger line, in the order the calculator lists the
// lines after the opening one: each paycheck followed by its items, the important events, the
// bills not outside, the notable events.
std::vector<std::pair<LineKey, DateKey>> datesInLineOrder(const MonthData& data) {
    using Kind = LineKey::Kind;
    qsizetype rows = data.paychecks.size() + data.importantPayouts.size() +
                     data.notablePayouts.size() + data.bills.size();
    for (const PaycheckWithItems& paycheck : data.paychecks) {
        rows += paycheck.items.size();
    }
    std::vector<std::pair<LineKey, DateKey>> dates;
    dates.reserve(static_cast<std::size_t>(rows));
    LocalDateKeys keys;
    for (const PaycheckWithItems& paycheck : data.paychecks) {
        dates.emplace_back(LineKey{Kind::paycheck, paycheck.paycheck.id},
                           keys.of(paycheck.paycheck.date));
        for (const PayPeriodItem& item : paycheck.items) {
            dates.emplace_back(LineKey{Kind::item, item.id}, keys.of(item.date));
        }
    }
    for (const Payout& payout : data.importantPayouts) {
        dates.emplace_back(LineKey{Kind::payout, payout.id}, keys.of(payout.date));
    }
    for (const BillDefinition& bill : data.bills) {
        if (!bill.isOutside) {
            const qint64 day = bill.dueDayOverride.value_or(bill.dueDay);
            dates.emplace_back(LineKey{Kind::bill, bill.id}, keys.dueDate(data.plan, day));
        }
    }
    for (const Payout& payout : data.notablePayouts) {
        dates.emplace_back(LineKey{Kind::payout, payout.id}, keys.of(payout.date));
    }
    return dates;
}

// The date of each line's row. The calculator's lines come in the order of the rows, so each is
// found at its own place, without a table of every row; a list in any other order is looked up
// by key.
class LineDates {
public:
    explicit LineDates(const MonthData& data) : _dates(datesInLineOrder(data)) {}

    // The date of the row of `key`, the line at `place` among those after the opening one.
    std::optional<DateKey> of(const LineKey& key, std::size_t place) {
        if (place < _dates.size() && _dates[place].first == key) {
            return _dates[place].second;
        }
        // Built on the first line out of place; a month in row order never needs it.
        if (_byKey.isEmpty()) {
            _byKey.reserve(static_cast<qsizetype>(_dates.size()));
            for (const auto& [row, date] : _dates) {
                _byKey.insert(row, date);
            }
        }
        const auto found = _byKey.constFind(key);
        return found == _byKey.cend() ? std::nullopt : std::optional(*found);
    }

private:
    std::vector<std::pair<LineKey, DateKey>> _dates;
    QHash<LineKey, DateKey> _byKey;
};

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
    LineDates dates(data);

    std::vector<SortedLine> sorted;
    sorted.reserve(static_cast<std::size_t>(lines.size() - 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        SortedLine line{SortedLine::undated, 0, lines[i].amountCents, &lines[i]};
        if (const auto found = dates.of(lines[i].key, static_cast<std::size_t>(i - 1))) {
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
