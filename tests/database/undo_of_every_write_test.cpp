// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of write the program makes, taken back and made again through its recorded change:
// the file must come back to exactly what it held before, then to exactly what the write left.

#include <QTemporaryDir>
#include <functional>

#include "database/app_database.h"
#include "database/month_dao.h"
#include "database/recorded_change.h"
#include "database/settings_dao.h"
#include "database_test_support.h"
#include "engine/month_start.h"

using namespace Qt::StringLiterals;

namespace {

// Builds a date at midnight local time, so stored dates differ only by calendar day.
QDateTime day(int year, int month, int dayOfMonth) {
    return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0));
}

// The ids of the seeded month's rows, for the writes to aim at.
struct Seeded {
    // The ids stay 0 until seed() runs in SetUp, which happens afresh for each test, so a case may
    // only read them from inside its lambda and not while the table is being built.
    qint64 month = 0;
    qint64 firstPaycheck = 0;
    qint64 secondPaycheck = 0;
    qint64 item = 0;
    qint64 rent = 0;  // with two rules
    qint64 phone = 0;
    qint64 firstRule = 0;
    qint64 secondRule = 0;
    qint64 payout = 0;
    qint64 miscItem = 0;
};

// What a case needs in order to write. The database and the ids are references into the fixture,
// so a Daos must not outlive the test body; the database itself is here because cloneMonth takes
// it directly rather than through a DAO.
struct Daos {
    AppDatabase& db;
    MonthDao months;
    SettingsDao settings;
    const Seeded& ids;
};

// One kind of write, as the screens call it.
struct WriteCase {
    const char* name;
    // Called once per test. The future must finish only when the write has, since the file is
    // dumped right after it is awaited.
    std::function<QFuture<void>(Daos&)> write;
};

// Test names and failures say which case it is.
void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

// Drops the id or row count a write returns so that differing futures fit one table. A write that
// throws skips the empty continuation and the error passes on to the returned future, so awaiting
// it still fails the test. Writes that already give QFuture<void> are listed without it.
template <typename T>
QFuture<void> done(QFuture<T> future) {
    return future.then([](T) {});
}

