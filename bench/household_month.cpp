// SPDX-License-Identifier: GPL-3.0-or-later
#include "household_month.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

#include "database/companions.h"
#include "database/statements.h"
#include "database/tables.h"

using namespace Qt::StringLiterals;

namespace {

// Inserts one month of fixed sample rows into the given database, parents before children, because
// each child row needs the id its parent's insert returned. The plan's id goes into paychecks,
// bills, rules, payouts and misc items, a paycheck's id into its items, and the ids of four bills
// into the payment rules. Amounts and flags follow from the loop counters, so months differ only
// in dates, ids and the plan they were cloned from. No transaction is opened here; a caller that
// wants all or nothing has to wrap the call in one.
QDateTime midnight(QDate date) {
    return QDateTime(date, QTime(0, 0));
}

}  // namespace

// `first` should be the first of a month: the plan takes its year and month from it, and the other
// dates are offsets from it. Passing the previous call's result as `clonedFrom` chains months
// together; the earliest one passes nothing.
qint64 writeHouseholdMonth(SQLite::Database& db, QDate first, std::optional<qint64> clonedFrom) {
    static const std::array<QString, 8> itemNames = {
        u"Groceries"_s, u"Fuel"_s, u"Pharmacy"_s,     u"Phone top-up"_s,
        u"Haircut"_s,   u"Gift"_s, u"Transit pass"_s, u"Hardware store"_s};
    static const std::array<QString, 15> billNames = {
        u"Rent"_s,           u"Electricity"_s,   u"Water"_s,      u"Internet"_s,
        u"Mobile phone"_s,   u"Car insurance"_s, u"Car loan"_s,   u"Student loan"_s,
        u"Visa card"_s,      u"Store card"_s,    u"Streaming"_s,  u"Gym"_s,
        u"Home insurance"_s, u"Personal loan"_s, u"Council tax"_s};

    auto plan = MonthPlansCompanion::insert(first.year(), first.month());
    plan.openingBalanceCents = 184250;
    plan.eatingOutBudgetCents = 20000;
    plan.clonedFromId = clonedFrom;
    const qint64 planId = insertRow(db, tables::monthPlans, plan);

    // Every month has a 28th, so no pay day slips into the next month. The last paycheck's items
    // still do: from December 28 they run to January 4.
    const std::array<int, 3> payDays = {1, 15, 28};
    for (int p = 0; p < 3; ++p) {
        const QDateTime payDate = midnight(first.addDays(payDays[p] - 1));
        const qint64 paycheckId =
            insertRow(db, tables::paycheckDefinitions,
                      PaycheckDefinitionsCompanion::insert(planId, p + 1, payDate, 215000, p + 1));
        for (int i = 0; i < 8; ++i) {
            auto item = PayPeriodItemsCompanion::insert(paycheckId, itemNames[i], 1250 + 733 * i,
                                                        payDate.addDays(i), i);
            if (i % 3 == 0) {
                item.comment = std::optional<QString>(u"split with Sam"_s);
            }
            item.isPaid = i < 5;
            insertRow(db, tables::payPeriodItems, item);
        }
    }

    QList<qint64> loanBills;
    for (int b = 0; b < 15; ++b) {
        // Due days take just four values, 1, 8, 15 and 22, so several bills share each: b = 0 and
        // b = 4 both give 1.
        auto bill = BillDefinitionsCompanion::insert(planId, billNames[b], 1 + (b * 7) % 28,
                                                     4500 + 2600 * b, b);
        if (b % 4 == 1) {
            bill.subtitle = std::optional<QString>(u"account ending 4821"_s);
        }
        bill.isAutoPay = b % 2 == 0;
        bill.isPaid = b < 6;
        bill.priority = b % 3;
        // Bills 6 to 9, the two loans and two cards, owe 750000 to 1125000 cents and take balance
        // types 2, 3, 0 and 1.
        if (b >= 6 && b <= 9) {
            bill.outstandingBalanceCents = std::optional<qint64>(125000 * b);
            bill.balanceType = std::optional<qint64>(b % 4);
        }
        if (b == 13) {
            // Replaces a default of 4500 + 2600 * 13 = 38300 cents.
            bill.amountOverrideCents = std::optional<qint64>(61000);
        }
        const qint64 billId = insertRow(db, tables::billDefinitions, bill);
        // The same range as above, so that the rules below land on bills with a balance. It is
        // tested again here because the id exists only after the insert.
        if (b >= 6 && b <= 9) {
            loanBills.append(billId);
        }
    }

    for (int r = 0; r < loanBills.size(); ++r) {
        auto rule = PaymentRulesCompanion::insert(planId, loanBills[r], r % 4, r % 3, r);
        // Every rule gets both a minimum and a multiplier, whichever type r % 3 gave it.
        rule.minimumAmountCents = std::optional<qint64>(5000);
        rule.multiplier = std::optional<double>(1.5);
        insertRow(db, tables::paymentRules, rule);
    }

    for (int o = 0; o < 6; ++o) {
        // o % 2 alternates the sections and o / 2 numbers the payouts within each, 0 to 2. The
        // dates step by three days, from the 1st to the 16th.
        auto payout = PayoutsCompanion::insert(planId, o % 2, u"Event %1"_s.arg(o), 7500 + 1000 * o,
                                               midnight(first.addDays(3 * o)), o / 2);
        payout.comment = std::optional<QString>(u"booked"_s);
        insertRow(db, tables::payouts, payout);
    }

    for (int m = 0; m < 5; ++m) {
        auto misc = MiscItemsCompanion::insert(planId, u"Coffee and snacks"_s, 450 + 100 * m, m);
        misc.isRecurring = m < 3;
        insertRow(db, tables::miscItems, misc);
    }
    return planId;
}
