// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/records.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>
#include <QTimeZone>
#include <functional>

#include "database/record_text.h"
#include "database/tables.h"
#include "record_test_support.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// Builds the moment in the system time zone, since a QDateTime made from a date and a time alone
// is local time. The time defaults to midnight, so a bare date gives the start of that day on the
// local clock.
QDateTime localDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                        int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Gives the epoch seconds as text to splice into an INSERT. Milliseconds are dropped, so a moment
// compares equal after a round trip through the table only if it is a whole second, as those from
// localDateTime() are.
QString secs(const QDateTime& dateTime) {
    return QString::number(dateTime.toSecsSinceEpoch());
}

// Runs each test against the program's real schema in an empty file. gtest builds a new fixture
// object per test, so no rows carry over and the first row a test inserts can be read back as id
// 1.
class RowRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& table : schema::tables()) {
            scratch.exec(table.createSql);
        }
    }

    ScratchDatabase scratch;
};

// Every column of every table, filled by plain SQL, comes back in the right field.
TEST_F(RowRecordsTest, ReadsEveryColumnOfEveryTable) {
    // One moment has hours, minutes and seconds that are not zero, the other is a local midnight.
    // A reader that kept only the day would pass on payDay but fail on created.
    const QDateTime created = localDateTime(2025, 4, 1, 9, 15, 2);
    const QDateTime payDay = localDateTime(2025, 4, 15);
    // Columns that are easy to mix up get different values, here a negative opening balance of
    // -1250 against a buffer of 40000 and a budget of 9000. A reader that swapped two of them
    // would fail the comparison below.
    scratch.exec(
        u"INSERT INTO month_plans (year, month, opening_balance_cents, buffer_amount_cents, "
        "eating_out_budget_cents, created_at, cloned_from_id) VALUES (2025, 4, -1250, 40000, "
        "9000, "_s +
        secs(created) + u", 2)"_s);
    scratch.exec(
        u"INSERT INTO paycheck_definitions (month_plan_id, sequence, date, amount_cents, "
        "sort_order) VALUES (1, 2, "_s +
        secs(payDay) + u", 250000, 3)"_s);
    scratch.exec(
        u"INSERT INTO pay_period_items (paycheck_id, description, comment, amount_cents, date, "
        "is_paid, sort_order) VALUES (1, 'Groceries', 'weekly', 8450, "_s +
        secs(payDay) + u", 1, 6)"_s);
    // The only month plan here has id 1, yet this row says 7 so that month_plan_id cannot be
    // confused with the bill's own id. That relies on the scratch connection not enforcing a link
    // between the two tables. Each base value also differs from its override: 120000 against
    // 125000 cents, due day 3 against 5.
    scratch.exec(
        u"INSERT INTO bill_definitions (month_plan_id, name, subtitle, due_day, "
        "default_amount_cents, amount_override_cents, priority, is_auto_pay, is_freeform, "
        "outstanding_balance_cents, is_paid, name_override, subtitle_override, due_day_override, "
        "is_outside, balance_type, payment_mode, sort_order, interest_rate_basis_points) VALUES "
        "(7, 'Rent', 'Flat 2', 3, 120000, 125000, 2, 1, 0, 990000, 1, 'Rent (May)', 'moved', 5, "
        "1, 2, 1, 4, 1999)"_s);
    // The multiplier 0.1 has no exact binary form. The comparison below holds because SQLite and
    // the compiler both round the literal to the same double, and nothing may narrow it on the
    // way.
    scratch.exec(
        u"INSERT INTO payment_rules (month_plan_id, bill_definition_id, math_source, rule_type, "
        "minimum_amount_cents, multiplier, addition_cents, sort_order) VALUES (1, 1, 3, 2, 2500, "
        "0.1, -700, 9)"_s);
    scratch.exec(
        u"INSERT INTO payouts (month_plan_id, position, description, comment, amount_cents, "
        "date, is_paid, sort_order) VALUES (1, 1, 'Dentist', 'Dr. Oz', 18000, "_s +
        secs(payDay) + u", 1, 2)"_s);
    scratch.exec(
        u"INSERT INTO misc_items (month_plan_id, description, comment, amount_cents, date, "
        "is_recurring, is_enabled, sort_order) VALUES (1, 'Coffee', 'beans', 1299, "_s +
        secs(payDay) + u", 1, 0, 8)"_s);
    scratch.exec(u"INSERT INTO app_settings DEFAULT VALUES"_s);
    // Both values differ from those an AppSetting has when nothing is read into it (30000 and 1),
    // so a reader that skipped a column could not pass by leaving the field at its default.
    scratch.exec(
        u"UPDATE app_settings SET default_buffer_cents = 55000, "
        "default_paycheck_count = 2"_s);

    // The lambda calls the reader with the row alone. Readers such as readPayout() can also be
    // given an alias and a date store, which a bare function name passed to readById() could not
    // leave out. The parentheses around the expected record keep the commas inside its braces from
    // being taken as separators between macro arguments.
    EXPECT_EQ(scratch.readById(tables::monthPlans, 1, [](auto& r) { return readMonthPlan(r); }),
              (MonthPlan{.id = 1,
                         .year = 2025,
                         .month = 4,
                         .openingBalanceCents = -1250,
                         .bufferAmountCents = 40000,
                         .eatingOutBudgetCents = 9000,
                         .createdAt = created,
                         .clonedFromId = 2}));
    EXPECT_EQ(scratch.readById(tables::paycheckDefinitions, 1,
                               [](auto& r) { return readPaycheckDefinition(r); }),
              (PaycheckDefinition{.id = 1,
                                  .monthPlanId = 1,
                                  .sequence = 2,
                                  .date = payDay,
                                  .amountCents = 250000,
                                  .sortOrder = 3}));
    EXPECT_EQ(
        scratch.readById(tables::payPeriodItems, 1, [](auto& r) { return readPayPeriodItem(r); }),
        (PayPeriodItem{.id = 1,
                       .paycheckId = 1,
                       .description = u"Groceries"_s,
                       .comment = u"weekly"_s,
                       .amountCents = 8450,
                       .date = payDay,
                       .isPaid = true,
                       .sortOrder = 6}));
    EXPECT_EQ(
        scratch.readById(tables::billDefinitions, 1, [](auto& r) { return readBillDefinition(r); }),
        (BillDefinition{.id = 1,
                        .monthPlanId = 7,
                        .name = u"Rent"_s,
                        .subtitle = u"Flat 2"_s,
                        .dueDay = 3,
                        .defaultAmountCents = 120000,
                        .amountOverrideCents = 125000,
                        .priority = 2,
                        .isAutoPay = true,
                        .isFreeform = false,
                        .outstandingBalanceCents = 990000,
                        .isPaid = true,
                        .nameOverride = u"Rent (May)"_s,
                        .subtitleOverride = u"moved"_s,
                        .dueDayOverride = 5,
                        .isOutside = true,
                        .balanceType = 2,
                        .paymentMode = 1,
                        .sortOrder = 4,
                        .interestRateBasisPoints = 1999}));
    EXPECT_EQ(scratch.readById(tables::paymentRules, 1, [](auto& r) { return readPaymentRule(r); }),
              (PaymentRule{.id = 1,
                           .monthPlanId = 1,
                           .billDefinitionId = 1,
                           .mathSource = 3,
                           .ruleType = 2,
                           .minimumAmountCents = 2500,
                           .multiplier = 0.1,
                           .additionCents = -700,
                           .sortOrder = 9}));
    EXPECT_EQ(scratch.readById(tables::payouts, 1, [](auto& r) { return readPayout(r); }),
              (Payout{.id = 1,
                      .monthPlanId = 1,
                      .position = 1,
                      .description = u"Dentist"_s,
                      .comment = u"Dr. Oz"_s,
                      .amountCents = 18000,
                      .date = payDay,
                      .isPaid = true,
                      .sortOrder = 2}));
    EXPECT_EQ(scratch.readById(tables::miscItems, 1, [](auto& r) { return readMiscItem(r); }),
              (MiscItem{.id = 1,
                        .monthPlanId = 1,
                        .description = u"Coffee"_s,
                        .comment = u"beans"_s,
                        .amountCents = 1299,
                        .date = payDay,
                        .isRecurring = true,
                        .isEnabled = false,
                        .sortOrder = 8}));
    EXPECT_EQ(scratch.readById(tables::appSettings, 1, [](auto& r) { return readAppSetting(r); }),
              (AppSetting{.id = 1, .defaultBufferCents = 55000, .defaultPaycheckCount = 2}));
}