// Each case must change the file and be recorded as exactly one change, because the test checks
// both. Cases do not depend on each other or on their order: every one starts from a newly seeded
// file. A new kind of write belongs here, with any rows it needs added to seed().
const WriteCase writeCases[] = {
    {"addPaycheck",
     [](Daos& d) { return done(d.months.addPaycheck(d.ids.month, day(2025, 3, 29), 3)); }},
    {"addPayPeriodItem",
     [](Daos& d) {
         return done(d.months.addPayPeriodItem(d.ids.firstPaycheck, day(2025, 3, 3), 5));
     }},
    {"addPayout",
     [](Daos& d) { return done(d.months.addPayout(d.ids.month, day(2025, 3, 4), 1, 2)); }},
    {"addMiscItem", [](Daos& d) { return done(d.months.addMiscItem(d.ids.month, 4)); }},
    {"addBill",
     [](Daos& d) {
         return done(d.months.addBill(
             BillDefinitionsCompanion::insert(d.ids.month, u"Water"_s, 12, 4500, 3)));
     }},
    {"updateMonthPlan buffer, eating out and opening balance",
     [](Daos& d) {
         // Only the fields assigned here are written. Three columns change together and still have
         // to come back as one step.
         MonthPlansCompanion change;
         change.bufferAmountCents = 12345;
         change.eatingOutBudgetCents = 9900;
         change.openingBalanceCents = -500;
         return done(d.months.updateMonthPlan(d.ids.month, change));
     }},
    {"updatePaycheck",
     [](Daos& d) {
         PaycheckDefinitionsCompanion change;
         change.amountCents = 250000;
         change.date = day(2025, 3, 2);
         return done(d.months.updatePaycheck(d.ids.firstPaycheck, change));
     }},
    {"updatePayPeriodItem paid and comment",
     [](Daos& d) {
         PayPeriodItemsCompanion change;
         change.isPaid = true;
         change.comment = std::optional<QString>(u"card"_s);
         change.amountCents = 1299;
         return done(d.months.updatePayPeriodItem(d.ids.item, change));
     }},
    {"updateBill override set",
     [](Daos& d) {
         BillDefinitionsCompanion change;
         change.amountOverrideCents = std::optional<qint64>(777);
         change.nameOverride = std::optional<QString>(u"Rent (March)"_s);
         return done(d.months.updateBill(d.ids.rent, change));
     }},
    {"updateBill override cleared to NULL",
     [](Daos& d) {
         BillDefinitionsCompanion change;
         // An assigned but empty optional writes NULL, while a field left unassigned keeps its
         // value. The phone bill is seeded with 22 here, so the write really changes the row and
         // undo has to bring 22 back.
         change.dueDayOverride = std::optional<qint64>();
         return done(d.months.updateBill(d.ids.phone, change));
     }},
    {"updateBill priority, auto-pay and mode",
     [](Daos& d) {
         BillDefinitionsCompanion change;
         change.priority = 2;
         change.isAutoPay = true;
         change.paymentMode = 1;
         return done(d.months.updateBill(d.ids.rent, change));
     }},
    {"updatePayout",
     [](Daos& d) {
         PayoutsCompanion change;
         change.description = u"Gift"_s;
         change.isPaid = true;
         return done(d.months.updatePayout(d.ids.payout, change));
     }},
    {"updateMiscItem enabled",
     [](Daos& d) {
         MiscItemsCompanion change;
         change.isEnabled = false;
         change.amountCents = 4200;
         return done(d.months.updateMiscItem(d.ids.miscItem, change));
     }},
    {"deletePayPeriodItem", [](Daos& d) { return done(d.months.deletePayPeriodItem(d.ids.item)); }},
    {"deletePaycheck with its items",
     [](Daos& d) { return done(d.months.deletePaycheck(d.ids.firstPaycheck)); }},
    {"deleteBill with two rules", [](Daos& d) { return done(d.months.deleteBill(d.ids.rent)); }},
    {"deletePayout", [](Daos& d) { return done(d.months.deletePayout(d.ids.payout)); }},
    {"deleteMiscItem", [](Daos& d) { return done(d.months.deleteMiscItem(d.ids.miscItem)); }},
    {"deleteMonth with everything in it",
     [](Daos& d) { return d.months.deleteMonth(d.ids.month); }},
    {"addPaymentRule",
     [](Daos& d) {
         auto change = PaymentRulesCompanion::insert(d.ids.month, d.ids.phone, 1, 2, 9);
         change.multiplier = std::optional<double>(1.5);
         return done(d.settings.addPaymentRule(change));
     }},
    {"updatePaymentRule",
     [](Daos& d) {
         PaymentRulesCompanion change;
         // Sets the seeded minimum of 1000 to NULL while the addition goes from unset to 250, so
         // one change covers both directions between NULL and a value.
         change.minimumAmountCents = std::optional<qint64>();
         change.additionCents = std::optional<qint64>(250);
         return done(d.settings.updatePaymentRule(d.ids.firstRule, change));
     }},
    {"deletePaymentRule",
     [](Daos& d) { return done(d.settings.deletePaymentRule(d.ids.secondRule)); }},
    {"swapRuleOrder",
     [](Daos& d) { return d.settings.swapRuleOrder(d.ids.firstRule, 0, d.ids.secondRule, 1); }},
    {"cloneMonth (a month start)",
     [](Daos& d) {
         // Copies March 2025 to April 2025, a month seed() leaves free.
         return done(cloneMonth(d.db, d.ids.month, 4, 2025, engine::monthStartWith()));
     }},
};

class UndoOfEveryWrite : public ::testing::TestWithParam<WriteCase> {
protected:
    void SetUp() override {
        // Connected before seeding, so the seed's own records land in the list too and must be
        // cleared before a test starts counting.
        QObject::connect(&_db, &AppDatabase::changeRecorded, &_receiver,
                         [this](const RecordedChange& change) { _recorded.append(change); });
        seed();
        // The settings row the file starts with, given values of its own.
        await(_db.run([](SQLite::Database& c) {
            c.exec(R"(UPDATE "app_settings" SET "default_buffer_cents" = 4321;)");
        }));
        // Records are delivered through the event loop, not with the awaited future. Waiting for
        // the first, handling what is still queued and then clearing keeps seed records from being
        // taken for the tested write's change.
        spinUntil([this] { return _recorded.size() >= 1; });
        QCoreApplication::processEvents();
        _recorded.clear();
    }

