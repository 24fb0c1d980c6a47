#include "engine/month_assembler.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringBuilder>
#include <QTime>
#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/saturating.h"

using namespace Qt::StringLiterals;

namespace engine {

namespace {

// Where a line sorts: undated lines first, then by instant. A date that cannot be formed (a
// plan with month 13, say) still counts as dated and sorts before every valid date.
struct _DateKey {
    bool isValid = false;
    qint64 msecs = 0;
};

// The start of the given day of the plan's month (local midnight, or the first moment of the
// day where the clocks jump at midnight); a day past the month's end rolls into the next month
// the calendar way (day 31 of April is May 1).
QDateTime _dueDate(const MonthPlan& plan, qint64 day) {
    constexpr qint64 intMin = std::numeric_limits<int>::min();
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    if (plan.year < intMin || plan.year > intMax || plan.month < 1 || plan.month > 12) {
        return {};
    }
    // A day more than a million years away cannot be meant and is kept clear of the limits
    // of the calendar arithmetic; it counts as a date that cannot be formed.
    constexpr qint64 farthestDay = 366LL * 1000000;
    if (day < -farthestDay || day > farthestDay) {
        return {};
    }
    const QDate first(static_cast<int>(plan.year), static_cast<int>(plan.month), 1);
    return first.addDays(day - 1).startOfDay();
}

// Turns date-times into sort keys. Dates read from the file carry their zone and offset, so
// their instant (the stored seconds) is read off directly. Asking Qt for the instant of a local
// date-time (the due dates formed here) consults the system's zone rules every time (a file
// check per call), far too slow for thousands of lines that share a few dozen dates; so each
// distinct local reading is converted once. Qt resolves a local reading to an instant from the
// wall-clock time and the daylight-saving flag alone, so those three values identify it.
class _DateKeys {
public:
    _DateKey of(const QDateTime& dateTime) {
        if (!dateTime.isValid()) {
            return {};
        }
        if (dateTime.timeSpec() != Qt::LocalTime) {
            return {true, dateTime.toMSecsSinceEpoch()};
        }
        const _LocalReading reading{dateTime.date().toJulianDay(),
                                    dateTime.time().msecsSinceStartOfDay(),
                                    dateTime.isDaylightTime()};
        const auto [it, inserted] = _instants.try_emplace(reading, 0);
        if (inserted) {
            it->second = dateTime.toMSecsSinceEpoch();
        }
        return {true, it->second};
    }