TEST_F(RowRecordsTest, NullableColumnsReadAsEmptyOptionals) {
    // Columns that are not named here take the defaults of the schema, which is NULL for the
    // optional ones. The name is given as empty text on purpose, to set it apart from NULL.
    scratch.exec(
        u"INSERT INTO bill_definitions (month_plan_id, name, due_day, default_amount_cents, "
        "sort_order) VALUES (7, '', 28, 4500, 5)"_s);
    const BillDefinition bill =
        scratch.readById(tables::billDefinitions, 1, [](auto& r) { return readBillDefinition(r); });
    // Fields not listed keep the defaults of BillDefinition. The comparison therefore also checks
    // that the defaults in the schema and those in the record agree, for example for priority and
    // the flags; changing one side alone breaks this test.
    EXPECT_EQ(bill, (BillDefinition{.id = 1,
                                    .monthPlanId = 7,
                                    .name = u""_s,
                                    .dueDay = 28,
                                    .defaultAmountCents = 4500,
                                    .sortOrder = 5}));
    // Empty text is text, not a null string.
    EXPECT_FALSE(bill.name.isNull());
    EXPECT_FALSE(bill.subtitle.has_value());
    EXPECT_FALSE(bill.amountOverrideCents.has_value());
    EXPECT_FALSE(bill.balanceType.has_value());
    EXPECT_FALSE(bill.interestRateBasisPoints.has_value());

    scratch.exec(
        u"INSERT INTO misc_items (month_plan_id, description, amount_cents, sort_order) "
        "VALUES (1, 'Gift', 500, 0)"_s);
    const MiscItem item =
        scratch.readById(tables::miscItems, 1, [](auto& r) { return readMiscItem(r); });
    EXPECT_FALSE(item.date.has_value());
    EXPECT_FALSE(item.comment.has_value());
    // The INSERT names neither flag, so these are the schema's own defaults: a new item is enabled
    // and does not recur.
    EXPECT_TRUE(item.isEnabled);
    EXPECT_FALSE(item.isRecurring);

    scratch.exec(
        u"INSERT INTO payment_rules (month_plan_id, bill_definition_id, math_source, rule_type, "
        "sort_order) VALUES (1, 0, 0, 0, 0)"_s);
    const PaymentRule rule =
        scratch.readById(tables::paymentRules, 1, [](auto& r) { return readPaymentRule(r); });
    EXPECT_FALSE(rule.multiplier.has_value());
    EXPECT_FALSE(rule.minimumAmountCents.has_value());
}

