// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rule_solver.h"

#include <algorithm>
#include <array>

#include "engine/decimal_multiplier.h"
#include "engine/month_totals.h"
#include "engine/saturating.h"

namespace engine {

namespace {

constexpr qint64 _remainingBalanceCode = ruleTypeCode(RuleType::remainingBalance);
constexpr qint64 _minModeCode = 1;

// What a math rule asks for: the addition plus the product of multiplier and pool, taken in
// exact decimal terms and rounded half away from zero, as typed amounts are (0.7 % of $5.00 is
// 4 cents). A stored multiplier of NaN or infinity must not break the sum.
qint64 _mathRequest(const PaymentRule& rule, qint64 available) {
    const qint64 product = multiplyCents(rule.multiplier.value_or(0.0), available);
    const qint64 requested = satAdd(rule.additionCents.value_or(0), product);
    return std::max<qint64>(requested, 0);
}

// Sizes of the sharing groups of remaining-balance rules. A group is made of the rules not yet
// processed whose stored type code is exactly that of remainingBalance, whose stored source
// code is the same and whose bill is not in mode 1. Rescanning the list for every rule would be
// quadratic; counting once and discounting each rule as its id is processed gives the same sizes.
class SharingGroups {
public:
    SharingGroups(const QList<PaymentRule>& rules, const QHash<qint64, qint64>& paymentModes) {
        for (const PaymentRule& rule : rules) {
            if (rule.ruleType == _remainingBalanceCode &&
                paymentModes.value(rule.billDefinitionId, 0) != _minModeCode) {
                ++_sizes[rule.mathSource];
                _sourcesById[rule.id].append(rule.mathSource);
            }
        }
    }

    qint64 size(qint64 storedSourceCode) const { return _sizes.value(storedSourceCode, 0); }

    bool isProcessed(qint64 ruleId) const { return _processed.contains(ruleId); }

    // Every rule carrying this id leaves its group, the rule at hand and any other with the id.
    void markProcessed(qint64 ruleId) {
        if (_processed.contains(ruleId)) {
            return;
        }
        _processed.insert(ruleId);
        const auto it = _sourcesById.constFind(ruleId);
        if (it == _sourcesById.constEnd()) {
            return;
        }
        for (qint64 source : *it) {
            --_sizes[source];
        }
    }

private:
    QHash<qint64, qint64> _sizes;
    QHash<qint64, QList<qint64>> _sourcesById;
    QSet<qint64> _processed;
};

}  // namespace

MathSource mathSourceFromCode(qint64 code) {
    return static_cast<MathSource>(std::clamp<qint64>(code, 0, 3));
}

RuleType ruleTypeFromCode(qint64 code) {
    return static_cast<RuleType>(std::clamp<qint64>(code, 0, 2));
}

qint64 MathSourceValues::operator[](MathSource source) const {
    switch (source) {
        case MathSource::totalIncome:
            return totalIncome;
        case MathSource::ledgerRemaining:
            return ledgerRemaining;
        case MathSource::netBalance:
            return netBalance;
        case MathSource::netMinusBuffer:
            return netMinusBuffer;
    }
    return 0;
}

MathSourceValues computeMathSources(qint64 bufferCents, const MonthData& data,
                                    const QSet<qint64>& billsWithRules) {
    MathSourceValues values;
    for (const PaycheckWithItems& paycheck : data.paychecks) {
        values.totalIncome = satAdd(values.totalIncome, paycheck.paycheck.amountCents);
    }

    qint64 ledger = satAdd(data.plan.openingBalanceCents, values.totalIncome);
    for (const PaycheckWithItems& paycheck : data.paychecks) {
        for (const PayPeriodItem& item : paycheck.items) {
            ledger = satSub(ledger, item.amountCents);
        }
    }
    for (const Payout& payout : data.importantPayouts) {
        ledger = satSub(ledger, payout.amountCents);
    }
    for (const BillDefinition& bill : data.bills) {
        if (!bill.isOutside && !billsWithRules.contains(bill.id)) {
            ledger = satSub(ledger, bill.amountOverrideCents.value_or(bill.defaultAmountCents));
        }
    }
    for (const Payout& payout : data.notablePayouts) {
        ledger = satSub(ledger, payout.amountCents);
    }
    values.ledgerRemaining = ledger;

    values.netBalance = netOfSpending(ledger, data);
    values.netMinusBuffer = satSub(values.netBalance, bufferCents);
    return values;
}

RuleSolverResult solveRules(const QHash<qint64, qint64>& paymentModes,
                            const QHash<qint64, std::optional<qint64>>& outstandingBalances,
                            const QList<PaymentRule>& rules, const MathSourceValues& sources) {
    std::array<qint64, 4> pools = {sources.totalIncome, sources.ledgerRemaining, sources.netBalance,
                                   sources.netMinusBuffer};
    RuleSolverResult result;

    for (const PaymentRule& rule : rules) {
        result.configuredTypes[rule.billDefinitionId].insert(ruleTypeFromCode(rule.ruleType));
    }

    SharingGroups groups(rules, paymentModes);
    for (const PaymentRule& rule : rules) {
        const qint64 bill = rule.billDefinitionId;
        const RuleType type = ruleTypeFromCode(rule.ruleType);
        qint64& pool = pools[static_cast<std::size_t>(mathSourceFromCode(rule.mathSource))];

        if (paymentModes.value(bill, 0) == _minModeCode && type != RuleType::minimum) {
            groups.markProcessed(rule.id);
            continue;
        }

        const qint64 available = pool;
        qint64 requested = 0;
        switch (type) {
            case RuleType::minimum:
                requested = rule.minimumAmountCents.value_or(0);
                result.minimumTotals[bill] = satAdd(result.minimumTotals[bill], requested);
                break;
            case RuleType::math:
                requested = _mathRequest(rule, available);
                break;
            case RuleType::remainingBalance: {
                const qint64 owed = outstandingBalances.value(bill).value_or(0);
                const qint64 rest = std::max<qint64>(satSub(owed, result.payments.value(bill)), 0);
                const qint64 groupSize = groups.size(rule.mathSource);
                if (groupSize >= 2 && available >= 1) {
                    qint64 share = available / groupSize;
                    // Every earlier rule is processed, so a rule of the group is its first.
                    const bool firstOfGroup =
                        rule.ruleType == _remainingBalanceCode && !groups.isProcessed(rule.id);
                    if (firstOfGroup) {
                        share += available % groupSize;
                    }
                    requested = std::min(rest, share);
                } else {
                    requested = rest;
                }
                break;
            }
        }

        qint64 applied = requested <= available ? requested : (available >= 1 ? available : 0);
        // What a capped rule does not take stays in its source for the rules after it.
        bool capped = false;
        if (const std::optional<qint64> owed = outstandingBalances.value(bill)) {
            const qint64 rest = std::max<qint64>(satSub(*owed, result.payments.value(bill)), 0);
            capped = applied > rest;
            applied = std::min(applied, rest);
        }
        pool = satSub(pool, applied);
        qint64& total = result.payments[bill];
        total = satAdd(total, applied);
        result.appliedTypes[bill].insert(type);

        RuleStep step{type,  available,    requested,    applied,
                      total, std::nullopt, std::nullopt, capped};
        if (type == RuleType::math) {
            step.multiplier = rule.multiplier;
            step.additionCents = rule.additionCents;
        }
        result.steps[bill].append(step);
        groups.markProcessed(rule.id);
    }
    return result;
}

}  // namespace engine
