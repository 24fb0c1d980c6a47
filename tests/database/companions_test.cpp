// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/companions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <functional>
#include <string>

#include "database/record_text.h"
#include "database/statements.h"
#include "database/tables.h"
#include "database/value.h"
#include "record_test_support.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// Tests how change sets for the budget tables are checked, turned into column values and written
// to SQLite. The first tests work in memory on slots, on checkIntegrity and on the forms given by
// columnMap and toString. The later ones run on a fixture that creates the schema's tables in a
// scratch database, write with insertRow or updateRow, then read the row back as a record and
// compare it whole. Ids returned by insertRow feed the next inserts and reads, so the order of
// steps inside a test matters. Dates are built in local time, so what they store depends on the
// current zone.
QDateTime localMidnight(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

// The message of the InvalidDataError that `action` throws, or "" when it throws none.
std::string invalidDataMessage(const std::function<void()>& action) {
    // An exception of another type is not caught here: it leaves the helper and GoogleTest reports
    // it as a failure of the running test, so it cannot pass for an empty message.
    try {
        action();
    } catch (const InvalidDataError& error) {
        return error.what();
    }
    return {};
}

TEST(ValueSlotTest, IsAbsentUntilGivenAValue) {
    Value<qint64> slot;
    EXPECT_FALSE(slot.present());
    EXPECT_EQ(slot, Value<qint64>::absent());
    // Reading an absent slot throws instead of giving a default, so code that reads a slot has to
    // ask present() first.
    EXPECT_THROW(slot.value(), std::bad_optional_access);

    // Zero is the telling value: a slot that judged presence by whether its value is truthy would
    // still call itself absent here.
    slot = 0;
    EXPECT_TRUE(slot.present());
    EXPECT_EQ(slot.value(), 0);
    EXPECT_NE(slot, Value<qint64>::absent());

    // Present-with-null differs from absent in a nullable slot.
    Value<std::optional<QString>> comment = std::nullopt;
    // The slot and the optional inside it are two separate states: present() is true while value()
    // holds an empty optional. Updates depend on this, because a present null writes NULL and an
    // absent slot leaves the column as it is.
    EXPECT_TRUE(comment.present());
    EXPECT_FALSE(comment.value().has_value());
    EXPECT_NE(comment, Value<std::optional<QString>>::absent());
    comment = u"note"_s;
    EXPECT_EQ(comment.value(), u"note"_s);
}

// The insert form fills exactly the columns an insert must supply; an empty change set names
// each of them, in column order, when inserted, and passes as an update.
TEST(ChangeSetIntegrityTest, InsertFormFillsExactlyTheRequiredSlots) {
    const QDateTime day = localMidnight(2025, 5, 2);
    // The bool of each check is handed on to checkIntegrity: true checks the set as an insert,
    // false as an update. The expected text in `missing` applies to the empty set checked as an
    // insert. The lambdas that capture by reference use `day`, which outlives the table because
    // both are locals of this test.
    const struct {
        const char* name;
        std::function<void(bool)> checkInsertForm;
        std::function<void(bool)> checkEmpty;
        std::string missing;
    } cases[] = {
        {"month plans", [](bool i) { checkIntegrity(MonthPlansCompanion::insert(2025, 5), i); },
         [](bool i) { checkIntegrity(MonthPlansCompanion{}, i); },
         "Invalid MonthPlansCompanion: year: required but missing; month: required but missing"},
        {"paychecks",
         [&](bool i) {
             checkIntegrity(PaycheckDefinitionsCompanion::insert(1, 1, day, 100, 0), i);
         },
         [](bool i) { checkIntegrity(PaycheckDefinitionsCompanion{}, i); },
         "Invalid PaycheckDefinitionsCompanion: monthPlanId: required but missing; sequence: "
         "required but missing; date: required but missing; amountCents: required but missing; "
         "sortOrder: required but missing"},
        {"pay period items",
         [&](bool i) { checkIntegrity(PayPeriodItemsCompanion::insert(1, u""_s, 100, day, 0), i); },
         [](bool i) { checkIntegrity(PayPeriodItemsCompanion{}, i); },
         "Invalid PayPeriodItemsCompanion: paycheckId: required but missing; description: "
         "required but missing; amountCents: required but missing; date: required but missing; "
         "sortOrder: required but missing"},
        {"bills",
         [](bool i) {
             checkIntegrity(BillDefinitionsCompanion::insert(1, u"Rent"_s, 1, 100, 0), i);
         },
         [](bool i) { checkIntegrity(BillDefinitionsCompanion{}, i); },
         "Invalid BillDefinitionsCompanion: monthPlanId: required but missing; name: required "
         "but missing; dueDay: required but missing; defaultAmountCents: required but missing; "
         "sortOrder: required but missing"},
        {"rules", [](bool i) { checkIntegrity(PaymentRulesCompanion::insert(1, 0, 0, 0, 0), i); },
         [](bool i) { checkIntegrity(PaymentRulesCompanion{}, i); },
         "Invalid PaymentRulesCompanion: monthPlanId: required but missing; billDefinitionId: "
         "required but missing; mathSource: required but missing; ruleType: required but "
         "missing; sortOrder: required but missing"},
        {"payouts",
         [&](bool i) { checkIntegrity(PayoutsCompanion::insert(1, 0, u"Gift"_s, 1, day, 0), i); },
         [](bool i) { checkIntegrity(PayoutsCompanion{}, i); },
         "Invalid PayoutsCompanion: monthPlanId: required but missing; position: required but "
         "missing; description: required but missing; amountCents: required but missing; date: "
         "required but missing; sortOrder: required but missing"},
        {"misc items",
         [](bool i) { checkIntegrity(MiscItemsCompanion::insert(1, u"Tea"_s, 250, 0), i); },
         [](bool i) { checkIntegrity(MiscItemsCompanion{}, i); },
         "Invalid MiscItemsCompanion: monthPlanId: required but missing; description: required "
         "but missing; amountCents: required but missing; sortOrder: required but missing"},
        {"app settings", [](bool i) { checkIntegrity(AppSettingsCompanion::insert(), i); },
         [](bool i) { checkIntegrity(AppSettingsCompanion{}, i); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Required slots are demanded for inserts only. For month plans, the insert form has year
        // and month and passes both ways, while the empty set names those two with true and gives
        // no message with false. App settings require no slot, so their empty set passes as an
        // insert too.
        EXPECT_EQ(invalidDataMessage([&] { c.checkInsertForm(true); }), "");
        EXPECT_EQ(invalidDataMessage([&] { c.checkInsertForm(false); }), "");
        EXPECT_EQ(invalidDataMessage([&] { c.checkEmpty(true); }), c.missing);
        EXPECT_EQ(invalidDataMessage([&] { c.checkEmpty(false); }), "");
    }
}

TEST(ChangeSetIntegrityTest, NullIsRefusedOnlyWhereTheColumnIsNotNullable) {
    // Null and empty are different here. QString() is a null string and is refused for a bill's
    // name, while u""_s is empty but not null and passes. An invalid QDateTime counts as null for
    // a date. In a nullable slot both std::nullopt and a null QString are accepted.
    const struct {
        const char* name;
        std::function<void()> check;
        std::string message;
    } cases[] = {
        {"null name on update",
         [] { checkIntegrity(BillDefinitionsCompanion{.name = QString()}, false); },
         "Invalid BillDefinitionsCompanion: name: not nullable"},
        {"null override on update",
         [] {
             checkIntegrity(
                 BillDefinitionsCompanion{.nameOverride = std::nullopt, .balanceType = {}}, false);
         },
         ""},
        {"null text inside a nullable slot",
         [] { checkIntegrity(BillDefinitionsCompanion{.subtitle = QString()}, false); }, ""},
        {"empty name", [] { checkIntegrity(BillDefinitionsCompanion{.name = u""_s}, false); }, ""},
        {"invalid payout date",
         [] { checkIntegrity(PayoutsCompanion{.date = QDateTime()}, false); },
         "Invalid PayoutsCompanion: date: not nullable"},
        {"null misc date", [] { checkIntegrity(MiscItemsCompanion{.date = std::nullopt}, false); },
         ""},
        {"no range checks",
         [] {
             // Month 13, due day -4 and priority 7 get through: the check looks at missing and
             // null slots, not at ranges, so a caller cannot count on it to catch a number that
             // makes no sense.
             checkIntegrity(MonthPlansCompanion::insert(2025, 13), true);
             checkIntegrity(BillDefinitionsCompanion{.dueDay = -4, .priority = 7}, false);
         },
         ""},
        // Every failure is named, in slot order, nulls and missing slots alike.
        {"several failures on insert",
         [] {
             // Three complaints are expected in one message: paycheckId is absent, and description
             // and date are null. The null comment is allowed, and the absent isPaid is not
             // required, so neither is named.
             checkIntegrity(PayPeriodItemsCompanion{.description = QString(),
                                                    .comment = std::nullopt,
                                                    .amountCents = 5,
                                                    .date = QDateTime(),
                                                    .sortOrder = 1},
                            true);
         },
         "Invalid PayPeriodItemsCompanion: paycheckId: required but missing; description: not "
         "nullable; date: not nullable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(invalidDataMessage(c.check), c.message);
    }
}

TEST(ChangeSetColumnsTest, MapsPresentSlotsInSlotOrder) {
    // The 999 milliseconds are there to tell dropping a fraction from rounding it.
    const QDateTime day(QDate(2025, 3, 1), QTime(0, 0, 0, 999));
    // C++ wants designated initialisers in the order the members are declared, so these lines
    // cannot be shuffled. The expected map below follows the same order.
    BillDefinitionsCompanion bill{.name = u"Rent"_s,
                                  .subtitle = std::nullopt,
                                  .amountOverrideCents = 125000,
                                  .isAutoPay = true,
                                  .isFreeform = false,
                                  .nameOverride = u""_s,
                                  .sortOrder = 3};
    // Slots left absent, such as dueDay, give no entry at all, while a null one gives an entry
    // holding std::monostate. Booleans turn into the integers 1 and 0, and an empty string stays
    // text and does not become null.
    EXPECT_EQ(bill.columnMap(), (QList<ColumnValue>{
                                    {u"name"_s, u"Rent"_s},
                                    {u"subtitle"_s, std::monostate{}},
                                    {u"amount_override_cents"_s, qint64{125000}},
                                    {u"is_auto_pay"_s, qint64{1}},
                                    {u"is_freeform"_s, qint64{0}},
                                    {u"name_override"_s, u""_s},
                                    {u"sort_order"_s, qint64{3}},
                                }));
    EXPECT_TRUE(BillDefinitionsCompanion{}.columnMap().isEmpty());

    // Date-times become whole seconds, fractions dropped; a REAL stays a double.
    EXPECT_EQ(PayoutsCompanion{.date = day}.columnMap(),
              (QList<ColumnValue>{{u"date"_s, qint64{day.toSecsSinceEpoch()}}}));
    // Taking off the 999 milliseconds leaves 00:00:00.000, which must equal the stored seconds
    // times 1000. Rounding to the nearest second would have stored 00:00:01 and failed.
    EXPECT_EQ(std::get<qint64>(PayoutsCompanion{.date = day}.columnMap()[0].value) * 1000,
              day.toMSecsSinceEpoch() - 999);
    // The parentheses around the change set are needed because the preprocessor splits macro
    // arguments at commas, even inside braces. The empty braces for addition_cents stand for the
    // same null as std::monostate above.
    EXPECT_EQ((PaymentRulesCompanion{.multiplier = 0.5, .additionCents = std::nullopt}).columnMap(),
              (QList<ColumnValue>{{u"multiplier"_s, 0.5}, {u"addition_cents"_s, {}}}));
    EXPECT_EQ(MiscItemsCompanion{.date = std::optional<QDateTime>(day)}.columnMap(),
              (QList<ColumnValue>{{u"date"_s, qint64{day.toSecsSinceEpoch()}}}));
}

TEST(ChangeSetColumnsTest, TextFormShowsAbsentAndPresentSlots) {
    MiscItemsCompanion item = MiscItemsCompanion::insert(2, u"Coffee"_s, -350, 0);
    item.comment = std::nullopt;
    item.isEnabled = false;
    // Null shows as present(null), which keeps it apart from absent. Text is printed without
    // quotes, and booleans read as true or false here although the column map turns them into 1
    // and 0.
    EXPECT_EQ(item.toString(),
              u"MiscItemsCompanion(id: absent, monthPlanId: present(2), description: "
              "present(Coffee), comment: present(null), amountCents: present(-350), date: absent, "
              "isRecurring: absent, isEnabled: present(false), sortOrder: present(0))"_s);
    EXPECT_EQ(AppSettingsCompanion{}.toString(),
              u"AppSettingsCompanion(id: absent, defaultBufferCents: absent, "
              "defaultPaycheckCount: absent)"_s);
}

// Each TEST_F gets its own fixture object, and with it its own ScratchDatabase. Several tests
// insert rows whose month plan id has no row, such as 3 for a misc item, so they rely on the
// scratch database accepting that.
class ChangeSetWriteTest : public ::testing::Test {
protected:
    // The tables are created from the schema's own SQL, so the defaults the tests expect, such as
    // a buffer of 30000, are those of the real table definitions.
    void SetUp() override {
        for (const auto& table : schema::tables()) {
            scratch.exec(table.createSql);
        }
    }

    // Returns the whole record, so comparing two results also shows a change in a column the test
    // did not mean to touch. The generic lambda leaves the type of the row reader to readById.
    BillDefinition readBill(qint64 id) {
        return scratch.readById(tables::billDefinitions, id,
                                [](auto& r) { return readBillDefinition(r); });
    }

    ScratchDatabase scratch;
};

// Every slot of every change set reaches its own column.
TEST_F(ChangeSetWriteTest, EverySlotRoundTripsThroughItsColumn) {
    auto& db = scratch.db();
    // A time in whole seconds, because fractions are dropped on writing and the record read back
    // would no longer be equal.
    const QDateTime created(QDate(2024, 12, 31), QTime(23, 59, 58));
    const QDateTime day = localMidnight(2025, 1, 17);

    // The insert form supplies year and month; the other slots are set by hand with values that
    // differ from the column defaults, so a slot that was lost on the way would show up as its
    // default.
    MonthPlansCompanion plan = MonthPlansCompanion::insert(2025, 1);
    plan.openingBalanceCents = -12;
    plan.bufferAmountCents = 45000;
    plan.eatingOutBudgetCents = 8000;
    plan.createdAt = created;
    plan.clonedFromId = 9;
    const qint64 planId = insertRow(db, tables::monthPlans, plan);
    EXPECT_EQ(
        scratch.readById(tables::monthPlans, planId, [](auto& r) { return readMonthPlan(r); }),
        (MonthPlan{planId, 2025, 1, -12, 45000, 8000, created, 9}));

    // In slot order the arguments are the plan, sequence 2, the date, amount 9 and sort order 4.
    // The returned id becomes the parent of the pay period item below.
    const qint64 paycheckId = insertRow(db, tables::paycheckDefinitions,
                                        PaycheckDefinitionsCompanion::insert(planId, 2, day, 9, 4));
    EXPECT_EQ(scratch.readById(tables::paycheckDefinitions, paycheckId,
                               [](auto& r) { return readPaycheckDefinition(r); }),
              (PaycheckDefinition{paycheckId, planId, 2, day, 9, 4}));

    PayPeriodItemsCompanion item =
        PayPeriodItemsCompanion::insert(paycheckId, u"Fuel"_s, 6000, day, 3);
    item.comment = u"diesel"_s;
    item.isPaid = true;
    const qint64 itemId = insertRow(db, tables::payPeriodItems, item);
    EXPECT_EQ(scratch.readById(tables::payPeriodItems, itemId,
                               [](auto& r) { return readPayPeriodItem(r); }),
              (PayPeriodItem{itemId, paycheckId, u"Fuel"_s, u"diesel"_s, 6000, day, true, 3}));

    BillDefinitionsCompanion bill = BillDefinitionsCompanion::insert(planId, u"Card"_s, 12, 500, 7);
    bill.subtitle = u"Visa"_s;
    bill.amountOverrideCents = 600;
    bill.priority = 1;
    bill.isAutoPay = true;
    bill.isFreeform = true;
    bill.outstandingBalanceCents = 250000;
    bill.isPaid = true;
    bill.nameOverride = u"Card (Jan)"_s;
    bill.subtitleOverride = u"Visa Gold"_s;
    bill.dueDayOverride = 14;
    bill.isOutside = true;
    bill.balanceType = 3;
    bill.paymentMode = 1;
    bill.interestRateBasisPoints = 1999;
    const qint64 billId = insertRow(db, tables::billDefinitions, bill);
    // The record is filled by position, so the numbers follow the field order of BillDefinition
    // and not the order of the assignments above: sort order 7 stands just before the rate 1999. A
    // field added to the record in between shifts what follows.
    EXPECT_EQ(readBill(billId),
              (BillDefinition{
                  billId, planId, u"Card"_s,       u"Visa"_s,      12, 500,  600, 1, true, true,
                  250000, true,   u"Card (Jan)"_s, u"Visa Gold"_s, 14, true, 3,   1, 7,    1999}));

    PaymentRulesCompanion rule = PaymentRulesCompanion::insert(planId, billId, 2, 1, 5);
    rule.minimumAmountCents = 2500;
    // 0.1 has no exact binary form, yet comparing for equality works because SQLite keeps a REAL
    // as the same 8-byte double, with no detour through text.
    rule.multiplier = 0.1;
    rule.additionCents = -3;
    const qint64 ruleId = insertRow(db, tables::paymentRules, rule);
    EXPECT_EQ(
        scratch.readById(tables::paymentRules, ruleId, [](auto& r) { return readPaymentRule(r); }),
        (PaymentRule{ruleId, planId, billId, 2, 1, 2500, 0.1, -3, 5}));

    PayoutsCompanion payout = PayoutsCompanion::insert(planId, 1, u"Vet"_s, 18000, day, 6);
    payout.comment = u"cat"_s;
    payout.isPaid = true;
    const qint64 payoutId = insertRow(db, tables::payouts, payout);
    EXPECT_EQ(scratch.readById(tables::payouts, payoutId, [](auto& r) { return readPayout(r); }),
              (Payout{payoutId, planId, 1, u"Vet"_s, u"cat"_s, 18000, day, true, 6}));

    MiscItemsCompanion misc = MiscItemsCompanion::insert(planId, u"Books"_s, 4200, 8);
    misc.comment = u"two"_s;
    misc.date = day;
    misc.isRecurring = true;
    misc.isEnabled = false;
    const qint64 miscId = insertRow(db, tables::miscItems, misc);
    EXPECT_EQ(scratch.readById(tables::miscItems, miscId, [](auto& r) { return readMiscItem(r); }),
              (MiscItem{miscId, planId, u"Books"_s, u"two"_s, 4200, day, true, false, 8}));

    // Here the set carries its own id, so the row must be stored under 1 and not under an id
    // picked by the database.
    const qint64 settingsId = insertRow(
        db, tables::appSettings,
        AppSettingsCompanion{.id = 1, .defaultBufferCents = 7, .defaultPaycheckCount = 3});
    EXPECT_EQ(scratch.readById(tables::appSettings, settingsId,
                               [](auto& r) { return readAppSetting(r); }),
              (AppSetting{1, 7, 3}));
}

TEST_F(ChangeSetWriteTest, InsertWithNoSlotTakesEveryDefault) {
    // With no slot present there is no column to list, and SQLite rejects an empty column list, so
    // such an insert needs the DEFAULT VALUES form. The first row of an empty table gets id 1.
    EXPECT_EQ(insertRow(scratch.db(), tables::appSettings, AppSettingsCompanion::insert()), 1);
    EXPECT_EQ(scratch.readById(tables::appSettings, 1, [](auto& r) { return readAppSetting(r); }),
              (AppSetting{1, 30000, 1}));

    // Stored times are whole seconds, so a row made at 12:00:00.700 reads back as 12:00:00,
    // earlier than the clock just before the insert. Going one second back keeps the lower bound
    // true.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const qint64 planId =
        insertRow(scratch.db(), tables::monthPlans, MonthPlansCompanion::insert(2025, 4));
    const MonthPlan plan =
        scratch.readById(tables::monthPlans, planId, [](auto& r) { return readMonthPlan(r); });
    EXPECT_EQ(plan.openingBalanceCents, 0);
    EXPECT_EQ(plan.bufferAmountCents, 30000);
    EXPECT_EQ(plan.eatingOutBudgetCents, 0);
    EXPECT_FALSE(plan.clonedFromId.has_value());
    EXPECT_GE(plan.createdAt, before);
    EXPECT_LE(plan.createdAt, QDateTime::currentDateTime().addSecs(1));
}

TEST_F(ChangeSetWriteTest, MiscItemFromTheInsertFormTakesItsDefaults) {
    const qint64 id = insertRow(scratch.db(), tables::miscItems,
                                MiscItemsCompanion::insert(3, u"Snacks"_s, 999, 2));
    EXPECT_EQ(scratch.readById(tables::miscItems, id, [](auto& r) { return readMiscItem(r); }),
              (MiscItem{id, 3, u"Snacks"_s, std::nullopt, 999, std::nullopt, false, true, 2}));

    // And in the file itself: NULL date, 0 and 1.
    SQLite::Statement raw(scratch.db(),
                          "SELECT date IS NULL, is_recurring, is_enabled FROM misc_items");
    // Reading the columns without readMiscItem separates what is stored from how the reader turns
    // it into a record. No WHERE is needed as the table holds this one row.
    ASSERT_TRUE(raw.executeStep());
    EXPECT_EQ(raw.getColumn(0).getInt(), 1);
    EXPECT_EQ(raw.getColumn(1).getInt(), 0);
    EXPECT_EQ(raw.getColumn(2).getInt(), 1);
}

TEST_F(ChangeSetWriteTest, RefusedChangeSetsWriteNothingAndPrepareNothing) {
    const qint64 billId = insertRow(scratch.db(), tables::billDefinitions,
                                    BillDefinitionsCompanion::insert(1, u"Rent"_s, 1, 100, 0));
    const BillDefinition before = readBill(billId);

    // Created after the setup insert and read, so that those are not counted and the expected zero
    // covers just the two refused calls.
    const StatementCounter statements(scratch.db());
    // A payout made with the general form and no description.
    const std::string payoutError = invalidDataMessage([&] {
        insertRow(scratch.db(), tables::payouts,
                  PayoutsCompanion{.monthPlanId = 1,
                                   .position = 0,
                                   .amountCents = 100,
                                   .date = localMidnight(2025, 2, 3),
                                   .sortOrder = 0});
    });
    EXPECT_EQ(payoutError, "Invalid PayoutsCompanion: description: required but missing");

    const std::string billError = invalidDataMessage([&] {
        // The sort order of 4 would be fine by itself, but one bad slot refuses the whole set; the
        // comparison with `before` at the end shows that it was not written either.
        updateRow(scratch.db(), tables::billDefinitions, billId,
                  BillDefinitionsCompanion{.name = QString(), .sortOrder = 4});
    });
    EXPECT_EQ(billError, "Invalid BillDefinitionsCompanion: name: not nullable");
    // Has to stay ahead of the checks below, which run statements of their own.
    EXPECT_EQ(statements.count(), 0);

    EXPECT_EQ(scratch.count(tables::payouts), 0);
    EXPECT_EQ(readBill(billId), before);
}

TEST_F(ChangeSetWriteTest, UpdateWritesOnlyPresentSlotsAndCountsRows) {
    BillDefinitionsCompanion insert = BillDefinitionsCompanion::insert(1, u"Rent"_s, 1, 100, 0);
    insert.nameOverride = u"Rent (March)"_s;
    insert.outstandingBalanceCents = 5000;
    const qint64 billId = insertRow(scratch.db(), tables::billDefinitions, insert);
    const BillDefinition before = readBill(billId);

    // A null override clears the override and nothing else.
    EXPECT_EQ(updateRow(scratch.db(), tables::billDefinitions, billId,
                        BillDefinitionsCompanion{.nameOverride = std::nullopt}),
              1);
    // Starting from the full record read before the update makes the comparison cover the
    // untouched columns too, such as the outstanding balance of 5000.
    BillDefinition expected = before;
    expected.nameOverride = std::nullopt;
    EXPECT_EQ(readBill(billId), expected);

    EXPECT_EQ(updateRow(scratch.db(), tables::billDefinitions, billId,
                        BillDefinitionsCompanion{.isPaid = true, .sortOrder = 6}),
              1);
    // `expected` is carried on from the first update, so this also checks that the cleared name
    // override stays cleared when later updates leave that slot absent.
    expected.isPaid = true;
    expected.sortOrder = 6;
    EXPECT_EQ(readBill(billId), expected);

    // No such row: nothing changes.
    EXPECT_EQ(updateRow(scratch.db(), tables::billDefinitions, billId + 1,
                        BillDefinitionsCompanion{.isPaid = false}),
              0);
    EXPECT_EQ(readBill(billId), expected);
}

TEST_F(ChangeSetWriteTest, UpdateWithEverySlotAbsentRunsNothing) {
    const qint64 billId = insertRow(scratch.db(), tables::billDefinitions,
                                    BillDefinitionsCompanion::insert(1, u"Rent"_s, 1, 100, 0));
    // A result of 0 is also what an update of a missing row gives, so the return value alone would
    // not prove that nothing ran. The counter does, and the bill exists, so a statement sent for
    // it would have had a row to match.
    const StatementCounter statements(scratch.db());
    EXPECT_EQ(updateRow(scratch.db(), tables::billDefinitions, billId, BillDefinitionsCompanion{}),
              0);
    EXPECT_EQ(statements.count(), 0);
}

TEST_F(ChangeSetWriteTest, TextIsBoundNotSpliced) {
    // Pasted into the SQL text, the leading quote and bracket would end the VALUES list and the
    // rest would drop month_plans. The count at the end shows that the table is still there with
    // its one row.
    const QString hostile = u"'); DROP TABLE month_plans; --"_s;
    // Mixes both kinds of quotes, a semicolon, accented letters and a character outside the basic
    // plane, which takes two UTF-16 units in a QString. This text goes through an update, the one
    // above through an insert, so both paths are covered.
    const QString quotes = u"\"quoted\" O'Brien; \u00e9t\u00e9 \U0001F600"_s;
    const qint64 planId =
        insertRow(scratch.db(), tables::monthPlans, MonthPlansCompanion::insert(2025, 3));
    const qint64 payoutId =
        insertRow(scratch.db(), tables::payouts,
                  PayoutsCompanion::insert(planId, 0, hostile, 1, localMidnight(2025, 3, 2), 0));
    EXPECT_EQ(
        updateRow(scratch.db(), tables::payouts, payoutId, PayoutsCompanion{.comment = quotes}), 1);

    const Payout payout =
        scratch.readById(tables::payouts, payoutId, [](auto& r) { return readPayout(r); });
    EXPECT_EQ(payout.description, hostile);
    EXPECT_EQ(payout.comment, quotes);
    EXPECT_EQ(scratch.count(tables::monthPlans), 1);
}

// Dates are stored as the Unix time of local midnight and come back as that same local date,
// in zones with and without daylight saving.
TEST_F(ChangeSetWriteTest, LocalMidnightRoundTripsInEveryZone) {
    // New York shifts by a full hour and Lord Howe by half an hour; UTC and Kolkata have no
    // daylight saving, but Kolkata lies five and a half hours off UTC.
    const char* zones[] = {"UTC", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata"};
    // 9 March and 2 November 2025 are the days New York changes its clocks, at 02:00, so midnight
    // still exists but the day is not 24 hours long. The last day of 1969 gives a negative Unix
    // time in these zones.
    const QDate dates[] = {QDate(2025, 3, 1), QDate(2024, 3, 1), QDate(2025, 3, 9),
                           QDate(2025, 11, 2), QDate(1969, 12, 31)};
    for (const char* zone : zones) {
        // The zone must be in force before `midnight` is built and until the row has been read
        // back, since both conversions use the current local zone.
        const TimeZoneGuard scope(zone);
        for (const QDate& date : dates) {
            SCOPED_TRACE(std::string(zone) + " " + date.toString(Qt::ISODate).toStdString());
            const QDateTime midnight(date, QTime(0, 0));
            // Rows pile up across zones and dates, so each pass finds its own by id. The extra 250
            // milliseconds must be gone when the date comes back.
            const qint64 id =
                insertRow(scratch.db(), tables::payouts,
                          PayoutsCompanion::insert(1, 0, u"Trip"_s, 1, midnight.addMSecs(250), 0));

            SQLite::Statement raw(scratch.db(), "SELECT date FROM payouts WHERE id = ?");
            // qint64 and int64_t can be different types of the same width, and the cast picks the
            // matching bind overload.
            raw.bind(1, static_cast<int64_t>(id));
            ASSERT_TRUE(raw.executeStep());
            // Before 1970 dropping the fraction has to mean rounding down. In UTC the last date
            // plus 250 milliseconds is -86399.75 seconds and -86400 is expected; cutting toward
            // zero would give -86399.
            EXPECT_EQ(raw.getColumn(0).getInt64(), midnight.toSecsSinceEpoch());

            const Payout payout =
                scratch.readById(tables::payouts, id, [](auto& r) { return readPayout(r); });
            EXPECT_EQ(payout.date, midnight);
            // Equality of QDateTime compares points in time, so a value returned in another zone
            // could pass the line above. The date and time checks make sure it reads as local
            // midnight.
            EXPECT_EQ(payout.date.date(), date);
            EXPECT_EQ(payout.date.time(), QTime(0, 0));
        }
    }
}

}  // namespace
