// SPDX-License-Identifier: GPL-3.0-or-later
// The debt projection of 20 debts, beside one assembly of the same month: a plan that pays
// them off in a few years, and one whose money never covers the interest, so that all three
// orders run the full 50 years.
#include <benchmark/benchmark.h>

#include <QString>
#include <random>

#include "engine/debt_projection.h"
#include "engine/month_assembler.h"

using namespace Qt::StringLiterals;

namespace {

struct Month {
    MonthData data;
    QList<PaymentRule> rules;
};

// 20 debts of $500.00 to $20,000.00 at 0 to 29.99 %, each with a minimum and a remaining-balance
// rule on the net balance, beside 30 ordinary bills and two paychecks of `paycheckCents`.
Month debtMonth(qint64 paycheckCents) {
    std::mt19937 random(11);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    Month month;
    MonthData& data = month.data;
    data.plan = MonthPlan{.id = 1, .year = 2026, .month = 1, .bufferAmountCents = 30000};
    for (int p = 0; p < 2; ++p) {
        data.paychecks.append({PaycheckDefinition{.id = p + 1,
                                                  .monthPlanId = 1,
                                                  .sequence = p + 1,
                                                  .amountCents = paycheckCents,
                                                  .sortOrder = p},
                               {}});
    }
    for (int b = 0; b < 50; ++b) {
        BillDefinition bill{.id = b + 1,
                            .monthPlanId = 1,
                            .name = u"Bill %1"_s.arg(b),
                            .dueDay = pick(1, 28),
                            .defaultAmountCents = pick(2000, 40000),
                            .sortOrder = b};
        if (b < 20) {
            bill.outstandingBalanceCents = pick(50000, 2000000);
            bill.interestRateBasisPoints = pick(0, 2999);
            const qint64 ruleId = 2 * b + 1;
            month.rules.append(PaymentRule{.id = ruleId,
                                           .monthPlanId = 1,
                                           .billDefinitionId = bill.id,
                                           .mathSource = 2,
                                           .ruleType = 0,
                                           .minimumAmountCents = pick(2500, 10000),
                                           .sortOrder = ruleId});
            month.rules.append(PaymentRule{.id = ruleId + 1,
                                           .monthPlanId = 1,
                                           .billDefinitionId = bill.id,
                                           .mathSource = 2,
                                           .ruleType = 2,
                                           .sortOrder = 100 + ruleId});
        }
        data.bills.append(bill);
    }
    return month;
}

// Argument 0: paid off in a few years; 1: never, 50 years of three orders.
Month monthFor(const benchmark::State& state) {
    return debtMonth(state.range(0) == 0 ? 1'000'000 : 300'000);
}

void BM_DebtProjection(benchmark::State& state) {
    const Month month = monthFor(state);
    for (auto _ : state) {
        engine::DebtPlan plan = engine::projectDebts(month.data, month.rules);
        benchmark::DoNotOptimize(plan);
    }
    const engine::DebtPlan plan = engine::projectDebts(month.data, month.rules);
    state.counters["months"] = static_cast<double>(plan.asPlanned.owedCents.size() - 1);
}
BENCHMARK(BM_DebtProjection)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AssembleDebtMonth(benchmark::State& state) {
    const Month month = monthFor(state);
    for (auto _ : state) {
        engine::ComputedMonth computed = engine::assembleMonth(month.data, month.rules);
        benchmark::DoNotOptimize(computed);
    }
}
BENCHMARK(BM_AssembleDebtMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