// Two tables with the same column names in one result row, told apart by their aliases.
TEST_F(RowRecordsTest, ReadsAliasPrefixedColumnsOfAJoin) {
    scratch.exec(u"INSERT INTO month_plans (id, year, month, created_at) VALUES (4, 2025, 6, 0)"_s);
    scratch.exec(
        u"INSERT INTO paycheck_definitions (month_plan_id, sequence, date, amount_cents, "
        "sort_order) VALUES (4, 1, 86400, 100, 11)"_s);
    scratch.exec(
        u"INSERT INTO pay_period_items (paycheck_id, description, amount_cents, date, "
        "sort_order) VALUES (1, 'Fuel', 6000, 172800, 22)"_s);

    // Both tables have id, date and sort_order, so a plain SELECT * would return those names
    // twice. aliasedColumns() names each result column after its alias, as in "p.date" and
    // "i.date", and the alias must be the same one used in the FROM clause and passed to the
    // reader.
    const QString sql = u"SELECT "_s + aliasedColumns(tables::paycheckDefinitions, u"p") + u", "_s +
                        aliasedColumns(tables::payPeriodItems, u"i") +
                        u" FROM paycheck_definitions AS p JOIN pay_period_items AS i "
                        "ON i.paycheck_id = p.id"_s;
    SQLite::Statement query(scratch.db(), sql.toStdString());
    ASSERT_TRUE(query.executeStep());

    // Both records come from the same stepped row. The alias alone decides which columns a reader
    // picks, so no second step is needed between the two calls.
    const PaycheckDefinition paycheck = readPaycheckDefinition(query, u"p"_s);
    const PayPeriodItem item = readPayPeriodItem(query, u"i"_s);
    EXPECT_EQ(paycheck.id, 1);
    EXPECT_EQ(paycheck.monthPlanId, 4);
    // The sort orders 11 and 22, like the dates one day apart, show which table a value came from.
    // The ids could not, as both rows have id 1.
    EXPECT_EQ(paycheck.sortOrder, 11);
    EXPECT_EQ(paycheck.date, QDateTime::fromSecsSinceEpoch(86400));
    EXPECT_EQ(item.paycheckId, 1);
    EXPECT_EQ(item.description, u"Fuel"_s);
    EXPECT_EQ(item.sortOrder, 22);
    EXPECT_EQ(item.date, QDateTime::fromSecsSinceEpoch(172800));

    // Without the alias the prefixed names are not found.
    EXPECT_THROW(readPayPeriodItem(query), SQLite::Exception);
}

