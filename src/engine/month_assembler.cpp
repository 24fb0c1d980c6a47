#include "engine/month_assembler.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <limits>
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

_DateKey _keyOf(const QDateTime& dateTime) {
    if (!dateTime.isValid()) {
        return {};
    }
    return {true, dateTime.toMSecsSinceEpoch()};
}

// Local midnight of the given day of the plan's month; a day past the month's end rolls into
// the next month the calendar way (day 31 of April is May 1).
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
    return QDateTime(first.addDays(day - 1), QTime(0, 0));
}

// Label to date, written in a fixed order so that a later write for an equal label wins:
// paychecks with their items, important payouts, notable payouts, then ledger bills.
QHash<QString, _DateKey> _dateTable(const MonthData& data) {
    QHash<QString, _DateKey> table;
    for (const PaycheckWithItems& paycheck : data.paychecks) {
        table.insert(paycheckLabel(paycheck.paycheck.sequence), _keyOf(paycheck.paycheck.date));
        for (const PayPeriodItem& item : paycheck.items) {
            table.insert(item.description, _keyOf(item.date));
        }
    }
    for (const Payout& payout : data.importantPayouts) {
        table.insert(payout.description, _keyOf(payout.date));
    }
    for (const Payout& payout : data.notablePayouts) {
        table.insert(payout.description, _keyOf(payout.date));
    }
    for (const BillDefinition& bill : data.bills) {
        if (!bill.isOutside) {
            const qint64 day = bill.dueDayOverride.value_or(bill.dueDay);
            table.insert(billLabel(bill), _keyOf(_dueDate(data.plan, day)));
        }
    }
    return table;
}

struct _SortedLine {
    const BalanceEntry* entry = nullptr;
    const _DateKey* date = nullptr;  // null when the label has no date
};

bool _comesBefore(const _SortedLine& a, const _SortedLine& b) {
    if (a.date == nullptr || b.date == nullptr) {
        return a.date == nullptr && b.date != nullptr;
    }
    if (a.date->isValid != b.date->isValid) {
        return !a.date->isValid;
    }
    if (a.date->msecs != b.date->msecs) {
        return a.date->msecs < b.date->msecs;
    }
    // Same instant: money in before money out, and the smaller charge first.
    return a.entry->amountCents > b.entry->amountCents;
}

}  // namespace

QString paycheckLabel(qint64 sequence) {
    return u"Paycheck #"_s + QString::number(sequence);
}

QString billLabel(const QString& name, const std::optional<QString>& subtitle) {
    if (!subtitle) {
        return name;
    }
    return name + u" ("_s + *subtitle + u")"_s;
}

QString billLabel(const BillDefinition& bill) {
    return billLabel(bill.name, bill.subtitle);
}

namespace detail {

MonthSnapshot buildSnapshot(const MonthData& data, const OrderedMap<qint64, qint64>& payments) {
    MonthSnapshot snapshot;
    snapshot.openingBalanceCents = data.plan.openingBalanceCents;

    snapshot.paychecks.reserve(data.paychecks.size());
    for (const PaycheckWithItems& paycheck : data.paychecks) {
        PaycheckSnapshot flat{
            paycheckLabel(paycheck.paycheck.sequence), paycheck.paycheck.amountCents, {}};
        flat.items.reserve(paycheck.items.size());
        for (const PayPeriodItem& item : paycheck.items) {
            flat.items.append(ItemSnapshot{item.description, item.amountCents});
        }
        snapshot.paychecks.append(std::move(flat));
    }
    for (const Payout& payout : data.importantPayouts) {
        snapshot.importantEvents.append(ItemSnapshot{payout.description, payout.amountCents});
    }
    for (const BillDefinition& bill : data.bills) {
        if (bill.isOutside) {
            continue;
        }
        qint64 amount = bill.defaultAmountCents;
        if (bill.amountOverrideCents) {
            amount = *bill.amountOverrideCents;
        } else if (const qint64* computed = payments.find(bill.id)) {
            amount = *computed;
        }
        snapshot.bills.append(BillSnapshot{billLabel(bill), amount});
    }
    for (const Payout& payout : data.notablePayouts) {
        snapshot.notableEvents.append(ItemSnapshot{payout.description, payout.amountCents});
    }
    return snapshot;
}

QList<BalanceEntry> reorderByDate(const QList<BalanceEntry>& lines, const MonthData& data) {
    if (lines.isEmpty()) {
        return lines;
    }
    const QHash<QString, _DateKey> table = _dateTable(data);

    std::vector<_SortedLine> sorted;
    sorted.reserve(static_cast<std::size_t>(lines.size() - 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto found = table.constFind(lines[i].label);
        sorted.push_back({&lines[i], found == table.constEnd() ? nullptr : &found.value()});
    }
    std::stable_sort(sorted.begin(), sorted.end(), _comesBefore);

    QList<BalanceEntry> result;
    result.reserve(lines.size());
    result.append(lines.first());
    qint64 balance = lines.first().balanceCents;
    for (const _SortedLine& line : sorted) {
        balance = satAdd(balance, line.entry->amountCents);
        result.append(BalanceEntry{line.entry->label, line.entry->amountCents, balance});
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
    BalanceResult balance{detail::reorderByDate(computed.lines, data), computed.remainingCents,
                          computed.balanceBeforeNotableCents};
    return ComputedMonth{data, std::move(balance), std::move(solverResult)};
}

}  // namespace engine
