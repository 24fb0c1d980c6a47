// SPDX-License-Identifier: GPL-3.0-or-later
// Rows added at the end of their list take their number from the file when the insert runs: two
// adds sent from the same loaded month (before either landed) get two numbers, one above the
// largest of their own list only.

#include <QTemporaryDir>
#include <functional>

#include "database/month_dao.h"
#include "database/settings_dao.h"
#include "database_test_support.h"

using namespace Qt::StringLiterals;

namespace {

QDateTime march(int dayOfMonth) {
    return QDate(2025, 3, dayOfMonth).startOfDay();
}

class NewRowPlacesTest : public ::testing::Test {
public:
    NewRowPlacesTest() {
        plan = insertPlan(db, 2025, 3);
        otherPlan = insertPlan(db, 2025, 4);
        paycheck = await(months.addPaycheck(plan, march(1), 1));
        otherPaycheck = await(months.addPaycheck(plan, march(15), 2));
        bill = await(months.addBill(BillDefinitionsCompanion::insert(plan, u"Rent"_s, 1, 100, 0)));
    }

    // The numbers in `column` of the rows of `table` that match `list`, smallest first.
    QStringList numbers(const QString& table, const QString& column, const QString& list) {
        const QString sql = u"SELECT %1 FROM %2 WHERE %3 ORDER BY %1;"_s.arg(column, table, list);
        return await(db.run([sql](SQLite::Database& c) { return queryRows(c, sql); }));
    }

    QTemporaryDir dir;
    AppDatabase db{dir.filePath(u"tally_nest.sqlite"_s)};
    MonthDao months{db};
    SettingsDao settings{db};
    qint64 plan = 0;
    qint64 otherPlan = 0;
    qint64 paycheck = 0;
    qint64 otherPaycheck = 0;
    qint64 bill = 0;
};

struct AddCase {
    const char* name;
    QString table;
    QString column;
    // The rows of the list the adds go to, as an SQL condition over the fixture's ids.
    std::function<QString(const NewRowPlacesTest&)> list;
    // Puts a row in the list at a given number, or, with `elsewhere`, in a list beside it.
    std::function<void(NewRowPlacesTest&, qint64 number, bool elsewhere)> place;
    std::function<QFuture<qint64>(NewRowPlacesTest&)> addAtEnd;
    // The number of the first row of an empty list.
    qint64 first;
};

PaymentRulesCompanion ruleWithoutOrder(qint64 plan, qint64 bill) {
    PaymentRulesCompanion rule = PaymentRulesCompanion::insert(plan, bill, 0, 0, 0);
    rule.sortOrder = Value<qint64>::absent();
    return rule;
}

BillDefinitionsCompanion billWithoutOrder(qint64 plan) {
    BillDefinitionsCompanion change = BillDefinitionsCompanion::insert(plan, u"New"_s, 1, 0, 0);
    change.sortOrder = Value<qint64>::absent();
    return change;
}

const AddCase addCases[] = {
    {"pay periods", u"paycheck_definitions"_s, u"sequence"_s,
     [](const NewRowPlacesTest& t) { return u"month_plan_id = %1"_s.arg(t.otherPlan); },
     [](NewRowPlacesTest& t, qint64 number, bool elsewhere) {
         await(t.months.addPaycheck(elsewhere ? t.plan : t.otherPlan, march(2), number));
     },
     [](NewRowPlacesTest& t) {
         return t.months.addPaycheck(t.otherPlan, march(3), RowPlace::afterLast());
     },
     1},
    {"pay-period items", u"pay_period_items"_s, u"sort_order"_s,
     [](const NewRowPlacesTest& t) { return u"paycheck_id = %1"_s.arg(t.paycheck); },
     [](NewRowPlacesTest& t, qint64 number, bool elsewhere) {
         await(
             t.months.addPayPeriodItem(elsewhere ? t.otherPaycheck : t.paycheck, march(2), number));
     },
     [](NewRowPlacesTest& t) {
         return t.months.addPayPeriodItem(t.paycheck, march(3), RowPlace::afterLast());
     },
     0},
    {"important events", u"payouts"_s, u"sort_order"_s,
     [](const NewRowPlacesTest& t) { return u"month_plan_id = %1 AND position = 0"_s.arg(t.plan); },
     [](NewRowPlacesTest& t, qint64 number, bool elsewhere) {
         // The notable events of the same month are a list of their own.
         await(t.months.addPayout(t.plan, march(2), elsewhere ? 1 : 0, number));
     },
     [](NewRowPlacesTest& t) {
         return t.months.addPayout(t.plan, march(3), 0, RowPlace::afterLast());
     },
     0},
    {"misc items", u"misc_items"_s, u"sort_order"_s,
     [](const NewRowPlacesTest& t) { return u"month_plan_id = %1"_s.arg(t.plan); },
     [](NewRowPlacesTest& t, qint64 number, bool elsewhere) {
         await(t.months.addMiscItem(elsewhere ? t.otherPlan : t.plan, number));
     },
     [](NewRowPlacesTest& t) { return t.months.addMiscItem(t.plan, RowPlace::afterLast()); }, 0},
    {"bills", u"bill_definitions"_s, u"sort_order"_s,
     [](const NewRowPlacesTest& t) { return u"month_plan_id = %1"_s.arg(t.otherPlan); },
     [](NewRowPlacesTest& t, qint64 number, bool elsewhere) {
         await(t.months.addBill(BillDefinitionsCompanion::insert(elsewhere ? t.plan : t.otherPlan,
                                                                 u"Placed"_s, 1, 0, number)));
     },
     [](NewRowPlacesTest& t) { return t.months.addBill(billWithoutOrder(t.otherPlan)); }, 0},
    {"payment rules", u"payment_rules"_s, u"sort_order"_s,
     [](const NewRowPlacesTest& t) { return u"month_plan_id = %1"_s.arg(t.plan); },
     [](NewRowPlacesTest& t, qint64 number, bool elsewhere) {
         PaymentRulesCompanion rule =
             PaymentRulesCompanion::insert(elsewhere ? t.otherPlan : t.plan, t.bill, 0, 0, number);
         await(t.settings.addPaymentRule(rule));
     },
     [](NewRowPlacesTest& t) {
         return t.settings.addPaymentRule(ruleWithoutOrder(t.plan, t.bill));
     },
     0},
};

TEST_F(NewRowPlacesTest, TwoAddsFromOneLoadedListTakeDistinctNumbersAfterItsLargest) {
    for (const AddCase& c : addCases) {
        SCOPED_TRACE(c.name);
        const QString list = c.list(*this);
        // A gap below the largest, and a larger number in the list beside it that must not count.
        c.place(*this, 5, false);
        c.place(*this, 2, false);
        c.place(*this, 50, true);
        // Both sent before either lands, as two quick presses while the file is held.
        QFuture<qint64> first = c.addAtEnd(*this);
        QFuture<qint64> second = c.addAtEnd(*this);
        await(first);
        await(second);
        EXPECT_EQ(numbers(c.table, c.column, list), (QStringList{u"2"_s, u"5"_s, u"6"_s, u"7"_s}));
    }
}

TEST_F(NewRowPlacesTest, TheFirstRowOfAnEmptyListTakesTheListsFirstNumber) {
    for (const AddCase& c : addCases) {
        SCOPED_TRACE(c.name);
        const QString list = c.list(*this);
        c.place(*this, 9, true);
        await(c.addAtEnd(*this));
        EXPECT_EQ(numbers(c.table, c.column, list), QStringList{QString::number(c.first)});
    }
}

}  // namespace