// Rows read one after the other share one conversion of each stored date; every row still gets
// exactly the date-time in the system zone that converting its own value alone gives: repeated
// values, the hour that recurs when clocks go back (with or without a change of daylight saving,
// Moscow 2014), a day that starts at 01:00 and a date before 1970.
TEST_F(RowRecordsTest, RowsSharingStoredDatesReadWhatEachValueAloneReads) {
    // Each list repeats a value, so a stored conversion is used again. In New York 1762061400 is
    // 01:30 at UTC-4 and one hour later it is 01:30 again at UTC-5. In Santiago the repeated time
    // is 23:30, and 1757217600 is the day that starts at 01:00. Lord Howe goes back by only half
    // an hour, so 1800 seconds give the same clock time. In Moscow the later value reads 01:30 and
    // the earlier one 01:45, so the clock runs backwards between them.
    const struct {
        const char* zone;
        QList<qint64> storedSeconds;
    } cases[] = {
        {"America/New_York",
         {1740805200, 1740805200, 1762061400, 1762061400 + 3600, 1762061400, -86400}},
        {"America/Santiago", {1757217600, 1743906600, 1743906600 + 3600, 1757217600}},
        {"Australia/Lord_Howe", {1743863400, 1743863400 + 1800, 1743863400}},
        {"UTC", {0, 86400, 0}},
        {"Europe/Moscow", {1414273500, 1414276200, 1414273500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // The zone is switched before anything is converted and stays so for this pass of the
        // loop. The stored numbers are epoch seconds and do not depend on it.
        const TimeZoneGuard zone(c.zone);
        // Rows of the previous zone must go, because the query below reads the whole table and
        // expects exactly one row per listed value.
        scratch.exec(u"DELETE FROM payouts"_s);
        for (const qint64 seconds : c.storedSeconds) {
            scratch.exec(
                u"INSERT INTO payouts (month_plan_id, position, description, amount_cents, date, "
                "sort_order) VALUES (1, 0, 'Trip', 1, %1, 0)"_s.arg(seconds));
        }
        // Ids rise in the order of insertion, so sorting by them makes the rows line up with
        // storedSeconds in the loop below.
        SQLite::Statement query(scratch.db(), "SELECT * FROM payouts ORDER BY id");
        // Made anew for each zone, because a date converted under one zone would be wrong under
        // the next, but shared by all rows of this zone. The second 01:30 is thus read while the
        // first may still be remembered.
        StoredDates dates;
        for (const qint64 seconds : c.storedSeconds) {
            SCOPED_TRACE(seconds);
            ASSERT_TRUE(query.executeStep());
            // The empty alias selects the plain column names of SELECT *, and the last argument
            // lends the reader the shared store of dates.
            const QDateTime read = readPayout(query, {}, &dates).date;
            const QDateTime alone =
                QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::systemTimeZone());
            // Comparing the two date-times with == would test only the instant. Date, time and
            // offset are checked one by one because the two 01:30 readings in New York differ in
            // nothing on the clock, only in the offset of -14400 against -18000 seconds.
            EXPECT_EQ(read.toSecsSinceEpoch(), seconds);
            EXPECT_EQ(read.date(), alone.date());
            EXPECT_EQ(read.time(), alone.time());
            EXPECT_EQ(read.offsetFromUtc(), alone.offsetFromUtc());
            // Pins the kind of result as well: a date-time that carries the system zone
            // explicitly, not one marked as plain local time.
            EXPECT_EQ(read.timeSpec(), Qt::TimeZone);
            EXPECT_EQ(read.timeZone(), QTimeZone::systemTimeZone());
        }
    }
}

TEST_F(RowRecordsTest, AliasedColumnsRefusesAnUnknownTable) {
    // Pins the exact text that the readers depend on: every column qualified by the alias and
    // renamed to alias, dot and column, with commas between the entries and none after the last.
    EXPECT_EQ(aliasedColumns(tables::appSettings, u"s"),
              uR"("s"."id" AS "s.id", "s"."default_buffer_cents" AS "s.default_buffer_cents", )"
              uR"("s"."default_paycheck_count" AS "s.default_paycheck_count")"_s);
    EXPECT_THROW(aliasedColumns(u"month_payment_rules", u"r"), std::invalid_argument);
}

// A loose copy of misc_items without constraints lets each column hold NULL or odd values.
class LooseRowTest : public ::testing::Test {
protected:
    // The table has the column names that readMiscItem() looks up, but no primary key and no NOT
    // NULL. Under the real schema an UPDATE to NULL could be rejected before the reader ever saw
    // the value.
    void SetUp() override {
        scratch.exec(
            u"CREATE TABLE misc_items (id INTEGER, month_plan_id INTEGER, description TEXT, "
            "comment TEXT, amount_cents INTEGER, date INTEGER, is_recurring INTEGER, "
            "is_enabled INTEGER, sort_order INTEGER)"_s);
        scratch.exec(u"INSERT INTO misc_items VALUES (1, 2, 'Coffee', 'beans', 300, 0, 0, 1, 4)"_s);
    }

    ScratchDatabase scratch;
};

// Sets one column at a time to NULL and reads the row under plain and under aliased names. A
// nullable column must read without an error; any other must raise a RowReadError that names the
// column.
TEST_F(LooseRowTest, NullFailsTheReadOnlyInColumnsThatAreNotNullable) {
    struct Case {
        const char16_t* column;
        bool nullable;
    };
    const Case cases[] = {
        {u"id", false},           {u"month_plan_id", false}, {u"description", false},
        {u"comment", true},       {u"amount_cents", false},  {u"date", true},
        {u"is_recurring", false}, {u"is_enabled", false},    {u"sort_order", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.column).toStdString());
        // No WHERE clause is needed, as the table holds a single row. The row is also read without
        // a filter below, since looking it up by id would find nothing in the case where id itself
        // is NULL.
        scratch.exec(u"UPDATE misc_items SET "_s + quoted(c.column) + u" = NULL"_s);
        for (const QString& alias : {QString(), u"m"_s}) {
            const QString select = alias.isEmpty()
                                       ? u"SELECT * FROM misc_items"_s
                                       : u"SELECT "_s + aliasedColumns(tables::miscItems, alias) +
                                             u" FROM misc_items AS m"_s;
            SQLite::Statement query(scratch.db(), select.toStdString());
            ASSERT_TRUE(query.executeStep());
            if (c.nullable) {
                EXPECT_NO_THROW(readMiscItem(query, alias));
            } else {
                // The name expected in the message is the one in the result row, such as
                // amount_cents for the plain query and m.amount_cents for the aliased one.
                const std::string expectedName =
                    (alias.isEmpty() ? QString() : alias + u'.').toStdString() +
                    QString::fromUtf16(c.column).toStdString();
                // EXPECT_THROW would check the type but not the message. If the read returns,
                // ADD_FAILURE reports it, and an exception of another type is not caught here and
                // fails the test.
                try {
                    readMiscItem(query, alias);
                    ADD_FAILURE() << "read of NULL in " << expectedName << " succeeded";
                } catch (const RowReadError& error) {
                    // The quotes are part of the search, so a message that names "m.id" does not
                    // count as naming "id".
                    EXPECT_NE(std::string(error.what()).find('"' + expectedName + '"'),
                              std::string::npos)
                        << error.what();
                }
            }
        }
        // Put the row back for the next case.
        scratch.exec(u"DELETE FROM misc_items"_s);
        // Without this the column from this pass would stay NULL, and the next case would fail on
        // it instead of on its own column.
        scratch.exec(u"INSERT INTO misc_items VALUES (1, 2, 'Coffee', 'beans', 300, 0, 0, 1, 4)"_s);
    }
}

