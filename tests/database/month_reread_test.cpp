// SPDX-License-Identifier: GPL-3.0-or-later
// The month read again after a write is brought up to date from the month read before, row by
// row. Whatever the write did, the month delivered must be the one a whole read of the file gives:
// each case writes once, through the program's connection or another, and compares the two.

#include <QTemporaryDir>
#include <functional>

#include "database/app_database.h"
#include "database/month_dao.h"
#include "database/month_data_reader.h"
#include "database/recorded_change.h"
#include "database_test_support.h"

using namespace Qt::StringLiterals;

namespace {

// Seeds a budget file with a March 2026 plan and a smaller April one, then runs every case of a
// table against a fresh copy of that fixture. The test reads March through the DAO first, so that
// the later read has an earlier month to build on, lets the case write, and compares the DAO's
// next two reads with one made on a separate connection. The ids gathered while seeding tell the
// cases which rows to touch. The last month delivered is kept in the fixture, because the test
// also demands that the write changed something.
struct Ids {
    qint64 month = 0;
    qint64 otherMonth = 0;
    qint64 firstPaycheck = 0;
    qint64 secondPaycheck = 0;
    qint64 otherMonthPaycheck = 0;
    QList<qint64> firstItems;
    qint64 bill = 0;
    qint64 payout = 0;
};

// Declared ahead because the case's function takes the fixture, while the fixture's base class is
// built from the case type.
class MonthReread;

struct RereadCase {
    const char* name;
    std::function<void(MonthReread&)> write;
};

// Members are public because the case lambdas stand outside the class and use them directly.
class MonthReread : public ::testing::TestWithParam<RereadCase> {
public:
    void SetUp() override {
        _ids.month = insertPlan(_db, 2026, 3);
        _ids.otherMonth = insertPlan(_db, 2026, 4);
        const auto march = [](int d) { return QDate(2026, 3, d).startOfDay(); };
        _ids.firstPaycheck =
            await(_months.addPaycheck(_ids.month, march(1), RowPlace::afterLast()));
        _ids.secondPaycheck =
            await(_months.addPaycheck(_ids.month, march(15), RowPlace::afterLast()));
        _ids.otherMonthPaycheck = await(_months.addPaycheck(
            _ids.otherMonth, QDate(2026, 4, 1).startOfDay(), RowPlace::afterLast()));
        for (const qint64 paycheck : {_ids.firstPaycheck, _ids.secondPaycheck}) {
            for (int i = 0; i < 3; ++i) {
                const qint64 item =
                    await(_months.addPayPeriodItem(paycheck, march(2 + i), RowPlace::afterLast()));
                await(_months.updatePayPeriodItem(item, {.amountCents = 1000 + i}));
                // Both pay periods get items of 1000, 1001 and 1002 cents, but only the first
                // one's ids are kept for the cases.
                if (paycheck == _ids.firstPaycheck) {
                    _ids.firstItems.append(item);
                }
            }
        }
        for (int b = 0; b < 3; ++b) {
            // Overwritten on each pass, so the id kept is that of the last bill, due on day 7
            // behind those due on days 5 and 6.
            _ids.bill = await(_months.addBill(BillDefinitionsCompanion::insert(
                _ids.month, u"Bill %1"_s.arg(b), 5 + b, 2000 + b, b)));
        }
        _ids.payout = await(_months.addPayout(_ids.month, march(6), 0, RowPlace::afterLast()));
        await(_months.addPayout(_ids.month, march(7), 1, RowPlace::afterLast()));
        await(_months.addMiscItem(_ids.month, RowPlace::afterLast()));
        // Connected after the seeding writes, since only a case's own changes are of interest.
        QObject::connect(&_db, &AppDatabase::changeRecorded, &_receiver,
                         [this](const RecordedChange& change) { _recorded.append(change); });
    }

    // What the program's read delivers now.
    MonthData loaded() {
        // Kept as the state to compare a write against. A case that calls this between two writes
        // moves that starting point forward.
        _lastLoaded = await(_months.loadMonthData(_ids.month));
        return _lastLoaded;
    }

    // What a whole read of the file gives, through a connection of the test's own.
    MonthData wholeRead() {
        // Opened anew on each call and apart from _db, so nothing the program remembers of earlier
        // reads can reach the expected result.
        SQLite::Database own(_path.toStdString(), SQLite::OPEN_READONLY);
        return selectMonthData(own, _ids.month);
    }

    // Runs SQL on the program's connection, as one write.
    void exec(const char* sql) {
        // The pointer is captured, not the text. Waiting here keeps the caller's buffer, a
        // temporary in the overload below, alive until the statement has run.
        await(_db.run([sql](SQLite::Database& c) { return c.exec(sql); }));
    }
    void exec(const QString& sql) { exec(sql.toUtf8().constData()); }