    // The start of the given day of the plan's month, each distinct day formed once.
    _DateKey dueDate(const MonthPlan& plan, qint64 day) {
        const auto [it, inserted] = _dueDates.try_emplace(day);
        if (inserted) {
            it->second = of(_dueDate(plan, day));
        }
        return it->second;
    }

private:
    struct _LocalReading {
        qint64 julianDay;
        int msecsOfDay;
        bool isDaylightTime;
        bool operator==(const _LocalReading&) const = default;
    };
    struct _ReadingHash {
        std::size_t operator()(const _LocalReading& r) const {
            return qHashMulti(0, r.julianDay, r.msecsOfDay, r.isDaylightTime);
        }
    };
    std::unordered_map<_LocalReading, qint64, _ReadingHash> _instants;
    std::unordered_map<qint64, _DateKey> _dueDates;
};

// Row to date, for every row that makes a ledger line.
QHash<LineKey, _DateKey> _dateTable(const MonthData& data) {
    using Kind = LineKey::Kind;
    qsizetype rows = data.paychecks.size() + data.importantPayouts.size() +
                     data.notablePayouts.size() + data.bills.size();
    for (const PaycheckWithItems& paycheck : data.paychecks) {
        rows += paycheck.items.size();
    }
    QHash<LineKey, _DateKey> table;
    table.reserve(rows);
    _DateKeys keys;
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
struct _SortedLine {
    enum Rank { undated, unformedDate, dated };
    Rank rank = undated;
    qint64 msecs = 0;
    qint64 amountCents = 0;
    const BalanceEntry* entry = nullptr;
};

bool _comesBefore(const _SortedLine& a, const _SortedLine& b) {
    if (a.rank != b.rank) {
        return a.rank < b.rank;
    }
    if (a.rank == _SortedLine::undated) {
        return false;  // undated lines are equal among themselves
    }
    if (a.msecs != b.msecs) {
        return a.msecs < b.msecs;
    }
    // Same instant: money in before money out, and the smaller charge first.
    return a.amountCents > b.amountCents;
}

}  // namespace

QString paycheckLabel(qint64 sequence) {
    return u"Paycheck #"_s + QString::number(sequence);
}

QString billLabel(const QString& name, const std::optional<QString>& subtitle) {
    if (!subtitle) {
        return name;
    }
    return QString(name % u" (" % *subtitle % u')');
}

QString billLabel(const BillDefinition& bill) {
    return billLabel(bill.name, bill.subtitle);
}

qint64 billAmountInForce(const BillDefinition& bill, const OrderedMap<qint64, qint64>& payments) {
    if (bill.amountOverrideCents) {
        return *bill.amountOverrideCents;
    }
    if (const qint64* computed = payments.find(bill.id)) {
        return *computed;
    }
    return bill.defaultAmountCents;
}

namespace detail {

MonthSnapshot buildSnapshot(const MonthData& data, const OrderedMap<qint64, qint64>& payments) {
    MonthSnapshot snapshot;
    snapshot.openingBalanceCents = data.plan.openingBalanceCents;

    using Kind = LineKey::Kind;
    const auto payoutLine = [](const Payout& payout) {
        return ItemSnapshot{payout.description, payout.amountCents, {Kind::payout, payout.id}};
    };

    snapshot.paychecks.reserve(data.paychecks.size());
    for (const PaycheckWithItems& paycheck : data.paychecks) {
        PaycheckSnapshot flat{paycheckLabel(paycheck.paycheck.sequence),
                              paycheck.paycheck.amountCents,
                              {},
                              {Kind::paycheck, paycheck.paycheck.id}};
        flat.items.reserve(paycheck.items.size());
        for (const PayPeriodItem& item : paycheck.items) {
            flat.items.append(
                ItemSnapshot{item.description, item.amountCents, {Kind::item, item.id}});
        }
        snapshot.paychecks.append(std::move(flat));
    }
    for (const Payout& payout : data.importantPayouts) {
        snapshot.importantEvents.append(payoutLine(payout));
    }
    for (const BillDefinition& bill : data.bills) {
        if (bill.isOutside) {
            continue;
        }
        snapshot.bills.append(BillSnapshot{
            billLabel(bill), billAmountInForce(bill, payments), {Kind::bill, bill.id}});
    }
    for (const Payout& payout : data.notablePayouts) {
        snapshot.notableEvents.append(payoutLine(payout));
    }
    return snapshot;
}

DatedLines reorderByDate(const QList<BalanceEntry>& lines, const MonthData& data) {
    if (lines.isEmpty()) {
        return {};
    }
    const QHash<LineKey, _DateKey> table = _dateTable(data);

    std::vector<_SortedLine> sorted;
    sorted.reserve(static_cast<std::size_t>(lines.size() - 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        _SortedLine line{_SortedLine::undated, 0, lines[i].amountCents, &lines[i]};
        const auto found = table.constFind(lines[i].key);
        if (found != table.constEnd()) {
            line.rank = found->isValid ? _SortedLine::dated : _SortedLine::unformedDate;
            line.msecs = found->msecs;
        }
        sorted.push_back(line);
    }
    std::stable_sort(sorted.begin(), sorted.end(), _comesBefore);

    DatedLines result;
    result.lines.reserve(lines.size());
    result.instants.reserve(lines.size());
    result.lines.append(lines.first());
    result.instants.append(std::nullopt);
    qint64 balance = lines.first().balanceCents;
    for (const _SortedLine& line : sorted) {
        balance = satAdd(balance, line.entry->amountCents);
        result.lines.append(
            BalanceEntry{line.entry->label, line.entry->amountCents, balance, line.entry->key});
        switch (line.rank) {
            case _SortedLine::undated:
                result.instants.append(std::nullopt);
                break;
            case _SortedLine::unformedDate:
                result.instants.append(std::numeric_limits<qint64>::min());
                break;
            case _SortedLine::dated:
                result.instants.append(line.msecs);
                break;
        }
    }
    return result;
}

}  // namespace detail

ComputedMonth assembleMonth(const MonthData& data, const QList<PaymentRule>& rules) {
    RuleSolverResult solverResult;
    if (!rules.isEmpty()) {
        QSet<qint64> billsWithRules;
        billsWithRules.reserve(rules.size());
        for (const PaymentRule& rule : rules) {
            billsWithRules.insert(rule.billDefinitionId);
        }
        const MathSourceValues sources =
            computeMathSources(data.plan.bufferAmountCents, data, billsWithRules);

        QHash<qint64, qint64> paymentModes;
        QHash<qint64, std::optional<qint64>> outstandingBalances;
        paymentModes.reserve(data.bills.size());
        outstandingBalances.reserve(data.bills.size());
        for (const BillDefinition& bill : data.bills) {
            paymentModes.insert(bill.id, bill.paymentMode);
            outstandingBalances.insert(bill.id, bill.outstandingBalanceCents);
        }
        solverResult = solveRules(paymentModes, outstandingBalances, rules, sources);
    }

    const BalanceResult computed =
        computeBalance(detail::buildSnapshot(data, solverResult.payments));
    detail::DatedLines dated = detail::reorderByDate(computed.lines, data);
    MonthPath path =
        computeMonthPath(data.plan, dated.lines, dated.instants, offLedgerSpending(data));
    BalanceResult balance{std::move(dated.lines), computed.remainingCents,
                          computed.balanceBeforeNotableCents};
    return ComputedMonth{data, std::move(balance), std::move(solverResult), std::move(path)};
}

}  // namespace engine
