// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/app_database.h"
#include "database/database_test_support.h"
#include "database/month_dao.h"
#include "engine/month_assembler.h"
#include "engine/month_start.h"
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
    const qint64 september = await(cloneMonth(db, august, 9, 2025, engine::monthStartWith()));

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

// On 26 October 2014 Moscow's clocks went back from 02:00 (+04) to 01:00 (+03) for good, with
// no daylight saving on either side: the hour from 01:00 repeats with the same flag. Lines sort
// by the stored seconds, so 01:45 of the first pass comes before 01:30 of the second.
TEST(LocalDates, AnHourThatRepeatsWithoutDaylightSavingSortsByStoredSeconds) {
    TimeZoneGuard guard("Europe/Moscow");
    constexpr qint64 firstPass0145 = 1414273500;   // 2014-10-25T21:45:00Z, 01:45 +04
    constexpr qint64 secondPass0130 = 1414276200;  // 2014-10-25T22:30:00Z, 01:30 +03
    QTemporaryDir dir;
    AppDatabase db(dir.filePath(u"tally_nest.sqlite"_s));
    MonthDao months(db);
    const qint64 october = insertPlan(db, 2014, 10);
    const qint64 paycheck =
        await(months.addPaycheck(october, engine_test::localDay(2014, 10, 1), 1));
    const auto addItem = [&](const QString& description, qint64 seconds, qint64 sortOrder) {
        const qint64 id = await(months.addPayPeriodItem(
            paycheck, QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), sortOrder));
        PayPeriodItemsCompanion change;
        change.description = description;
        change.amountCents = 100;
        await(months.updatePayPeriodItem(id, change));
    };
    // Stored in the opposite order, so the loaded order proves nothing.
    addItem(u"Second pass 01:30"_s, secondPass0130, 0);
    addItem(u"First pass 01:45"_s, firstPass0145, 1);

    const MonthData data = await(months.loadMonthData(october));
    ASSERT_EQ(data.paychecks.size(), 1);
    ASSERT_EQ(data.paychecks[0].items.size(), 2);
    // Read back, each date still names its own second and shows its own wall-clock time.
    EXPECT_EQ(data.paychecks[0].items[0].date.toSecsSinceEpoch(), secondPass0130);
    EXPECT_EQ(data.paychecks[0].items[1].date.toSecsSinceEpoch(), firstPass0145);
    EXPECT_EQ(data.paychecks[0].items[1].date.time(), QTime(1, 45));
    EXPECT_EQ(data.paychecks[0].items[0].date.time(), QTime(1, 30));

    const engine::ComputedMonth month = engine::assembleMonth(data, {});
    EXPECT_EQ(labelsOf(month.balance.lines),
              (QStringList{u"Opening Balance"_s, u"Paycheck #1"_s, u"First pass 01:45"_s,
                           u"Second pass 01:30"_s}));
}

}  // namespace