    void seed() {
        MonthDao months(_db);
        SettingsDao settings(_db);
        // Rows are made parents first, since each later insert needs the id of the month, paycheck
        // or bill it belongs to.
        _ids.month = insertPlan(_db, 2025, 3);
        _ids.firstPaycheck = await(months.addPaycheck(_ids.month, day(2025, 3, 1), 1));
        _ids.secondPaycheck = await(months.addPaycheck(_ids.month, day(2025, 3, 15), 2));
        _ids.item = await(months.addPayPeriodItem(_ids.firstPaycheck, day(2025, 3, 1), 0));
        await(months.addPayPeriodItem(_ids.firstPaycheck, day(2025, 3, 2), 1));
        // An item under the other paycheck, which must survive when the first paycheck is deleted
        // with its two items.
        await(months.addPayPeriodItem(_ids.secondPaycheck, day(2025, 3, 15), 0));
        auto rent = BillDefinitionsCompanion::insert(_ids.month, u"Rent"_s, 1, 120000, 0);
        // A value beyond those insert() takes, so bringing back the deleted bill has to restore
        // its optional columns as well.
        rent.outstandingBalanceCents = std::optional<qint64>(500000);
        _ids.rent = await(months.addBill(rent));
        auto phone = BillDefinitionsCompanion::insert(_ids.month, u"Phone"_s, 20, 4000, 1);
        phone.dueDayOverride = std::optional<qint64>(22);
        phone.subtitle = std::optional<QString>(u"mobile"_s);
        _ids.phone = await(months.addBill(phone));
        // The last argument is the sort order: 0 here and 1 for the second rule, which the swap
        // case relies on.
        auto first = PaymentRulesCompanion::insert(_ids.month, _ids.rent, 0, 0, 0);
        first.minimumAmountCents = std::optional<qint64>(1000);
        _ids.firstRule = await(settings.addPaymentRule(first));
        auto second = PaymentRulesCompanion::insert(_ids.month, _ids.rent, 1, 1, 1);
        second.multiplier = std::optional<double>(2.0);
        _ids.secondRule = await(settings.addPaymentRule(second));
        _ids.payout = await(months.addPayout(_ids.month, day(2025, 3, 5), 0, 0));
        await(months.addPayout(_ids.month, day(2025, 3, 6), 1, 1));
        _ids.miscItem = await(months.addMiscItem(_ids.month, 0));
        MiscItemsCompanion recurring;
        recurring.isRecurring = true;
        recurring.date = std::optional<QDateTime>(day(2025, 3, 9));
        // The inner await gives the new item's id, which the update then needs.
        await(months.updateMiscItem(await(months.addMiscItem(_ids.month, 1)), recurring));
        // Another month, which no write of the table touches.
        const qint64 other = insertPlan(_db, 2025, 1);
        await(months.addMiscItem(other, 0));
    }

    // The one change the last write recorded.
    std::optional<RecordedChange> onlyChange() {
        // On a timeout the caller gets nullopt and its own ASSERT ends the test, as a fatal
        // assertion cannot be used in a function that returns a value.
        if (!spinUntil([this] { return !_recorded.isEmpty(); })) {
            return std::nullopt;
        }
        // Lets a surplus record arrive as well; without this a write split into two changes could
        // pass the count below.
        QCoreApplication::processEvents();
        EXPECT_EQ(_recorded.size(), 1) << "one write, one recorded change";
        // Removing the record leaves the list empty, so the test can later tell whether undo or
        // redo recorded anything.
        return _recorded.takeFirst();
    }

