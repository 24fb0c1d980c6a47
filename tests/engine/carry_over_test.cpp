// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/carry_over.h"

#include <gtest/gtest.h>

#include "engine_test_util.h"

using namespace Qt::StringLiterals;

namespace {

// Checks what one month hands on to the next: its net balance, the lowered balance of each debt,
// the total taken off the debts and whether any paycheck has items. Each test builds a MonthData,
// has assembleMonth work out the payments and the ledger, and passes that result to carryOver, so
// the figures depend on both steps. The table type here feeds the first test, which runs one bill
// at a time through the rules for lowering a debt.
struct DebtCase {
    const char* name;
    std::optional<qint64> outstanding;
    qint64 defaultAmount;
    std::optional<qint64> override;
    bool isOutside;
    std::optional<qint64> lowered;  // absent: the bill is left as it is
};

// An absent result differs from an unchanged one: the charge of -500 still yields an entry, at the
// same 20000, while a missing or zero outstanding balance yields no entry at all. An override
// replaces the default, so 280000 less 50000 gives 230000.
const DebtCase debtCases[] = {
    {"lowered by the default", 280000, 114000, std::nullopt, false, 166000},
    {"lowered by the override", 280000, 114000, 50000, false, 230000},
    {"never below zero", 20000, 50000, std::nullopt, false, 0},
    {"a charge under zero raises nothing", 20000, -500, std::nullopt, false, 20000},
    {"no outstanding balance", std::nullopt, 4000, std::nullopt, false, std::nullopt},
    {"an outstanding balance of zero", 0, 4000, std::nullopt, false, std::nullopt},
    {"outside bills are no charge of the ledger", 90000, 4000, std::nullopt, true, std::nullopt},
};

TEST(CarryOver, LowersEachDebtByItsChargeNeverBelowZero) {
    for (const DebtCase& c : debtCases) {
        SCOPED_TRACE(c.name);
        MonthData data;
        data.plan = MonthPlan{.id = 1, .year = 2026, .month = 3, .openingBalanceCents = 1000};
        data.bills = {BillDefinition{.id = 7,
                                     .name = u"Card"_s,
                                     .dueDay = 5,
                                     .defaultAmountCents = c.defaultAmount,
                                     .amountOverrideCents = c.override,
                                     .outstandingBalanceCents = c.outstanding,
                                     .isOutside = c.isOutside}};
        const engine::ComputedMonth month = engine::assembleMonth(data, {});
        const engine::CarryOver carried = engine::carryOver(month);
        // The two balances agree here only because this month has no eating-out budget and no misc
        // items to take off.
        EXPECT_EQ(carried.netBalanceCents, month.balance.remainingCents);
        EXPECT_FALSE(carried.hasItems);
        if (c.lowered) {
            EXPECT_EQ(carried.loweredBalances, (QHash<qint64, qint64>{{7, *c.lowered}}));
            // The reduction is what really came off the debt, not the charge: a 50000 charge on a
            // debt of 20000 counts as 20000.
            EXPECT_EQ(carried.debtReductionCents, *c.outstanding - *c.lowered);
        } else {
            EXPECT_TRUE(carried.loweredBalances.isEmpty());
            EXPECT_EQ(carried.debtReductionCents, 0);
        }
    }
}

TEST(CarryOver, ComputedPaymentsCountAndItemsAreNoticed) {
    MonthData data;
    data.plan = MonthPlan{.id = 1, .year = 2026, .month = 3, .openingBalanceCents = 500000};
    // The item costs 0, so hasItems has to come from the item being there, not from its amount,
    // and the net balance below is moved by the Visa payment alone.
    data.paychecks = {PaycheckWithItems{
        PaycheckDefinition{.id = 1, .sequence = 1, .date = engine_test::localDay(2026, 3, 1)},
        {PayPeriodItem{.id = 1, .paycheckId = 1, .description = u"Rent"_s, .amountCents = 0}}}};
    data.bills = {BillDefinition{.id = 3,
                                 .name = u"Visa"_s,
                                 .dueDay = 15,
                                 .defaultAmountCents = 1000,
                                 .outstandingBalanceCents = 100000}};
    // A minimum rule sets Visa's payment to $250.00.
    const QList<PaymentRule> rules = {PaymentRule{.id = 1,
                                                  .billDefinitionId = 3,
                                                  .mathSource = 0,
                                                  .ruleType = 0,
                                                  .minimumAmountCents = 25000}};
    const engine::ComputedMonth month = engine::assembleMonth(data, rules);
    // The payment is looked up by bill id and the result is dereferenced next, so a missing entry
    // must end the test here.
    ASSERT_NE(month.solverResult.payments.find(3), nullptr);
    const qint64 payment = *month.solverResult.payments.find(3);
    const engine::CarryOver carried = engine::carryOver(month);
    EXPECT_TRUE(carried.hasItems);
    // Had the bill's default of 1000 been used instead of the solver's payment, this would be
    // 99000.
    EXPECT_EQ(carried.loweredBalances.value(3), 100000 - payment);
    EXPECT_EQ(carried.debtReductionCents, payment);
    EXPECT_EQ(carried.netBalanceCents, 500000 - payment);
}

TEST(CarryOver, CarriesTheNetBalanceNotTheLedgersRemaining) {
    MonthData data;
    data.plan = MonthPlan{.id = 1,
                          .year = 2026,
                          .month = 12,
                          .openingBalanceCents = 100000,
                          .eatingOutBudgetCents = 20000};
    data.paychecks = {
        PaycheckWithItems{PaycheckDefinition{.id = 1,
                                             .sequence = 1,
                                             .date = engine_test::localDay(2026, 12, 1),
                                             .amountCents = 200000},
                          {}}};
    // Enabled items count with or without a date; the disabled 50000 must leave the result alone.
    data.miscItems = {MiscItem{.id = 1, .amountCents = 3000, .isEnabled = true},
                      MiscItem{.id = 2,
                               .amountCents = 1000,
                               .date = engine_test::localDay(2026, 12, 9),
                               .isEnabled = true},
                      MiscItem{.id = 3, .amountCents = 50000, .isEnabled = false}};
    const engine::ComputedMonth month = engine::assembleMonth(data, {});
    // Pins the ledger at 100000 + 200000 first, which shows that the budget and misc items are not
    // in it; carryOver then takes them off, leaving 276000.
    ASSERT_EQ(month.balance.remainingCents, 300000);
    EXPECT_EQ(engine::carryOver(month).netBalanceCents, 300000 - 20000 - 3000 - 1000);
}

}  // namespace