TEST_F(LooseRowTest, BooleansReadZeroAsFalseAndAnythingElseAsTrue) {
    const struct {
        const char16_t* stored;
        bool expected;
    } cases[] = {{u"0", false}, {u"1", true}, {u"2", true}, {u"-1", true}, {u"7", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.stored).toStdString());
        // Both flags get the same number. Since an item is enabled by default, storing 0 also
        // shows that is_enabled is really read and not left at its default of true.
        scratch.exec(u"UPDATE misc_items SET is_recurring = "_s + QString::fromUtf16(c.stored) +
                     u", is_enabled = "_s + QString::fromUtf16(c.stored));
        const MiscItem item =
            scratch.readById(tables::miscItems, 1, [](auto& r) { return readMiscItem(r); });
        EXPECT_EQ(item.isRecurring, c.expected);
        EXPECT_EQ(item.isEnabled, c.expected);
    }
}

TEST_F(RowRecordsTest, RecordsReadTwiceAreEqualUntilAnyFieldDiffers) {
    scratch.exec(
        u"INSERT INTO bill_definitions (month_plan_id, name, subtitle, due_day, "
        "default_amount_cents, sort_order) VALUES (7, 'Rent', 'Flat', 3, 120000, 4)"_s);
    // Each call runs a new statement, so the records compared below are built separately from the
    // stored row and share no read.
    const auto read = [&] {
        return scratch.readById(tables::billDefinitions, 1,
                                [](auto& r) { return readBillDefinition(r); });
    };
    const BillDefinition first = read();
    const BillDefinition second = read();
    EXPECT_EQ(first, second);
    EXPECT_EQ(qHash(first), qHash(second));
    // Equal records must hash alike under any seed, because Qt's hash containers may use one other
    // than the default.
    EXPECT_EQ(qHash(first, 17), qHash(second, 17));
    EXPECT_EQ(first, first);

    scratch.exec(u"UPDATE bill_definitions SET sort_order = 5"_s);
    const BillDefinition moved = read();
    EXPECT_NE(moved, first);
    // A hash may collide for unequal records without breaking a container. The test asks for more
    // than that, so that a field left out of the hash shows up.
    EXPECT_NE(qHash(moved), qHash(first));
    // first and second are equal and collapse into one entry, so three records leave two.
    EXPECT_EQ(QSet<BillDefinition>({first, second, moved}).size(), 2);

    // Every field takes part in equality and hash, including a null against a zero.
    const std::function<void(BillDefinition&)> changes[] = {
        [](BillDefinition& b) { b.id += 1; },
        [](BillDefinition& b) { b.monthPlanId += 1; },
        [](BillDefinition& b) { b.name = u"Rent!"_s; },
        [](BillDefinition& b) { b.subtitle = std::nullopt; },
        [](BillDefinition& b) { b.dueDay += 1; },
        [](BillDefinition& b) { b.defaultAmountCents += 1; },
        [](BillDefinition& b) { b.amountOverrideCents = 0; },
        [](BillDefinition& b) { b.priority = 1; },
        [](BillDefinition& b) { b.isAutoPay = true; },
        [](BillDefinition& b) { b.isFreeform = true; },
        [](BillDefinition& b) { b.outstandingBalanceCents = 0; },
        [](BillDefinition& b) { b.isPaid = true; },
        [](BillDefinition& b) { b.nameOverride = u""_s; },
        [](BillDefinition& b) { b.subtitleOverride = u"x"_s; },
        [](BillDefinition& b) { b.dueDayOverride = 3; },
        [](BillDefinition& b) { b.isOutside = true; },
        [](BillDefinition& b) { b.balanceType = 0; },
        [](BillDefinition& b) { b.paymentMode = 1; },
        [](BillDefinition& b) { b.sortOrder += 1; },
    };
    int index = 0;
    // Each change is applied to a new copy of first, so exactly one field differs in each
    // comparison. The bill was stored without an amount override, so setting it to 0 tests a null
    // against a zero, and the empty name override tests a null against empty text.
    for (const auto& change : changes) {
        // The trace shows the position in the list, counted from 0, because the lambdas have no
        // name to print. A failure at 6, for instance, is the amount override.
        SCOPED_TRACE(index++);
        BillDefinition changed = first;
        change(changed);
        EXPECT_NE(changed, first);
        EXPECT_NE(qHash(changed), qHash(first));
    }
}