    // The order of these members matters: the path needs the directory and the database needs the
    // path. Destruction runs the other way, so the database is gone before its directory is
    // removed.
    QTemporaryDir _dir;
    QString _path = _dir.filePath(u"tally_nest.sqlite"_s);
    AppDatabase _db{_path};
    QObject _receiver;
    QList<RecordedChange> _recorded;
    Seeded _ids;
};

// Dumps the file before and after the write, then compares again after applying the inverse and
// after applying the change itself. For the cleared override, the due day goes from 22 to NULL,
// back to 22 and to NULL again.
TEST_P(UndoOfEveryWrite, UndoGivesBackTheFileBeforeAndRedoTheFileAfter) {
    Daos daos{_db, MonthDao(_db), SettingsDao(_db), _ids};
    const QStringList before = dumpFile(_path);

    await(GetParam().write(daos));
    const QStringList after = dumpFile(_path);
    // Without a difference the comparisons below would hold even if undo did nothing.
    ASSERT_NE(after, before) << "the write changed nothing";
    const auto change = onlyChange();
    ASSERT_TRUE(change.has_value());

    // Undo has to come first: a change applies only while the rows still hold what it expects to
    // find. The file generation is read at each call, so it names the file now at the path.
    await(_db.applyChange(change->inverse(), _db.fileGeneration()));
    EXPECT_EQ(dumpFile(_path), before);
    await(_db.applyChange(*change, _db.fileGeneration()));
    EXPECT_EQ(dumpFile(_path), after);
    // Taking back and making again are not recorded as changes of their own.
    QCoreApplication::processEvents();
    EXPECT_TRUE(_recorded.isEmpty());
}

// No name generator is given because case names hold spaces and commas, which test names may not.
// Tests are numbered by place in the table, and the printed parameter tells which case it is.
INSTANTIATE_TEST_SUITE_P(EveryWrite, UndoOfEveryWrite, ::testing::ValuesIn(writeCases));

// The recorded change left the description at 'Bread', so its inverse expects to find that. The
// row holds 'Milk' by then, and undo must refuse rather than overwrite the newer edit.
TEST_F(UndoOfEveryWrite, UndoRefusedWhenTheRowsMovedOnLeavesTheFileAsItWas) {
    MonthDao months(_db);
    PayPeriodItemsCompanion rename;
    rename.description = u"Bread"_s;
    await(months.updatePayPeriodItem(_ids.item, rename));
    const auto change = onlyChange();
    ASSERT_TRUE(change.has_value());
    // Another program renames the item again, under this program's history.
    FileInspector(_path).exec(
        u"UPDATE pay_period_items SET description = 'Milk' WHERE id = %1;"_s.arg(_ids.item));
    // Taken after the outside edit, so the final comparison requires 'Milk' to stay, not the
    // seeded description to return.
    const QStringList before = dumpFile(_path);

    const auto failure =
        failureAs<ChangeConflictError>(_db.applyChange(change->inverse(), _db.fileGeneration()));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(dumpFile(_path), before);
}

TEST_F(UndoOfEveryWrite, TheRowsOfAChangeCarryTheirLayoutFieldNames) {
    await(MonthDao(_db).deletePaycheck(_ids.firstPaycheck));
    const auto change = onlyChange();
    ASSERT_TRUE(change.has_value());
    const QList<RowChange> rows = change->rows();
    ASSERT_EQ(rows.size(), 3);  // the paycheck and its two items
    // Looked up by table, so the test does not depend on the order of rows within a change.
    const auto paycheck = std::find_if(rows.begin(), rows.end(), [](const RowChange& row) {
        return row.table == u"paycheck_definitions"_s;
    });
    // Fatal, because the iterator is dereferenced next.
    ASSERT_NE(paycheck, rows.end());
    EXPECT_EQ(paycheck->kind, RowChange::Kind::deleted);
    EXPECT_EQ(paycheck->id, _ids.firstPaycheck);
    // Seeded as the first paycheck's last argument, and found under the layout's field name.
    EXPECT_EQ(paycheck->before.value(u"sequence"_s), SqlValue(qint64{1}));
    // A deleted row has only a before side, and undo rebuilds the row from it.
    EXPECT_TRUE(paycheck->after.isEmpty());
}

}  // namespace
