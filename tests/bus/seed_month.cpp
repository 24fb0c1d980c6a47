// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the month the accessibility bus test reads into a new budget file, through the same
// data-access objects the program uses: this calendar month, so that the program opens on it.
// Usage: bus_seed_month FILE

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

#include "database/app_database.h"
#include "database/month_dao.h"
#include "database/settings_dao.h"
#include "engine/rule_solver.h"
#include "support/test_support.h"

using namespace Qt::StringLiterals;

namespace {

// plan has to be filled before the helpers run, because they take the row's month id and day()
// takes its year and month from it. The two counters hand out sort orders from 0 upward in the
// order of the calls.
struct Seeder {
    MonthDao months;
    SettingsDao settings;
    MonthPlan plan;
    qint64 nextBill = 0;
    qint64 nextRuleOrder = 0;

    // Local midnight of that day: with a plan for March 2025, day(20) gives 20 March 2025, 00:00.
    QDateTime day(int d) const { return QDate(int(plan.year), int(plan.month), d).startOfDay(); }

    qint64 bill(const QString& name, qint64 dueDay, qint64 amountCents,
                const BillDefinitionsCompanion& extra) {
        const qint64 id = await(months.addBill(
            BillDefinitionsCompanion::insert(plan.id, name, dueDay, amountCents, nextBill++)));
        // The optional columns, such as priority or the outstanding balance, follow as a second
        // write to the row just added.
        await(months.updateBill(id, extra));
        return id;
    }

    void rule(qint64 billId, engine::RuleType type, engine::MathSource source,
              std::optional<qint64> minimumCents) {
        // The rule order runs on across bills: the store card's two rules get 0 and 1, the next
        // bill's get 2 and 3.
        PaymentRulesCompanion rule = PaymentRulesCompanion::insert(plan.id, billId, qint64(source),
                                                                   qint64(type), nextRuleOrder++);
        rule.minimumAmountCents = minimumCents;
        // Other rule types leave multiplier and addition unset; only a math rule gets the tenth
        // and the 1000 cents.
        if (type == engine::RuleType::math) {
            rule.multiplier = 0.10;
            rule.additionCents = 1000;
        }
        await(settings.addPaymentRule(rule));
    }

    void misc(const QString& description, qint64 amountCents, bool recurring, qint64 order) {
        const qint64 id = await(months.addMiscItem(plan.id, order));
        MiscItemsCompanion change;
        change.description = description;
        change.amountCents = amountCents;
        change.isRecurring = recurring;
        change.isEnabled = true;
        await(months.updateMiscItem(id, change));
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: bus_seed_month FILE\n", stderr);
        return 2;
    }
    // Declared before the seeder so that it is destroyed after the data-access objects built on
    // it.
    AppDatabase db(QString::fromLocal8Bit(argv[1]));
    // The empty braces leave the plan at its defaults for one line only; the two counters start at
    // 0 from their initialisers.
    Seeder seed{MonthDao(db), SettingsDao(db), {}};
    seed.plan = await(seed.months.getOrCreateCurrentMonth());
    MonthDao& months = seed.months;

    // Amounts are in cents: 297000 is 2970.00, and with the paycheck of 3000 cents below it makes
    // an even 300000.
    await(months.updateMonthPlan(seed.plan.id,
                                 {.openingBalanceCents = 297000, .bufferAmountCents = 10000}));
    const qint64 paycheck = await(months.addPaycheck(seed.plan.id, seed.day(1), 1));
    await(months.updatePaycheck(paycheck, {.amountCents = 3000}));
    const qint64 groceries = await(months.addPayPeriodItem(paycheck, seed.day(2), 0));
    await(months.updatePayPeriodItem(groceries,
                                     {.description = u"Groceries"_s, .amountCents = 5000}));

    // A bill in each status, one with this month's amount, and two paid by payment rules: one
    // paying the minimum, one in full.
    seed.bill(u"Rent"_s, 3, 100000, {.priority = 2, .isAutoPay = true});
    // Two amounts are stored: the default of 4000 cents and this month's override of 4500.
    seed.bill(u"Phone"_s, 4, 4000, {.amountOverrideCents = 4500, .priority = 1});
    seed.bill(u"Gym"_s, 5, 2000, {.isOutside = true});
    const qint64 store = seed.bill(
        u"Store card"_s, 6, 2500,
        {.isFreeform = true, .outstandingBalanceCents = 45000, .balanceType = 0, .paymentMode = 1});
    const qint64 visa =
        seed.bill(u"Visa"_s, 7, 5000, {.outstandingBalanceCents = 100000, .balanceType = 0});
    using engine::MathSource;
    using engine::RuleType;
    seed.rule(store, RuleType::math, MathSource::totalIncome, std::nullopt);
    seed.rule(store, RuleType::minimum, MathSource::totalIncome, 2500);
    seed.rule(visa, RuleType::math, MathSource::totalIncome, std::nullopt);
    seed.rule(visa, RuleType::minimum, MathSource::totalIncome, 2000);

    const qint64 service = await(months.addPayout(seed.plan.id, seed.day(20), 1, 0));
    await(months.updatePayout(service, {.description = u"Car service"_s, .amountCents = 12000}));

    seed.misc(u"Gifts"_s, 5000, true, 0);
    seed.misc(u"Books"_s, 3000, false, 1);
    return 0;
}
