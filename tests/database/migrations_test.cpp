// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include "database/app_database.h"
#include "database/month_dao.h"
#include "database/schema.h"
#include "database_test_support.h"

using namespace Qt::StringLiterals;

namespace {

// bill_definitions as version 1 wrote it: none of the per-month overrides and payment settings.
const QString billsVersion1 =
    uR"(CREATE TABLE "bill_definitions" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "month_plan_id" INTEGER NOT NULL, "name" TEXT NOT NULL, "subtitle" TEXT NULL, "due_day" INTEGER NOT NULL, "default_amount_cents" INTEGER NOT NULL, "amount_override_cents" INTEGER NULL, "priority" INTEGER NOT NULL DEFAULT 0, "is_auto_pay" INTEGER NOT NULL DEFAULT 0 CHECK ("is_auto_pay" IN (0, 1)), "is_freeform" INTEGER NOT NULL DEFAULT 0 CHECK ("is_freeform" IN (0, 1)), "outstanding_balance_cents" INTEGER NULL, "is_paid" INTEGER NOT NULL DEFAULT 0 CHECK ("is_paid" IN (0, 1)), "sort_order" INTEGER NOT NULL))"_s;

// Kept in the order in which billsVersion1 declares them, because the upgrade test compares this
// list, followed by the added names, with the file's columns position by position.
const QStringList version1Columns = {
    u"id"_s,
    u"month_plan_id"_s,
    u"name"_s,
    u"subtitle"_s,
    u"due_day"_s,
    u"default_amount_cents"_s,
    u"amount_override_cents"_s,
    u"priority"_s,
    u"is_auto_pay"_s,
    u"is_freeform"_s,
    u"outstanding_balance_cents"_s,
    u"is_paid"_s,
    u"sort_order"_s,
};

// The columns later versions added, in the order they were added, with their full definitions.
struct AddedColumn {
    QString name;
    // Used twice: writeOldFile puts it into ALTER TABLE, and the upgrade test joins it into the
    // CREATE statement it expects. It therefore has to match the upgrade's own wording character
    // for character.
    QString definition;
    // A file of this version or a later one already has the column; an older file gets it from the
    // upgrade.
    int sinceVersion;
    QString valueOfExistingBills;  // as FileInspector::rows shows it
};

// Order matters in two ways. The upgraded table must list these columns in this sequence, and the
// upgrade test addresses name_override and is_outside as entries 0 and 2, so an insertion ahead of
// them shifts those indexes.
const QList<AddedColumn> addedColumns = {
    {u"name_override"_s, uR"("name_override" TEXT NULL)"_s, 2, u"NULL"_s},
    {u"due_day_override"_s, uR"("due_day_override" INTEGER NULL)"_s, 2, u"NULL"_s},
    {u"is_outside"_s,
     uR"("is_outside" INTEGER NOT NULL DEFAULT 0 CHECK ("is_outside" IN (0, 1)))"_s, 2, u"0"_s},
    {u"subtitle_override"_s, uR"("subtitle_override" TEXT NULL)"_s, 3, u"NULL"_s},
    {u"payment_mode"_s, uR"("payment_mode" INTEGER NOT NULL DEFAULT 0)"_s, 4, u"0"_s},
    {u"balance_type"_s, uR"("balance_type" INTEGER NULL)"_s, 5, u"NULL"_s},
    {u"interest_rate_basis_points"_s, uR"("interest_rate_basis_points" INTEGER NULL)"_s, 6,
     u"NULL"_s},
};

// What SQLite keeps for a CREATE TABLE IF NOT EXISTS statement of ours.
QString storedSql(const QString& createStatement) {
    // SQLite stores the text of a CREATE TABLE without IF NOT EXISTS and without the closing
    // semicolon, so both have to go before the statement can be compared with sqlite_master. The
    // statement passed in must end in ";", since its last character is cut off unseen.
    QString sql = createStatement;
    sql.replace(u"CREATE TABLE IF NOT EXISTS "_s, u"CREATE TABLE "_s);
    sql.chop(1);  // the ";"
    return sql;
}

// Writes a file in the layout of an older version, with two bills and rules of an old layout.
void writeOldFile(const QString& path, int version) {
    // The path must not hold an earlier file: the bills and rules tables are created without IF
    // NOT EXISTS, so a second run over the same file would fail.
    FileInspector file(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // These tables take today's statements, which leaves the bills and the rules as the parts of
    // the file written in an old layout.
    for (const auto& table : {u"month_plans", u"paycheck_definitions", u"pay_period_items"}) {
        file.exec(schema::createStatement(table));
    }
    file.exec(billsVersion1);
    for (const auto& column : addedColumns) {
        if (column.sinceVersion <= version) {
            // ADD COLUMN appends the definition to the stored CREATE text. A version 1 file gets
            // none of these columns here, while a version 4 file gets five, up to payment_mode.
            file.exec(u"ALTER TABLE \"bill_definitions\" ADD COLUMN "_s + column.definition);
        }
    }
    // Before version 4 a rule was a percentage in payment_rules, tied to months through
    // month_payment_rules. Both tables get a row, so that finding them emptied or gone after the
    // upgrade proves something.
    if (version < 4) {
        file.exec(
            uR"(CREATE TABLE "payment_rules" ("id" INTEGER PRIMARY KEY, "bill_definition_id" INTEGER NOT NULL, "percent" REAL NOT NULL))"_s);
        file.exec(
            uR"(CREATE TABLE "month_payment_rules" ("id" INTEGER PRIMARY KEY, "month_plan_id" INTEGER NOT NULL, "payment_rule_id" INTEGER NOT NULL))"_s);
        // The rule names bill 1 before that bill is inserted further down, which works because
        // this table declares no foreign key.
        file.exec(uR"(INSERT INTO "payment_rules" VALUES (1, 1, 12.5))"_s);
        file.exec(uR"(INSERT INTO "month_payment_rules" VALUES (1, 1, 1))"_s);
    } else {
        // At version 4 the table already has its later name and several later columns, but not yet
        // the layout of today, so the upgrade has to replace this one too.
        file.exec(
            uR"(CREATE TABLE "payment_rules" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "month_plan_id" INTEGER NOT NULL, "bill_definition_id" INTEGER NOT NULL, "math_source" INTEGER NOT NULL, "rule_type" INTEGER NOT NULL, "minimum_amount_cents" INTEGER NULL, "sort_order" INTEGER NOT NULL))"_s);
        file.exec(uR"(INSERT INTO "payment_rules" VALUES (1, 1, 1, 0, 0, 5000, 0))"_s);
    }
    for (const auto& table : {u"payouts", u"misc_items", u"app_settings"}) {
        file.exec(schema::createStatement(table));
    }
    file.exec(uR"(INSERT INTO "app_settings" DEFAULT VALUES)"_s);
    file.exec(
        uR"(INSERT INTO "month_plans" ("id", "year", "month", "opening_balance_cents", "created_at") VALUES (1, 2024, 11, 123456, 1730000000))"_s);
    // Between them the two bills cover both states of the nullable columns: the rent has a
    // subtitle but no override or balance, the card the reverse. Their due days, 1 and 20, also
    // fix the order in which they are loaded.
    file.exec(
        uR"(INSERT INTO "bill_definitions" ("id", "month_plan_id", "name", "subtitle", "due_day", "default_amount_cents", "amount_override_cents", "priority", "is_auto_pay", "is_freeform", "outstanding_balance_cents", "is_paid", "sort_order") VALUES (1, 1, 'Rent', 'flat 4', 1, 120000, NULL, 2, 1, 0, NULL, 1, 0))"_s);
    file.exec(
        uR"(INSERT INTO "bill_definitions" ("id", "month_plan_id", "name", "subtitle", "due_day", "default_amount_cents", "amount_override_cents", "priority", "is_auto_pay", "is_freeform", "outstanding_balance_cents", "is_paid", "sort_order") VALUES (2, 1, 'Card', NULL, 20, 5000, 7500, 0, 0, 1, 250000, 0, 1))"_s);
    if (version >= 2) {
        // Values of columns the file already had must survive too.
        file.exec(
            uR"(UPDATE "bill_definitions" SET "name_override" = 'Rent (Nov)', "is_outside" = 1 WHERE "id" = 1)"_s);
    }
    file.exec(u"PRAGMA user_version = %1;"_s.arg(version));
}

// The version 1 columns are named one by one instead of using SELECT *, so the same query gives
// comparable rows before and after the upgrade, although the table grows in between.
const QString originalBillValues =
    u"SELECT id, month_plan_id, name, subtitle, due_day, default_amount_cents, "
    "amount_override_cents, priority, is_auto_pay, is_freeform, outstanding_balance_cents, "
    "is_paid, sort_order FROM bill_definitions ORDER BY id;"_s;

// GoogleTest builds a new fixture for each test, so each starts with an empty directory, which is
// removed with its contents afterwards.
class MigrationsTest : public ::testing::Test {
protected:
    // Nothing exists at this path until a test writes it or an AppDatabase creates it.
    QString path() const { return _dir.filePath(u"tally_nest.sqlite"_s); }

    QTemporaryDir _dir;
};

// For each old version: write a file, note its rows, let AppDatabase upgrade it, then compare the
// file through a separate read-only connection. The month loaded along the way shows that the DAO
// can read the upgraded layout as well.
TEST_F(MigrationsTest, OlderFilesAreBroughtToTheCurrentVersion) {
    // Version 5 has a test of its own below, which starts from a recorded schema instead of
    // writeOldFile.
    for (const int version : {1, 2, 3, 4}) {
        SCOPED_TRACE("from version " + std::to_string(version));
        // The rounds share one directory, so the file upgraded in the previous round has to go
        // before writeOldFile can create its tables again.
        QFile::remove(path());
        writeOldFile(path(), version);
        QStringList billsBefore;
        QStringList plansBefore;
        QStringList settingsBefore;
        {
            // The inner scope ends this connection before AppDatabase opens the file and rewrites
            // it.
            FileInspector file(path(), SQLite::OPEN_READONLY);
            billsBefore = file.rows(originalBillValues);
            plansBefore = file.rows(u"SELECT * FROM month_plans;"_s);
            settingsBefore = file.rows(u"SELECT * FROM app_settings;"_s);
        }

        AppDatabase db(path());
        MonthDao months(db);
        // Waiting for the month also waits for the upgrade, because nothing can be loaded before
        // the opening is done. The inspector below therefore sees the finished file.
        const MonthData data = await(months.loadMonthData(1));

        FileInspector file(path(), SQLite::OPEN_READONLY);
        EXPECT_EQ(file.userVersion(), schema::currentVersion);

        // The added columns stand after sort_order, in the order they were added, each declared
        // exactly as in a new file.
        QStringList expectedColumns = version1Columns;
        QStringList definitions;
        for (const auto& column : addedColumns) {
            expectedColumns.append(column.name);
            definitions.append(column.definition);
        }
        EXPECT_EQ(file.columnNames(u"bill_definitions"_s), expectedColumns);
        // Builds the expected text by cutting the final ")" from the version 1 statement,
        // appending the seven definitions and closing it again. The result is the same for all
        // four versions: a version 3 file, for example, starts with four of the definitions and
        // gains the other three.
        QString expectedSql = billsVersion1;
        expectedSql.chop(1);
        expectedSql += u", "_s + definitions.join(u", "_s) + u')';
        EXPECT_EQ(file.rows(u"SELECT sql FROM sqlite_master WHERE name = 'bill_definitions';"_s),
                  QStringList{expectedSql});

        // Bills keep their values; the added columns hold their defaults, or the values the
        // file already had.
        EXPECT_EQ(file.rows(originalBillValues), billsBefore);
        QStringList addedNames;
        QStringList addedDefaults;
        for (const auto& column : addedColumns) {
            addedNames.append(column.name);
            addedDefaults.append(column.valueOfExistingBills);
        }
        // Reads the added columns in list order, so that a row can be compared with the joined
        // defaults as one string.
        const auto addedValues = file.rows(
            u"SELECT %1 FROM bill_definitions ORDER BY id;"_s.arg(addedNames.join(u", ")));
        // For a version 1 file both bills read "NULL|NULL|0|NULL|0|NULL|NULL". From version 2 on,
        // writeOldFile has set two values on bill 1, whose row then reads "Rent
        // (Nov)|NULL|1|NULL|0|NULL|NULL".
        QStringList firstBill = addedDefaults;
        if (version >= 2) {
            firstBill[0] = u"Rent (Nov)"_s;
            firstBill[2] = u"1"_s;
        }
        EXPECT_EQ(addedValues, (QStringList{firstBill.join(u'|'), addedDefaults.join(u'|')}));

        // Rules of the old layouts are gone; the table is new and empty.
        EXPECT_EQ(file.rows(u"SELECT sql FROM sqlite_master WHERE name = 'payment_rules';"_s),
                  QStringList{storedSql(schema::createStatement(u"payment_rules"))});
        // writeOldFile put one rule in for all versions, so zero here means that it was dropped
        // and not carried over.
        EXPECT_EQ(file.count(u"payment_rules"_s), 0);
        EXPECT_EQ(
            file.rows(u"SELECT name FROM sqlite_master WHERE name = 'month_payment_rules';"_s),
            QStringList{});

        // The file gains the lookup indexes, the replaced rules table included.
        EXPECT_EQ(file.indexes(), lookupIndexes);

        // Nothing else changes.
        EXPECT_EQ(file.rows(u"SELECT * FROM month_plans;"_s), plansBefore);
        EXPECT_EQ(file.rows(u"SELECT * FROM app_settings;"_s), settingsBefore);

        // The records read from the upgraded layout.
        ASSERT_EQ(data.bills.size(), 2);
        // The rent is due on the 1st and the card on the 20th, hence their places in the list.
        const BillDefinition& rent = data.bills[0];
        // The plain name is expected even where the file holds the override 'Rent (Nov)': the
        // record keeps name and override apart.
        EXPECT_EQ(rent.name, u"Rent"_s);
        EXPECT_EQ(rent.subtitle, std::optional<QString>(u"flat 4"_s));
        EXPECT_EQ(rent.priority, 2);
        EXPECT_TRUE(rent.isAutoPay);
        EXPECT_TRUE(rent.isPaid);
        // writeOldFile sets the flag from version 2 on; a version 1 file has no such column, and
        // its bills get the default 0.
        EXPECT_EQ(rent.isOutside, version >= 2);
        EXPECT_EQ(rent.paymentMode, 0);
        EXPECT_EQ(rent.balanceType, std::nullopt);
        EXPECT_EQ(rent.subtitleOverride, std::nullopt);
        const BillDefinition& card = data.bills[1];
        EXPECT_EQ(card.amountOverrideCents, std::optional<qint64>(7500));
        EXPECT_EQ(card.outstandingBalanceCents, std::optional<qint64>(250000));
        EXPECT_FALSE(card.isOutside);
        EXPECT_EQ(card.nameOverride, std::nullopt);
        EXPECT_EQ(card.dueDayOverride, std::nullopt);
        EXPECT_EQ(data.plan.openingBalanceCents, 123456);
    }
}

// The layout comes from a recorded script, so later changes to the schema code cannot alter what
// this test takes for a version 5 file.
QString version5Sql() {
    QFile file(QStringLiteral(TALLYNEST_DATABASE_TEST_DATA "/schema_v5.sql"));
    // Throwing stops the test here; an empty script would otherwise show up later as confusing
    // errors about tables that do not exist.
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read schema_v5.sql");
    }
    return QString::fromUtf8(file.readAll());
}

// Every table of the file, each row whole, by table.
QMap<QString, QStringList> everyRow(FileInspector& file) {
    QMap<QString, QStringList> rows;
    // Goes through the tables of the current schema, so the file must have all of them already.
    // Ordering by rowid makes two readings comparable line by line.
    for (const auto& table : schema::tables()) {
        rows.insert(table.name,
                    file.rows(u"SELECT * FROM \"%1\" ORDER BY rowid;"_s.arg(table.name)));
    }
    // SQLite's own table of AUTOINCREMENT counters is added by hand. Comparing it shows that the
    // upgrade did not disturb the ids that later inserts will get.
    rows.insert(u"sqlite_sequence"_s, file.rows(u"SELECT * FROM sqlite_sequence ORDER BY name;"_s));
    return rows;
}

// Fills a version 5 file with rows, takes a full snapshot, upgrades it and expects the same
// snapshot with one NULL added to each bill. Most of the inserts have no column list, so their
// values depend on the column order in schema_v5.sql.
TEST_F(MigrationsTest, Version5FileWithEveryKindOfRowKeepsEveryValueAndGainsNoRate) {
    {
        FileInspector file(path(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        file.exec(version5Sql());
        file.exec(
            uR"(INSERT INTO "app_settings" ("id", "default_buffer_cents", "default_paycheck_count") VALUES (1, 45000, 2))"_s);
        file.exec(
            uR"(INSERT INTO "month_plans" VALUES (1, 2025, 4, -1250, 40000, 9000, 1740000000, NULL))"_s);
        file.exec(
            uR"(INSERT INTO "month_plans" VALUES (2, 2025, 5, 0, 45000, 9000, 1740000100, 1))"_s);
        file.exec(
            uR"(INSERT INTO "paycheck_definitions" VALUES (1, 2, 1, 1746050400, 250000, 0))"_s);
        file.exec(
            uR"(INSERT INTO "pay_period_items" VALUES (1, 1, 'Groceries', 'weekly', 8450, 1746050400, 1, 3))"_s);
        // This bill has values in the columns that the next one leaves NULL, so a lost value and a
        // NULL turned into something else would both be noticed.
        file.exec(
            uR"(INSERT INTO "bill_definitions" VALUES (1, 2, 'Card', 'Visa', 12, 5000, 7500, 2, 1, 1, 250000, 1, 'Card (May)', 'Gold', 14, 1, 3, 1, 0))"_s);
        file.exec(
            uR"(INSERT INTO "bill_definitions" VALUES (2, 2, 'Rent', NULL, 1, 120000, NULL, 0, 0, 0, NULL, 0, NULL, NULL, NULL, 0, NULL, 0, 1))"_s);
        // The first rule brings a fraction and a negative amount, the second leaves the same
        // places NULL.
        file.exec(uR"(INSERT INTO "payment_rules" VALUES (1, 2, 1, 3, 1, 2500, 0.125, -700, 0))"_s);
        file.exec(uR"(INSERT INTO "payment_rules" VALUES (2, 2, 1, 2, 2, NULL, NULL, NULL, 1))"_s);
        file.exec(
            uR"(INSERT INTO "payouts" VALUES (1, 2, 0, 'Deposit', 'flat', 50000, 1746050400, 1, 0))"_s);
        file.exec(
            uR"(INSERT INTO "payouts" VALUES (2, 2, 1, 'Dentist', NULL, 18000, 1746914400, 0, 1))"_s);
        file.exec(
            uR"(INSERT INTO "misc_items" VALUES (1, 2, 'Coffee', 'beans', 1299, NULL, 1, 0, 0))"_s);
        file.exec(
            uR"(INSERT INTO "misc_items" VALUES (2, 2, 'Gift', NULL, 500, 1746914400, 0, 1, 1))"_s);
        // Set after the script and the rows; the upgrade starts from this number.
        file.exec(u"PRAGMA user_version = 5;"_s);
    }
    QMap<QString, QStringList> before;
    {
        FileInspector file(path(), SQLite::OPEN_READONLY);
        // Taken before AppDatabase touches the file, as there is no way to get the old state back
        // afterwards.
        before = everyRow(file);
    }

    AppDatabase db(path());
    const MonthData data = await(MonthDao(db).loadMonthData(2));

    FileInspector file(path(), SQLite::OPEN_READONLY);
    // Written as a number and not as schema::currentVersion, so raising the version makes this
    // test fail until its expectations have been looked at again.
    EXPECT_EQ(file.userVersion(), 6);
    // Every row of every table as it was; bills end with the new column, with no rate.
    QMap<QString, QStringList> expected = before;
    // The inspector shows a row as its values joined by "|", so a further column at the end
    // appears as one more "|NULL". The other tables stay in the expected map unchanged and must
    // match exactly.
    for (QString& bill : expected[u"bill_definitions"_s]) {
        bill += u"|NULL"_s;
    }
    EXPECT_EQ(everyRow(file), expected);
    EXPECT_EQ(file.columnNames(u"bill_definitions"_s).last(), u"interest_rate_basis_points"_s);

    // Bills come by due day: the rent (due on the 1st), then the card.
    ASSERT_EQ(data.bills.size(), 2);
    // The card has id 1 and was inserted first, yet it is at index 1, because the list goes by due
    // day and not by id.
    const BillDefinition& card = data.bills[1];
    EXPECT_EQ(card.id, 1);
    EXPECT_EQ(card.outstandingBalanceCents, std::optional<qint64>(250000));
    EXPECT_EQ(card.balanceType, std::optional<qint64>(3));
    EXPECT_EQ(card.interestRateBasisPoints, std::nullopt);
    EXPECT_EQ(data.bills[0].interestRateBasisPoints, std::nullopt);

    // The upgraded file takes a rate and gives it back.
    BillDefinitionsCompanion rate;
    // Just the rate is set in the companion. The month is then loaded afresh, so the value
    // compared below has been through the file.
    rate.interestRateBasisPoints = std::optional<qint64>(1999);
    EXPECT_EQ(await(MonthDao(db).updateBill(1, rate)), 1);
    EXPECT_EQ(await(MonthDao(db).loadMonthData(2)).bills[1].interestRateBasisPoints,
              std::optional<qint64>(1999));
}

// Two halves: a complete file of the current version must not change by a byte when it is opened,
// and an incomplete one must be refused, again without a change.
TEST_F(MigrationsTest, CurrentFileIsLeftAlone) {
    {
        AppDatabase db(path());
        await(db.run([](SQLite::Database& c) {
            c.exec(R"(INSERT INTO "month_plans" ("year", "month") VALUES (2025, 3);)");
        }));
    }
    // Read after the scope has closed the database, so the bytes include all that the first
    // connection wrote.
    const QByteArray before = fileBytes(path());
    {
        AppDatabase db(path());
        const auto changes = await(db.run([](SQLite::Database& c) {
            c.execAndGet(R"(SELECT COUNT(*) FROM "month_plans";)");
            return c.getTotalChanges();
        }));
        EXPECT_EQ(changes, 0);
    }
    EXPECT_TRUE(fileBytes(path()) == before);

    // The stored number is trusted: a file of the current version missing tables gets no create
    // step; it is refused, naming a table it lacks, and left as it is.
    QFile::remove(path());
    {
        FileInspector file(path(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        file.exec(schema::createStatement(u"month_plans"));
        file.exec(u"PRAGMA user_version = %1;"_s.arg(schema::currentVersion));
    }
    const QByteArray partial = fileBytes(path());
    {
        AppDatabase db(path());
        // The constructor does not report the refusal; it comes with the first job, so an empty
        // one is enough to fetch it.
        const auto refused = failureAs<DatabaseError>(db.run([](SQLite::Database&) {}));
        // An assertion that ends the test, because the next line reads the error.
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(QString::fromUtf8(refused->what()).contains(u"no table"_s)) << refused->what();
    }
    EXPECT_TRUE(fileBytes(path()) == partial);
}

// Indexes are not tied to the version number: a file that is already current but has none gets
// them on opening, with its tables, rows and version left as they are.
TEST_F(MigrationsTest, CurrentFileWithoutIndexesGainsThemAndKeepsItsTables) {
    {
        FileInspector file(path(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        for (const auto& table : schema::tables()) {
            file.exec(table.createSql);
        }
        file.exec(uR"(INSERT INTO "app_settings" DEFAULT VALUES)"_s);
        file.exec(uR"(INSERT INTO "month_plans" ("id", "year", "month") VALUES (1, 2025, 3))"_s);
        file.exec(
            uR"(INSERT INTO "paycheck_definitions" ("id", "month_plan_id", "sequence", "date", "amount_cents", "sort_order") VALUES (1, 1, 1, 1740787200, 250000, 1))"_s);
        file.exec(
            uR"(INSERT INTO "pay_period_items" ("paycheck_id", "description", "amount_cents", "date", "sort_order") VALUES (1, 'Groceries', 4250, 1740787200, 0))"_s);
        file.exec(
            uR"(INSERT INTO "bill_definitions" ("month_plan_id", "name", "due_day", "default_amount_cents", "sort_order") VALUES (1, 'Rent', 1, 120000, 0))"_s);
        file.exec(u"PRAGMA user_version = %1;"_s.arg(schema::currentVersion));
    }
    // Restricted to tables, so the indexes that the opening adds do not show up as a difference.
    const QString tablesQuery =
        u"SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name;"_s;
    QStringList tablesBefore;
    {
        FileInspector file(path(), SQLite::OPEN_READONLY);
        tablesBefore = file.rows(tablesQuery);
        // Makes sure that the file starts without indexes; otherwise finding them later would
        // prove nothing.
        ASSERT_EQ(file.indexes(), QStringList{});
    }

    AppDatabase db(path());
    const MonthData data = await(MonthDao(db).loadMonthData(1));
    // Has to hold before first() may be called below.
    ASSERT_EQ(data.paychecks.size(), 1);
    EXPECT_EQ(data.paychecks.first().items.size(), 1);
    EXPECT_EQ(data.bills.size(), 1);

    FileInspector file(path(), SQLite::OPEN_READONLY);
    EXPECT_EQ(file.indexes(), lookupIndexes);
    EXPECT_EQ(file.rows(tablesQuery), tablesBefore);
    EXPECT_EQ(file.userVersion(), schema::currentVersion);
}

// The version is checked before the layout matters: the file holds a single table in the version 1
// form, and the number 9 alone makes the opening fail.
TEST_F(MigrationsTest, NewerFileIsLeftUntouchedAndTheOpeningFailsNamingBothVersions) {
    {
        FileInspector file(path(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        file.exec(billsVersion1);
        file.exec(u"PRAGMA user_version = 9;"_s);
    }
    const QByteArray before = fileBytes(path());
    {
        AppDatabase db(path());
        // The second attempt uses the same AppDatabase and must fail in the same way, so a failed
        // opening does not leave a connection that later jobs could use.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto error = failureAs<DatabaseError>(db.run([](SQLite::Database&) {}));
            ASSERT_TRUE(error.has_value());
            // The whole message is compared, with both numbers written out, so the text here has
            // to follow when the current version rises above 6.
            EXPECT_STREQ(error->what(),
                         "This budget file was written by a newer version of tally-nest (file "
                         "version 9). This version reads versions up to 6.");
        }
    }
    EXPECT_TRUE(fileBytes(path()) == before);
    // SQLite keeps a rollback journal under this name beside the database while it writes; none
    // may be left behind.
    EXPECT_FALSE(QFileInfo::exists(path() + u"-journal"_s));
}

// Shows that the upgrade is all or nothing, by planting a conflict that it meets after it has
// already made changes.
TEST_F(MigrationsTest, FailedUpgradeLeavesTheFileAsItWas) {
    writeOldFile(path(), 1);
    {
        // A column that version 1 did not have, so the upgrade's ALTER TABLE fails half-way.
        FileInspector file(path());
        // Columns are added in the order of addedColumns, so name_override and due_day_override go
        // in before is_outside collides. Those two have to be undone again.
        file.exec(uR"(ALTER TABLE "bill_definitions" ADD COLUMN "is_outside" INTEGER)"_s);
    }
    // Taken after the planted column, which belongs to the state that must survive.
    const QByteArray before = fileBytes(path());
    {
        AppDatabase db(path());
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto error = failureAs<DatabaseError>(db.run([](SQLite::Database&) {}));
            ASSERT_TRUE(error.has_value());
            // Part of SQLite's own message for a repeated column. It shows that the upgrade failed
            // at the planted conflict and not for some other reason.
            EXPECT_NE(std::string(error->what()).find("duplicate column name"), std::string::npos)
                << error->what();
        }
    }
    EXPECT_TRUE(fileBytes(path()) == before);
    FileInspector file(path(), SQLite::OPEN_READONLY);
    EXPECT_EQ(file.userVersion(), 1);
    // The old link table still has its row, so no part of the replacement of the rules was kept
    // either.
    EXPECT_EQ(file.count(u"month_payment_rules"_s), 1);
}

}  // namespace
