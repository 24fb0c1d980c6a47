// SPDX-License-Identifier: GPL-3.0-or-later
// Plans that never end, or end only after 50 years: whatever ends the work early, the figures
// are those of every month worked out one after another for the full 50 years.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>

#include "engine/debt_projection.h"
#include "engine/monthly_interest.h"
#include "engine_test_util.h"

using namespace Qt::StringLiterals;

namespace engine {
namespace {

constexpr qint64 fromIncome = 0;

struct Owing {
    qint64 balance;
    std::optional<qint64> rate;
    qint64 fixedPayment = 0;  // its ledger amount, for a bill without rules
};

// How an order shares the month's money: to the debts in `order`, each taking at most its cap
// and what it owes, the rest going on to the next.
struct Pour {
    QList<qsizetype> order;
    QList<qint64> caps;
};

// What 50 years give, worked month after month: interest on what is owed, then the money poured.
struct Months {
    QList<qint64> owed;
    QList<qint64> interest;
    QList<std::optional<int>> paidOff;
    std::optional<qint64> growth;
};

Months worked(const QList<Owing>& debts, qint64 monthly, const Pour& pour) {
    Months months{.owed = {},
                  .interest = QList<qint64>(debts.size(), 0),
                  .paidOff = QList<std::optional<int>>(debts.size()),
                  .growth = std::nullopt};
    QList<qint64> owed;
    for (const Owing& debt : debts) {
        owed.append(debt.balance);
    }
    const auto total = [&owed] { return std::accumulate(owed.begin(), owed.end(), qint64{0}); };
    months.owed.append(total());
    for (int month = 0; month < projectionMonths && months.owed.last() > 0; ++month) {
        for (qsizetype i = 0; i < debts.size(); ++i) {
            const qint64 interest = monthlyInterestCents(owed[i], debts[i].rate.value_or(0));
            months.interest[i] += interest;
            owed[i] += interest;
        }
        qint64 money = monthly;
        for (qsizetype k = 0; k < pour.order.size(); ++k) {
            const qsizetype i = pour.order[k];
            const qint64 paid = std::min({pour.caps[k], owed[i], money});
            money -= paid;
            owed[i] -= paid;
            if (paid > 0 && owed[i] == 0) {
                months.paidOff[i] = month;
            }
        }
        const qint64 before = months.owed.last();
        months.owed.append(total());
        if (!months.growth && months.owed.last() >= before) {
            months.growth = months.owed.last() - before;
        }
    }
    return months;
}

constexpr qint64 uncapped = std::numeric_limits<qint64>::max();

struct EndCase {
    const char* name;
    QList<Owing> debts;
    qint64 incomeCents;
    bool remainingBalanceRules;  // each debt a remaining-balance rule on the income, in order
    qint64 monthly;              // what every order pays in a month
    Pour pours[3];               // as planned, snowball, avalanche
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class PlanEnd : public testing::TestWithParam<EndCase> {};

TEST_P(PlanEnd, GivesTheFiguresOfFiftyYearsWorkedMonthByMonth) {
    const EndCase& c = GetParam();
    MonthData data;
    data.plan = MonthPlan{.id = 1, .year = 2026, .month = 1};
    data.paychecks.append(
        {PaycheckDefinition{.id = 1, .monthPlanId = 1, .sequence = 1, .amountCents = c.incomeCents},
         {}});
    QList<PaymentRule> rules;
    for (qsizetype i = 0; i < c.debts.size(); ++i) {
        const qint64 id = i + 1;
        data.bills.append(BillDefinition{.id = id,
                                         .name = u"Debt %1"_s.arg(id),
                                         .defaultAmountCents = c.debts[i].fixedPayment,
                                         .outstandingBalanceCents = c.debts[i].balance,
                                         .sortOrder = id,
                                         .interestRateBasisPoints = c.debts[i].rate});
        if (c.remainingBalanceRules) {
            rules.append(PaymentRule{.id = id,
                                     .monthPlanId = 1,
                                     .billDefinitionId = id,
                                     .mathSource = fromIncome,
                                     .ruleType = ruleTypeCode(RuleType::remainingBalance),
                                     .sortOrder = id});
        }
    }
    const DebtPlan plan = projectDebts(data, rules);
    ASSERT_EQ(plan.debts.size(), c.debts.size());
    for (const DebtOrder order :
         {DebtOrder::asPlanned, DebtOrder::snowball, DebtOrder::avalanche}) {
        SCOPED_TRACE(static_cast<int>(order));
        const Months months = worked(c.debts, c.monthly, c.pours[static_cast<int>(order)]);
        const OrderOutcome& outcome = plan.outcome(order);
        EXPECT_EQ(outcome.owedCents.size(), projectionMonths + 1);
        EXPECT_EQ(outcome.owedCents, months.owed);
        EXPECT_EQ(outcome.growthCents, months.growth);
        EXPECT_EQ(outcome.debtFreeMonth, std::nullopt);
        qint64 interest = 0;
        for (qsizetype i = 0; i < c.debts.size(); ++i) {
            EXPECT_EQ(outcome.debts[i].interestCents, months.interest[i]) << "debt " << i;
            EXPECT_EQ(outcome.debts[i].paidOffMonth, months.paidOff[i]) << "debt " << i;
            interest += months.interest[i];
        }
        EXPECT_EQ(outcome.totalInterestCents, interest);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanEnd,
    testing::Values(
        // 24 % on $1,000.00 is $20.00 a month; $10.00 leaves it $10.00 larger, then more.
        EndCase{"PaymentBelowInterest",
                {{100000, 2400, 1000}},
                0,
                false,
                1000,
                {{{0}, {uncapped}}, {{0}, {uncapped}}, {{0}, {uncapped}}}},
        // 12 % on $1,000.00 is $10.00 a month, and $10.00 is paid: it stays at $1,000.00.
        EndCase{"PaymentMeetsInterest",
                {{100000, 1200, 1000}},
                0,
                false,
                1000,
                {{{0}, {uncapped}}, {{0}, {uncapped}}, {{0}, {uncapped}}}},
        // No rate and nothing paid: nothing ever moves.
        EndCase{"NothingPaid",
                {{50000, std::nullopt, 0}},
                0,
                false,
                0,
                {{{0}, {uncapped}}, {{0}, {uncapped}}, {{0}, {uncapped}}}},
        // A cent a month off $1,000,000.00 at no rate: 50 years pass first.
        EndCase{"FiftyYearsReached",
                {{100000000, 0, 1}},
                0,
                false,
                1,
                {{{0}, {uncapped}}, {{0}, {uncapped}}, {{0}, {uncapped}}}},
        // $10.01 of income shared by two remaining-balance rules: the first takes its even
        // share, 501 cents, the second the rest. Snowball and avalanche give it all to the first
        // debt, the smaller and the dearer: 30 % on $500.00 ($12.50 a month) beside 24 % on
        // $2,000.00 ($40.00).
        EndCase{"RulesThatNeverCoverTheInterest",
                {{50000, 3000}, {200000, 2400}},
                1001,
                true,
                1001,
                {{{0, 1}, {501, uncapped}},
                 {{0, 1}, {uncapped, uncapped}},
                 {{0, 1}, {uncapped, uncapped}}}},
        // A debt at no rate beside one that outgrows the money: as planned and by snowball the
        // first is paid off while the total grows, then the second takes everything; by
        // avalanche the dearer takes everything and the first is never paid.
        EndCase{"OneDebtPaidWhileAnotherGrows",
                {{25000, std::nullopt}, {200000, 2400}},
                1001,
                true,
                1001,
                {{{0, 1}, {501, uncapped}},
                 {{0, 1}, {uncapped, uncapped}},
                 {{1, 0}, {uncapped, uncapped}}}}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
