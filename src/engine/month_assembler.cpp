// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/month_assembler.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>

#include "engine/dated_lines.h"
#include "engine/month_snapshot.h"

using namespace Qt::StringLiterals;

namespace engine {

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
    // find gives a pointer, so a computed payment of 0 is still in force and does not fall through
    // to the default.
    if (const qint64* computed = payments.find(bill.id)) {
        return *computed;
    }
    return bill.defaultAmountCents;
}

// Rule payments feed the snapshot, the snapshot feeds the balance, and the reordered lines feed
// the day-by-day path, so each step needs the one before it.
ComputedMonth assembleMonth(const MonthData& data, const QList<PaymentRule>& rules) {
    RuleSolverResult solverResult;
    // With no rules the solver result stays default-built and is passed on as it is.
    if (!rules.isEmpty()) {
        QSet<qint64> billsWithRules;
        billsWithRules.reserve(rules.size());
        for (const PaymentRule& rule : rules) {
            // A set, because several rules may name the same bill.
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
    // The path reads the lines and their instants by the same index, and must be computed before
    // the lines are moved out of dated below.
    MonthPath path =
        computeMonthPath(data.plan, dated.lines, dated.instants, offLedgerSpending(data));
    // Only the order of the lines changes; both totals are taken from the calculation made before
    // the reordering.
    BalanceResult balance{std::move(dated.lines), computed.remainingCents,
                          computed.balanceBeforeNotableCents};
    return ComputedMonth{data, std::move(balance), std::move(solverResult), std::move(path)};
}

}  // namespace engine