    QTemporaryDir _dir;
    QString _path = _dir.filePath(u"tally_nest.sqlite"_s);
    // Declared after the directory and path it is opened from, and so closed before the directory
    // is removed.
    AppDatabase _db{_path};
    MonthDao _months{_db};
    Ids _ids;
    QObject _receiver;
    QList<RecordedChange> _recorded;
    MonthData _lastLoaded;
};

// A new case must leave March different from the last loaded() result, or the test stops before
// comparing the reads.
const RereadCase rereadCases[] = {
    {"an item's charge",
     [](MonthReread& t) {
         await(t._months.updatePayPeriodItem(t._ids.firstItems[1], {.amountCents = 77}));
     }},
    {"an item moved to the front of its pay period",
     [](MonthReread& t) {
         await(t._months.updatePayPeriodItem(t._ids.firstItems[2], {.sortOrder = -5}));
     }},
    {"an item with the sort order of another",
     [](MonthReread& t) {
         const qint64 first = t._ids.firstItems[0];
         // The first item already has number 0, so two rows now tie, and the tie must come out in
         // the same order as in a whole read.
         await(t._months.updatePayPeriodItem(t._ids.firstItems[2], {.sortOrder = 0}));
         await(t._months.updatePayPeriodItem(first, {.amountCents = 5}));
     }},
    {"an item moved to the other pay period",
     [](MonthReread& t) {
         t.exec(u"UPDATE pay_period_items SET paycheck_id = %1 WHERE id = %2;"_s
                    .arg(t._ids.secondPaycheck)
                    .arg(t._ids.firstItems[0]));
     }},
    {"an item moved to another month's pay period",
     [](MonthReread& t) {
         // The row is updated, not deleted, yet it has to disappear from March.
         t.exec(u"UPDATE pay_period_items SET paycheck_id = %1 WHERE id = %2;"_s
                    .arg(t._ids.otherMonthPaycheck)
                    .arg(t._ids.firstItems[0]));
     }},
    {"an item added",
     [](MonthReread& t) {
         await(t._months.addPayPeriodItem(t._ids.secondPaycheck, QDate(2026, 3, 20).startOfDay(),
                                          RowPlace::afterLast()));
     }},
    {"an item deleted",
     [](MonthReread& t) { await(t._months.deletePayPeriodItem(t._ids.firstItems[1])); }},
    {"a pay period deleted with its items",
     [](MonthReread& t) { await(t._months.deletePaycheck(t._ids.firstPaycheck)); }},
    {"the pay periods' order turned",
     [](MonthReread& t) {
         await(t._months.updatePaycheck(t._ids.firstPaycheck, {.sortOrder = 9}));
     }},
    {"another month's pay period moved into this one, with its items",
     [](MonthReread& t) {
         await(t._months.addPayPeriodItem(t._ids.otherMonthPaycheck, QDate(2026, 4, 2).startOfDay(),
                                          RowPlace::afterLast()));
         // March is read again here, so that the move below is the only write the next read has to
         // catch up with.
         t.loaded();
         // Only the pay period's row is written. Its item, whose own row stays untouched, must
         // still appear in March with it.
         t.exec(u"UPDATE paycheck_definitions SET month_plan_id = %1 WHERE id = %2;"_s
                    .arg(t._ids.month)
                    .arg(t._ids.otherMonthPaycheck));
     }},
    {"a bill's due day, which moves it",
     [](MonthReread& t) { await(t._months.updateBill(t._ids.bill, {.dueDay = 1})); }},
    {"a bill deleted", [](MonthReread& t) { await(t._months.deleteBill(t._ids.bill)); }},
    {"an important event made notable",
     [](MonthReread& t) { await(t._months.updatePayout(t._ids.payout, {.position = 1})); }},
    {"a payout in a section the window does not know",
     [](MonthReread& t) { await(t._months.updatePayout(t._ids.payout, {.position = 7})); }},
    {"a misc item added",
     [](MonthReread& t) { await(t._months.addMiscItem(t._ids.month, RowPlace::afterLast())); }},
    {"the month's opening balance",
     [](MonthReread& t) {
         await(t._months.updateMonthPlan(t._ids.month, {.openingBalanceCents = 123456}));
     }},
    {"a write by another program",
     [](MonthReread& t) {
         // This write does not pass through AppDatabase, and nothing tells the program of it
         // before the next read.
         SQLite::Database other(t._path.toStdString(), SQLite::OPEN_READWRITE);
         other.exec("UPDATE pay_period_items SET amount_cents = 4242;");
     }},
    {"a pay period's deletion taken back",
     [](MonthReread& t) {
         await(t._months.deletePaycheck(t._ids.firstPaycheck));
         // Makes the month without the pay period the starting point. Measured from the seeded
         // month, a deletion taken back would look like no change at all.
         t.loaded();
         // The recorded change arrives by signal, so it is waited for; last() needs a list that is
         // not empty.
         ASSERT_TRUE(spinUntil([&] { return !t._recorded.isEmpty(); }));
         await(t._db.applyChange(t._recorded.last().inverse(), t._db.fileGeneration()));
     }},
    {"more rows than are followed one by one",
     [](MonthReread& t) {
         // One statement adds 100 rows, numbered 1 to 100. The subquery finds a single plan, as
         // only one has month 3.
         t.exec(
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
             "INSERT INTO misc_items (month_plan_id, description, amount_cents, sort_order) "
             "SELECT (SELECT id FROM month_plans WHERE month = 3), 'x', i, i FROM n;");
     }},
};

TEST_P(MonthReread, TheMonthReadAfterAWriteIsTheWholeReadOfTheFile) {
    ASSERT_EQ(loaded(), wholeRead());

    GetParam().write(*this);
    // Taken before the next loaded(), which overwrites _lastLoaded and would leave the check below
    // comparing the new month with itself.
    const MonthData after = wholeRead();
    ASSERT_NE(after, _lastLoaded) << "the write left the month as it was";
    EXPECT_EQ(loaded(), after);
    // And once more, with nothing written in between.
    EXPECT_EQ(loaded(), after);
}

INSTANTIATE_TEST_SUITE_P(Writes, MonthReread, ::testing::ValuesIn(rereadCases),
                         [](const ::testing::TestParamInfo<RereadCase>& info) {
                             // Test names may hold only letters, digits and underscores, so each
                             // run of other characters becomes one underscore: "an item's charge"
                             // gives an_item_s_charge. Two cases must not end up with the same
                             // name.
                             QString name = QString::fromUtf8(info.param.name);
                             name.replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"_"_s);
                             return name.toStdString();
                         });

}  // namespace
