// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <algorithm>
#include <random>

#include "engine/dated_lines.h"
#include "engine/month_assembler.h"
#include "engine/month_snapshot.h"

using namespace Qt::StringLiterals;

namespace {

// Times how long the engine takes to assemble a month and to trace that month's path, at two
// sizes. Both benchmarks build their input in memory with makeMonth before the timed loop starts,
// so generating it isn't measured. The month data and its payment rules travel together because
// the assembly takes both, and the rules refer to bills by id. The path benchmark runs one
// assembly as untimed setup and feeds the sorted lines from it to the timed call.
struct Month {
    MonthData data;
    QList<PaymentRule> rules;
};

// A month of the given scale: 40 paychecks of 25 items, 150 bills and 100 rules at scale 1.
// Rules mix the three types and four sources; some bills pay only minimums, some are outside.
Month makeMonth(int scale) {
    // The fixed seed makes every run measure the same month. All draws share this one sequence, so
    // adding, removing or moving a pick changes every value drawn after it, and timings from
    // before and after no longer describe the same input.
    std::mt19937 random(7);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Takes a day counted from 1, so 1 is April 1 and 30 is April 30; 31 would land on May 1,
    // which is why the callers stay within 1 to 30.
    auto day = [](int d) { return QDateTime(QDate(2025, 4, 1).addDays(d - 1), QTime(0, 0)); };

    Month month;
    MonthData& data = month.data;
    data.plan = MonthPlan{.id = 1,
                          .year = 2025,
                          .month = 4,
                          .openingBalanceCents = 250000,
                          .bufferAmountCents = 30000,
                          .eatingOutBudgetCents = 40000};

    const int paychecks = 40 * scale;
    // Runs on across paychecks instead of restarting, so item ids are unique in the whole month:
    // the second paycheck starts at 26.
    qint64 itemId = 1;
    for (int p = 0; p < paychecks; ++p) {
        PaycheckWithItems paycheck;
        // Dates wrap after 30 paychecks: p = 30 falls on April 1 again, so the list is not in date
        // order.
        paycheck.paycheck = PaycheckDefinition{.id = p + 1,
                                               .monthPlanId = 1,
                                               .sequence = p + 1,
                                               .date = day(1 + p % 30),
                                               .amountCents = pick(50000, 400000),
                                               .sortOrder = p};
        for (int i = 0; i < 25; ++i, ++itemId) {
            paycheck.items.append(PayPeriodItem{.id = itemId,
                                                .paycheckId = p + 1,
                                                .description = u"Item %1-%2"_s.arg(p).arg(i % 20),
                                                .amountCents = pick(0, 20000),
                                                .date = day(pick(1, 30)),
                                                .sortOrder = i});
        }
        data.paychecks.append(paycheck);
    }

    const int bills = 150 * scale;
    for (int b = 0; b < bills; ++b) {
        // Due days go up to 31 although April has 30 days, so a due day past the month's end is
        // part of the input.
        BillDefinition bill{.id = b + 1,
                            .monthPlanId = 1,
                            .name = u"Bill %1"_s.arg(b),
                            .dueDay = pick(1, 31),
                            .defaultAmountCents = pick(1000, 90000),
                            .sortOrder = b};
        if (b % 3 == 0) {
            bill.subtitle = u"note %1"_s.arg(b);
        }
        if (b % 7 == 0) {
            bill.amountOverrideCents = pick(1000, 50000);
        }
        // Every second bill carries a balance, which may be zero; the others leave the field
        // unset.
        if (b % 2 == 0) {
            bill.outstandingBalanceCents = pick(0, 2000000);
        }
        bill.isOutside = b % 11 == 0;
        bill.paymentMode = b % 5 == 0 ? 1 : 0;
        data.bills.append(bill);
    }
    // Bills are appended by sortOrder, and the stable sort keeps that order among bills due on the
    // same day. Afterwards a bill's position no longer follows from its id.
    std::stable_sort(
        data.bills.begin(), data.bills.end(),
        [](const BillDefinition& a, const BillDefinition& b) { return a.dueDay < b.dueDay; });

    for (int k = 0; k < 10 * scale; ++k) {
        // Important payouts take odd ids and notable ones even ids, so the two lists never share
        // one: k = 0 gives 1 and 2.
        data.importantPayouts.append(Payout{.id = 2 * k + 1,
                                            .position = 0,
                                            .description = u"Event %1"_s.arg(k),
                                            .amountCents = pick(1000, 80000),
                                            .date = day(pick(1, 30))});
        data.notablePayouts.append(Payout{.id = 2 * k + 2,
                                          .position = 1,
                                          .description = u"Notable %1"_s.arg(k),
                                          .amountCents = pick(1000, 80000),
                                          .date = day(pick(1, 30))});
        data.miscItems.append(
            MiscItem{.id = k + 1, .amountCents = pick(100, 9000), .isEnabled = k % 4 != 0});
    }

    const int rules = 100 * scale;
    for (int r = 0; r < rules; ++r) {
        // Bill ids run from 1 to `bills`, so each rule points at an existing bill, while one bill
        // may collect several rules or none. The type follows a pattern of nine, 0 2 1 1 0 2 2 1
        // 0, against a source pattern of four, so 36 consecutive rules cover all twelve pairs.
        PaymentRule rule{.id = r + 1,
                         .monthPlanId = 1,
                         .billDefinitionId = pick(1, bills),
                         .mathSource = r % 4,
                         .ruleType = (r * 7 / 3) % 3,
                         .sortOrder = r};
        // Type 0 gets just a minimum, type 1 a multiplier of 0.01 to 0.30 and an addition, and
        // type 2 no amounts at all.
        switch (rule.ruleType) {
            case 0:
                rule.minimumAmountCents = pick(500, 20000);
                break;
            case 1:
                rule.multiplier = pick(1, 30) / 100.0;
                rule.additionCents = pick(0, 5000);
                break;
            default:
                break;
        }
        month.rules.append(rule);
    }
    return month;
}

void BM_AssembleMonth(benchmark::State& state) {
    const Month month = makeMonth(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::ComputedMonth computed = engine::assembleMonth(month.data, month.rules);
        benchmark::DoNotOptimize(computed);
    }
    // Assembles once more after the loop, outside the timing, to report how many balance lines the
    // measured month has.
    state.counters["lines"] =
        static_cast<double>(engine::assembleMonth(month.data, month.rules).balance.lines.size());
}
BENCHMARK(BM_AssembleMonth)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The month's path alone, over the lines the assembly sorted: what it adds to every reload.
void BM_MonthPath(benchmark::State& state) {
    const Month month = makeMonth(static_cast<int>(state.range(0)));
    // The assembly's payments go into a snapshot, the balance computed from it supplies the lines,
    // and these are put in date order. All of it happens before the loop, so that the path
    // computation is timed alone.
    const engine::detail::DatedLines dated = engine::detail::reorderByDate(
        engine::computeBalance(
            engine::detail::buildSnapshot(
                month.data, engine::assembleMonth(month.data, month.rules).solverResult.payments))
            .lines,
        month.data);
    for (auto _ : state) {
        engine::MonthPath path =
            engine::computeMonthPath(month.data.plan, dated.lines, dated.instants);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_MonthPath)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
