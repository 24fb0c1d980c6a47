// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/debt_projection.h"

#include <gtest/gtest.h>

#include "engine/debt_orders.h"
#include "engine/monthly_interest.h"
#include "engine/saturating.h"
#include "engine_test_util.h"

using namespace Qt::StringLiterals;

namespace engine {
namespace {

constexpr qint64 minimumRule = 0;
constexpr qint64 remainingRule = 2;
constexpr qint64 fromIncome = 0;

// A bill owing `balance` at `rate` basis points; without rules it pays `fixed` every month.
BillDefinition debtBill(qint64 id, qint64 balance, std::optional<qint64> rate, qint64 fixed = 0) {
    return BillDefinition{.id = id,
                          .name = u"Debt %1"_s.arg(id),
                          .defaultAmountCents = fixed,
                          .outstandingBalanceCents = balance,
                          .sortOrder = id,
                          .interestRateBasisPoints = rate};
}

MonthData monthWith(QList<BillDefinition> bills, qint64 incomeCents = 0) {
    MonthData data;
    data.plan = MonthPlan{.id = 1, .year = 2026, .month = 1};
    if (incomeCents != 0) {
        data.paychecks.append(
            {PaycheckDefinition{
                 .id = 1, .monthPlanId = 1, .sequence = 1, .amountCents = incomeCents},
             {}});
    }
    data.bills = std::move(bills);
    return data;
}

PaymentRule rule(qint64 id, qint64 bill, qint64 type, std::optional<qint64> amount = {}) {
    return PaymentRule{.id = id,
                       .monthPlanId = 1,
                       .billDefinitionId = bill,
                       .mathSource = fromIncome,
                       .ruleType = type,
                       .minimumAmountCents = amount,
                       .sortOrder = id};
}

TEST(MonthlyInterest, HalfACentAwayFromZeroAndHeldAtTheEnds) {
    const struct {
        qint64 balance, rate, interest;
    } cases[] = {
        {100000, 1200, 1000},  // 1 % of $1,000.00
        {12150, 1200, 122},    // 121.5 cents rounds up
        {12149, 1200, 121},    // 121.49
        {-12150, 1200, -122},  // away from zero below it too
        {100000, 1999, 1666},  // 1665.83
        {60000, 1, 1},         // exactly half a cent
        {59999, 1, 0},         // just under it
        {100000, 0, 0},
        // Twice the largest balance, at a rate only a file could hold (24 % a month).
        {maxCents, 240000, maxCents},
        {minCents, 240000, minCents},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " at " + std::to_string(c.rate));
        EXPECT_EQ(monthlyInterestCents(c.balance, c.rate), c.interest);
    }
}

struct OneDebtCase {
    const char* name;
    qint64 balance;
    std::optional<qint64> rate;
    qint64 payment;
    std::optional<int> paidOffMonth;
    std::optional<qint64> interest;  // none: it compounds for 50 years (tested below)
    QList<qint64> owed;              // the first months of the total owed, from now
    std::optional<qint64> growth;
    qint64 firstPayment;
};

void PrintTo(const OneDebtCase& c, std::ostream* out) {
    *out << c.name;
}

class OneDebt : public testing::TestWithParam<OneDebtCase> {};

TEST_P(OneDebt, PaysOffWhenAndAtTheCostWorkedByHand) {
    const OneDebtCase& c = GetParam();
    const DebtPlan plan = projectDebts(monthWith({debtBill(1, c.balance, c.rate, c.payment)}), {});
    ASSERT_EQ(plan.debts.size(), 1);
    EXPECT_EQ(plan.debts[0].paymentCents, c.firstPayment);
    EXPECT_EQ(plan.monthlyTotalCents, c.firstPayment);
    // With one debt every order pays it the same way.
    for (const DebtOrder order :
         {DebtOrder::asPlanned, DebtOrder::snowball, DebtOrder::avalanche}) {
        SCOPED_TRACE(static_cast<int>(order));
        const OrderOutcome& outcome = plan.outcome(order);
        EXPECT_EQ(outcome.order, order);
        EXPECT_EQ(outcome.debts[0].paidOffMonth, c.paidOffMonth);
        EXPECT_EQ(outcome.debtFreeMonth, c.paidOffMonth);
        if (c.interest) {
            EXPECT_EQ(outcome.debts[0].interestCents, *c.interest);
            EXPECT_EQ(outcome.totalInterestCents, *c.interest);
        }
        EXPECT_EQ(outcome.owedCents.mid(0, c.owed.size()), c.owed);
        EXPECT_EQ(outcome.growthCents, c.growth);
        EXPECT_EQ(outcome.owedCents.size(),
                  c.paidOffMonth ? *c.paidOffMonth + 2 : projectionMonths + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneDebt,
    testing::Values(
        // No rate: ceiling(1000.00 / 300.00) = 4 months, the last one 100.00.
        OneDebtCase{"NoRate",
                    100000,
                    std::nullopt,
                    30000,
                    3,
                    0,
                    {100000, 70000, 40000, 10000, 0},
                    std::nullopt,
                    30000},
        // 18 % a year is 1.5 % a month, on $1,500.00 paying $500.00:
        //   month 0: 1500.00 + 22.50 (2250) = 1522.50 - 500 = 1022.50
        //   month 1: 1022.50 + 15.3375 -> 15.34 = 1037.84 - 500 = 537.84
        //   month 2: 537.84 + 8.0676 -> 8.07 = 545.91 - 500 = 45.91
        //   month 3: 45.91 + 0.68865 -> 0.69 = 46.60, paid in full (the payment capped).
        //   Interest: 22.50 + 15.34 + 8.07 + 0.69 = 46.60.
        OneDebtCase{"WithRateByHand",
                    150000,
                    1800,
                    50000,
                    3,
                    4660,
                    {150000, 102250, 53784, 4591, 0},
                    std::nullopt,
                    50000},
        // The payment is more than is owed: it pays what is owed, this month.
        OneDebtCase{
            "PaymentLargerThanBalance", 5000, 1200, 30000, 0, 50, {5000, 0}, std::nullopt, 5050},
        // 24 % on $1,000.00 is $20.00 a month; $10.00 leaves it $10.00 larger each month.
        OneDebtCase{"PaymentBelowInterest",
                    100000,
                    2400,
                    1000,
                    std::nullopt,
                    std::nullopt,
                    {100000, 101000, 102020},
                    1000,
                    1000},
        // A cent a month off $1,000,000.00 at no rate: 50 years pass first.
        OneDebtCase{"FiftyYearsReached",
                    100000000,
                    0,
                    1,
                    std::nullopt,
                    0,
                    {100000000, 99999999},
                    std::nullopt,
                    1}),
    [](const testing::TestParamInfo<OneDebtCase>& info) { return std::string(info.param.name); });

TEST(DebtProjection, InterestThatOutgrowsThePaymentIsCountedAndSaysHowFastItGrows) {
    const DebtPlan plan = projectDebts(monthWith({debtBill(1, 100000, 2400, 1000)}), {});
    const OrderOutcome& outcome = plan.asPlanned;
    EXPECT_FALSE(outcome.debtFreeMonth.has_value());
    // Owed after 50 years less owed now, plus the 600 payments of $10.00: the interest added.
    EXPECT_EQ(outcome.totalInterestCents,
              outcome.owedCents.last() - 100000 + qint64{projectionMonths} * 1000);
    EXPECT_GT(outcome.owedCents.last(), outcome.owedCents[projectionMonths - 1]);
}

TEST(DebtProjection, BillsOwingNothingAreNoDebts) {
    MonthData data = monthWith({debtBill(1, 0, 1999, 5000), debtBill(2, 20000, std::nullopt, 5000),
                                debtBill(3, -500, 1999, 5000)});
    data.bills.append(BillDefinition{.id = 4, .name = u"Rent"_s, .defaultAmountCents = 90000});
    const DebtPlan plan = projectDebts(data, {});
    ASSERT_EQ(plan.debts.size(), 1);
    EXPECT_EQ(plan.debts[0].billId, 2);
    EXPECT_EQ(plan.monthlyTotalCents, 5000);
    EXPECT_EQ(plan.asPlanned.debtFreeMonth, 3);

    const DebtPlan none = projectDebts(monthWith({debtBill(1, 0, 1999, 5000)}), {});
    EXPECT_TRUE(none.debts.isEmpty());
    EXPECT_EQ(none.asPlanned.owedCents, QList<qint64>{0});
    EXPECT_EQ(none.asPlanned.debtFreeMonth, 0);
}

// Two debts, $1,000.00 at 24 % and $800.00 at 6 %, paid $200.00 a month by their rules: each a
// $50.00 minimum, and the rest of the income to the card's remaining balance. The card is larger
// and dearer.
MonthData twoDebts() {
    return monthWith({debtBill(1, 100000, 2400), debtBill(2, 80000, 600)}, 20000);
}
const QList<PaymentRule> twoDebtRules = {rule(1, 1, minimumRule, 5000),
                                         rule(2, 2, minimumRule, 5000), rule(3, 1, remainingRule)};

TEST(DebtProjection, SnowballAndAvalancheDifferInOrderAndInterest) {
    const DebtPlan plan = projectDebts(twoDebts(), twoDebtRules);
    ASSERT_EQ(plan.debts.size(), 2);
    EXPECT_EQ(plan.debts[0].paymentCents, 15000);
    EXPECT_EQ(plan.debts[1].paymentCents, 5000);
    EXPECT_EQ(plan.debts[0].minimumCents, 5000);
    EXPECT_EQ(plan.debts[1].minimumCents, 5000);
    EXPECT_EQ(plan.monthlyTotalCents, 20000);

    // Snowball clears the smaller balance first, avalanche the dearer one.
    const auto& snowball = plan.snowball.debts;
    const auto& avalanche = plan.avalanche.debts;
    ASSERT_TRUE(snowball[0].paidOffMonth && snowball[1].paidOffMonth);
    ASSERT_TRUE(avalanche[0].paidOffMonth && avalanche[1].paidOffMonth);
    EXPECT_LT(*snowball[1].paidOffMonth, *snowball[0].paidOffMonth);
    EXPECT_LT(*avalanche[0].paidOffMonth, *avalanche[1].paidOffMonth);
    EXPECT_LT(plan.avalanche.totalInterestCents, plan.snowball.totalInterestCents);
    EXPECT_LE(*plan.avalanche.debtFreeMonth, *plan.snowball.debtFreeMonth);

    // Both shared orders pay $200.00 each month until their last: what was owed and the
    // interest added lie between the full months paid and one more month.
    for (const DebtOrder order : {DebtOrder::snowball, DebtOrder::avalanche}) {
        SCOPED_TRACE(static_cast<int>(order));
        const OrderOutcome& outcome = plan.outcome(order);
        ASSERT_TRUE(outcome.debtFreeMonth.has_value());
        const qint64 paid = 180000 + outcome.totalInterestCents;
        EXPECT_GT(paid, qint64{*outcome.debtFreeMonth} * 20000);
        EXPECT_LE(paid, qint64{*outcome.debtFreeMonth + 1} * 20000);
    }
    // As planned, the card's rule takes the rest: the card goes as under avalanche.
    EXPECT_EQ(plan.asPlanned.debts[0], plan.avalanche.debts[0]);
}

TEST(DebtProjection, AsPlannedSolvesTheRulesAgainAndLosesWhatTheyNoLongerTake) {
    // Once the card is paid its rules take nothing, and the loan keeps its $50.00 minimum: the
    // plan's money shrinks, where the shared orders roll the card's money on to the loan.
    const DebtPlan plan = projectDebts(twoDebts(), twoDebtRules);
    const int cardPaid = *plan.asPlanned.debts[0].paidOffMonth;
    const QList<qint64>& owed = plan.asPlanned.owedCents;
    ASSERT_GT(owed.size(), cardPaid + 3);
    // The loan alone at 0.5 % a month, paying $50.00: the next month's total is this one's
    // with its interest, less 5000.
    const qint64 loan = owed[cardPaid + 1];
    EXPECT_EQ(owed[cardPaid + 2], loan + monthlyInterestCents(loan, 600) - 5000);
    EXPECT_GT(*plan.asPlanned.debtFreeMonth, *plan.avalanche.debtFreeMonth);
}

TEST(DebtProjection, AsPlannedPassesWhatAPaidDebtsMinimumNoLongerTakesToTheRulesAfterIt) {
    // $30.00 a month: the store card's $25.00 minimum first, the rest to the Visa. The card owes
    // $90.00: three months of $25.00, then $15.00 in month 3 with $15.00 left for the Visa; from
    // month 4 the Visa takes all $30.00. The Visa gets 5 + 5 + 5 + 15 = $30.00 in the first four
    // months, and its $970.00 left takes 33 more: paid in month 36. Every month pays $30.00.
    const DebtPlan plan = projectDebts(
        monthWith({debtBill(1, 9000, std::nullopt), debtBill(2, 100000, std::nullopt)}, 3000),
        {rule(1, 1, minimumRule, 2500), rule(2, 2, remainingRule)});
    const OrderOutcome& planned = plan.asPlanned;
    ASSERT_EQ(planned.debts.size(), 2);
    EXPECT_EQ(planned.debts[0].paidOffMonth, 3);
    EXPECT_EQ(planned.debts[1].paidOffMonth, 36);
    EXPECT_EQ(planned.debtFreeMonth, 36);
    ASSERT_EQ(planned.owedCents.size(), 38);
    for (qsizetype month = 0; month < 36; ++month) {
        SCOPED_TRACE(month);
        EXPECT_EQ(planned.owedCents[month] - planned.owedCents[month + 1], 3000);
    }
}

TEST(DebtOrders, MinimumsFirstThenTheRestByOrder) {
    const QList<Debt> debts = {
        Debt{.billId = 1, .balanceCents = 30000, .rateBasisPoints = 3000, .minimumCents = 2000},
        Debt{.billId = 2, .balanceCents = 10000, .rateBasisPoints = 2000, .minimumCents = 2000},
        Debt{.billId = 3, .balanceCents = 20000, .rateBasisPoints = 2000, .minimumCents = 2000},
        Debt{.billId = 4, .balanceCents = 5000, .minimumCents = 9000},
    };
    const QList<qint64> owed = {30000, 10000, 20000, 5000};
    const struct {
        DebtOrder order;
        qint64 total;
        QList<qint64> payments;
    } cases[] = {
        // Minimums 2000, 2000, 2000 and 5000 (capped at what is owed), then 19000 more.
        {DebtOrder::snowball, 30000, {2000, 10000, 13000, 5000}},
        // Highest rate first; of the two at 20 %, the smaller balance.
        {DebtOrder::avalanche, 30000, {21000, 2000, 2000, 5000}},
        {DebtOrder::avalanche, 50000, {30000, 10000, 5000, 5000}},
        {DebtOrder::snowball, 50000, {15000, 10000, 20000, 5000}},
        // Too little for the minimums: they are met in order while the money lasts.
        {DebtOrder::snowball, 5000, {2000, 2000, 1000, 0}},
        // More than is owed: each pays what it owes.
        {DebtOrder::avalanche, 1000000, owed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " order " +
                     std::to_string(static_cast<int>(c.order)));
        EXPECT_EQ(sharedOrderPayments(c.order, debts, owed, c.total).cents, c.payments);
    }
}

TEST(DebtOrders, PaymentsHoldForLargerBalancesOnlyWhenTheBalancesDecideNothing) {
    // A card at 24 % and a loan at 12 %, each with a $10.00 minimum.
    const QList<Debt> debts = {
        Debt{.billId = 1, .balanceCents = 100000, .rateBasisPoints = 2400, .minimumCents = 1000},
        Debt{.billId = 2, .balanceCents = 200000, .rateBasisPoints = 1200, .minimumCents = 1000},
    };
    QList<Debt> sameRates = debts;
    sameRates[1].rateBasisPoints = 2400;
    const struct {
        const char* name;
        DebtOrder order;
        const QList<Debt>& debts;
        QList<qint64> owed;
        qint64 total;
        bool holds;
    } cases[] = {
        // The rates alone pick the card for the $30.00 beyond the minimums.
        {"avalanche by rate", DebtOrder::avalanche, debts, {100000, 200000}, 5000, true},
        // Equal rates leave the pick to the balances, as snowball always does.
        {"avalanche by balance", DebtOrder::avalanche, sameRates, {100000, 200000}, 5000, false},
        {"snowball", DebtOrder::snowball, debts, {100000, 200000}, 5000, false},
        // Nothing beyond the minimums, or one debt left: nothing to pick.
        {"minimums only", DebtOrder::snowball, debts, {100000, 200000}, 2000, true},
        {"one debt owing", DebtOrder::snowball, debts, {100000, 0}, 5000, true},
        // A debt paid in full would take more from a larger balance.
        {"paid in full", DebtOrder::avalanche, debts, {100000, 200000}, 500000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sharedOrderPayments(c.order, c.debts, c.owed, c.total).holdWhileOwedGrows,
                  c.holds);
    }
}

TEST(DebtOrders, BillsInTheOrderEachOrderPaysThem) {
    const QList<Debt> debts = {
        Debt{.billId = 1, .balanceCents = 30000, .rateBasisPoints = 999},
        Debt{.billId = 2, .balanceCents = 10000},
        Debt{.billId = 3, .balanceCents = 20000, .rateBasisPoints = 1999},
        Debt{.billId = 4, .balanceCents = 5000, .rateBasisPoints = 1999},
    };
    EXPECT_EQ(billsInOrder(DebtOrder::snowball, debts), (QList<qint64>{4, 2, 3, 1}));
    EXPECT_EQ(billsInOrder(DebtOrder::avalanche, debts), (QList<qint64>{4, 3, 1, 2}));
    EXPECT_EQ(billsInOrder(DebtOrder::asPlanned, debts), (QList<qint64>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace engine
