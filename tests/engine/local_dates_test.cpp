#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/app_database.h"
#include "database/database_test_support.h"
#include "database/month_dao.h"
#include "engine/month_assembler.h"
#include "engine/month_cloner.h"
#include "engine_test_util.h"
#include "support/test_support.h"

using namespace Qt::StringLiterals;

namespace {

QStringList labelsOf(const QList<engine::BalanceEntry>& lines) {
    QStringList labels;
    for (const auto& line : lines) {
        labels.append(line.label);
    }
    return labels;
}

// Santiago's clocks jump from 00:00 to 01:00 on 7 September 2025: that day starts at 01:00
// local time, 04:00 UTC. Its dates are cloned, written, read and ordered like any other.
TEST(LocalDates, ADayWithoutMidnightIsClonedStoredAndOrderedByItsStart) {
    TimeZoneGuard guard("America/Santiago");
    constexpr qint64 startOfSeptember7 = 1757217600;  // 2025-09-07T04:00:00Z
    QTemporaryDir dir;
    AppDatabase db(dir.filePath(u"tally_nest.sqlite"_s));
    MonthDao months(db);

    // A paycheck on the 7th of August lands on the start of the 7th of September.
    const qint64 august = insertPlan(db, 2025, 8);
    const qint64 augustPay =
        await(months.addPaycheck(august, engine_test::localDay(2025, 8, 7), 1));
    PaycheckDefinitionsCompanion pay;
    pay.amountCents = 100000;
    await(months.updatePaycheck(augustPay, pay));
    const qint64 september = await(cloneMonth(db, august, 9, 2025));

    MonthData data = await(months.loadMonthData(september));
    ASSERT_EQ(data.paychecks.size(), 1);
    const qint64 paycheck = data.paychecks[0].paycheck.id;
    const QDateTime september7 = engine_test::localDay(2025, 9, 7);
    ASSERT_TRUE(september7.isValid());
    const qint64 item = await(months.addPayPeriodItem(paycheck, september7, 0));
    PayPeriodItemsCompanion charge;
    charge.description = u"Groceries"_s;
    charge.amountCents = 4000;
    await(months.updatePayPeriodItem(item, charge));
    await(months.addBill(BillDefinitionsCompanion::insert(september, u"Card"_s, 7, 9000, 0)));
    await(months.addBill(BillDefinitionsCompanion::insert(september, u"Rent"_s, 1, 50000, 1)));

    FileInspector file(db.filePath(), SQLite::OPEN_READONLY);
    EXPECT_EQ(
        file.rows(u"SELECT date FROM paycheck_definitions WHERE month_plan_id = %1 "
                  "UNION ALL SELECT date FROM pay_period_items;"_s.arg(september)),
        (QStringList{QString::number(startOfSeptember7), QString::number(startOfSeptember7)}));

    data = await(months.loadMonthData(september));
    EXPECT_EQ(data.paychecks[0].paycheck.date, september7);
    ASSERT_EQ(data.paychecks[0].items.size(), 1);
    EXPECT_EQ(data.paychecks[0].items[0].date, september7);
    // The rent of the 1st comes first; on the 7th, money in before money out.
    const engine::ComputedMonth month = engine::assembleMonth(data, {});
    EXPECT_EQ(labelsOf(month.balance.lines),
              (QStringList{u"Opening Balance"_s, u"Rent"_s, u"Paycheck #1"_s, u"Groceries"_s,
                           u"Card"_s}));
}

}  // namespace