TEST(RecordTextTest, ShowsEveryFieldWithNullsBooleansDoublesAndLocalTimes) {
    // The creation time is built in local time and shown in local time, so the expected text does
    // not depend on the zone of the machine.
    const MonthPlan plan{.id = 3,
                         .year = 2025,
                         .month = 4,
                         .openingBalanceCents = 0,
                         .bufferAmountCents = 30000,
                         .eatingOutBudgetCents = 0,
                         .createdAt = localDateTime(2025, 4, 1, 9, 15, 2),
                         .clonedFromId = std::nullopt};
    EXPECT_EQ(toString(plan),
              u"MonthPlan(id: 3, year: 2025, month: 4, openingBalanceCents: 0, "
              "bufferAmountCents: 30000, eatingOutBudgetCents: 0, createdAt: 2025-04-01 "
              "09:15:02.000, clonedFromId: null)"_s);

    // Null, zero and empty text must stay distinct: the override amount of 0 shows as 0, the
    // missing balance as null, and the empty name override as nothing at all between the colon and
    // the comma.
    const BillDefinition bill{.id = 1,
                              .monthPlanId = 7,
                              .name = u"Rent"_s,
                              .subtitle = std::nullopt,
                              .dueDay = 3,
                              .defaultAmountCents = -5,
                              .amountOverrideCents = 0,
                              .priority = 2,
                              .isAutoPay = true,
                              .isFreeform = false,
                              .outstandingBalanceCents = std::nullopt,
                              .isPaid = false,
                              .nameOverride = u""_s,
                              .subtitleOverride = std::nullopt,
                              .dueDayOverride = std::nullopt,
                              .isOutside = true,
                              .balanceType = 3,
                              .paymentMode = 1,
                              .sortOrder = 9,
                              .interestRateBasisPoints = 1999};
    EXPECT_EQ(toString(bill),
              u"BillDefinition(id: 1, monthPlanId: 7, name: Rent, subtitle: null, dueDay: 3, "
              "defaultAmountCents: -5, amountOverrideCents: 0, priority: 2, isAutoPay: true, "
              "isFreeform: false, outstandingBalanceCents: null, isPaid: false, nameOverride: , "
              "subtitleOverride: null, dueDayOverride: null, isOutside: true, balanceType: 3, "
              "paymentMode: 1, sortOrder: 9, interestRateBasisPoints: 1999)"_s);

    // Doubles are shown with as many digits as it takes to read the same value back, and no more.
    // So 2.0 becomes 2, while a third needs sixteen digits; a fixed six digits would show 0.333333
    // and hide small differences.
    const struct {
        std::optional<double> multiplier;
        const char16_t* shown;
    } rules[] = {{0.1, u"0.1"},
                 {2.0, u"2"},
                 {1.0 / 3.0, u"0.3333333333333333"},
                 {-1.25, u"-1.25"},
                 {std::nullopt, u"null"}};
    for (const auto& r : rules) {
        // Only id and multiplier are set. The rest shows the defaults of the record: 0 for plain
        // numbers and null for the optional ones.
        EXPECT_EQ(toString(PaymentRule{.id = 2, .multiplier = r.multiplier}),
                  u"PaymentRule(id: 2, monthPlanId: 0, billDefinitionId: 0, mathSource: 0, "
                  "ruleType: 0, minimumAmountCents: null, multiplier: "_s +
                      QString::fromUtf16(r.shown) + u", additionCents: null, sortOrder: 0)"_s);
    }

    EXPECT_EQ(toString(MiscItem{.id = 5, .description = u"Tea"_s, .amountCents = 250}),
              u"MiscItem(id: 5, monthPlanId: 0, description: Tea, comment: null, amountCents: "
              "250, date: null, isRecurring: false, isEnabled: true, sortOrder: 0)"_s);
    EXPECT_EQ(toString(AppSetting{}),
              u"AppSetting(id: 1, defaultBufferCents: 30000, defaultPaycheckCount: 1)"_s);
}

// The value is given in UTC on purpose. Text that printed the value's own clock reading would show
// 05:00, so the expected midnight proves that the moment is converted to the system zone first.
TEST(RecordTextTest, ShowsDateTimesInLocalTime) {
    const TimeZoneGuard zone("America/New_York");
    // 2025-03-01 05:00:00 UTC is local midnight in New York (EST, UTC-5).
    const QDateTime utc(QDate(2025, 3, 1), QTime(5, 0), Qt::UTC);
    EXPECT_EQ(toString(PaycheckDefinition{.date = utc}),
              u"PaycheckDefinition(id: 0, monthPlanId: 0, sequence: 0, date: 2025-03-01 "
              "00:00:00.000, amountCents: 0, sortOrder: 0)"_s);
}

}  // namespace
