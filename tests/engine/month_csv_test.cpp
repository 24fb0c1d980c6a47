// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/month_csv.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "database/file_opener.h"
#include "database/month_of_file.h"
#include "engine/month_totals.h"

using namespace Qt::StringLiterals;

namespace {

// Python's csv module reads the text back, so the check does not share the writer's idea of
// quoting; the rows come back as JSON.
constexpr auto csvReader =
    "import csv, json, sys\n"
    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
    "    print(json.dumps(list(csv.reader(f, strict=True))))\n";

// Runs the script with the path as sys.argv[1]. The csv module yields text for each field, so an
// empty cell arrives as an empty QString and a number is still unparsed text. A failed run is
// recorded without stopping the test and gives no rows, which the caller's row count assertion
// then catches.
QList<QStringList> readBack(const QString& path) {
    QProcess python;
    python.start(u"python3"_s, {u"-c"_s, QString::fromLatin1(csvReader), path});
    // waitForFinished is false when python3 cannot start or runs past the default timeout. A
    // quoting error raises in strict mode and shows up as a nonzero exit code instead.
    if (!python.waitForFinished() || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 could not read the CSV: "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& value : row.toArray()) {
            fields.append(value.toString());
        }
        rows.append(fields);
    }
    return rows;
}

// Cents of a plain decimal with two places, read here rather than by the program's own parser;
// none for any other text.
std::optional<qint64> centsOf(const QString& text) {
    // The sign is captured apart from the digits so that it survives a zero whole part: "-0.05"
    // gives 0 * 100 + 5, then -5. Likewise "-75.25" gives 7525, then -7525.
    static const QRegularExpression plain(u"^(-?)(\\d+)\\.(\\d\\d)$"_s);
    const QRegularExpressionMatch match = plain.match(text);
    if (!match.hasMatch()) {
        // An empty cell ends here too, and an empty optional equals no number, so a blank amount
        // fails the comparisons below.
        return std::nullopt;
    }
    const qint64 cents = match.captured(2).toLongLong() * 100 + match.captured(3).toLongLong();
    return match.captured(1).isEmpty() ? cents : -cents;
}

// Epoch seconds of the day's first moment in the local time zone, the form in which the statements
// below store dates.
qint64 day(int year, int month, int dayOfMonth) {
    return QDate(year, month, dayOfMonth).startOfDay().toSecsSinceEpoch();
}

// A ledger row as the table should show it, besides the amounts checked against the assembly.
struct LedgerRow {
    QString date;
    QString section;
    QString description;
    // "yes" or "no", and empty for a paycheck.
    QString paid;
    QString note;
};

struct CsvCase {
    const char* name;
    // Executed in list order against a new budget file, with the plan row first.
    QStringList statements;     // rows of the month (plan id 1, May 2026) in plain SQL
    QList<LedgerRow> ledger;    // in date order, after the opening line
    QStringList otherSpending;  // descriptions of the misc rows, then "Eating out"
    // Worked out by hand in each case from the inserted amounts, so it does not depend on the
    // engine's sums.
    qint64 netBalanceCents;
};

// arg() fills the lowest numbered marker left, so chained calls must follow the numbering: opening
// balance, buffer, eating-out budget.
const QString plan =
    uR"(INSERT INTO "month_plans" ("id", "year", "month", "opening_balance_cents",
        "buffer_amount_cents", "eating_out_budget_cents") VALUES (1, 2026, 5, %1, %2, %3);)"_s;
// %2 appears twice and one arg() fills both, so the sequence is also the sort order. %1 is the id
// that items refer to.
const QString paycheck =
    uR"(INSERT INTO "paycheck_definitions" ("id", "month_plan_id", "sequence", "date",
        "amount_cents", "sort_order") VALUES (%1, 1, %2, %3, %4, %2);)"_s;
// The description sits inside SQL quotes, so it must not hold a bare apostrophe. The comment has
// no quotes around its marker, so a case passes either NULL or a literal with its own quotes, such
// as 'weekly'.
const QString item =
    uR"(INSERT INTO "pay_period_items" ("paycheck_id", "description", "comment", "amount_cents",
        "date", "is_paid", "sort_order") VALUES (%1, '%2', %3, %4, %5, %6, 0);)"_s;
// The due day is a day of the month and not a timestamp: 8 comes out as 2026-05-08 in the ledger.
const QString bill =
    uR"(INSERT INTO "bill_definitions" ("month_plan_id", "name", "due_day",
        "default_amount_cents", "is_paid", "sort_order") VALUES (1, '%1', %2, %3, %4, 0);)"_s;
// The position decides the section text: 0 is expected as "important event" and 1 as "notable
// event". No paid flag is inserted, and the table is expected to say "no".
const QString payout =
    uR"(INSERT INTO "payouts" ("month_plan_id", "position", "description", "amount_cents",
        "date", "sort_order") VALUES (1, %1, '%2', %3, %4, 0);)"_s;
// The date may be NULL for an undated row. A row with is_enabled 0 must appear neither in the CSV
// nor in the net balance.
const QString misc =
    uR"(INSERT INTO "misc_items" ("month_plan_id", "description", "amount_cents", "date",
        "is_enabled", "sort_order") VALUES (1, '%1', %2, %3, %4, 0);)"_s;

class MonthCsv : public testing::TestWithParam<CsvCase> {};

// Takes a month the whole way: SQL rows into a budget file, back through readMonthOfFile, through
// assembleMonth and monthCsv, out to disk and in again through Python. Cells are compared with the
// assembled month, and the totals also with the case's own figure.
TEST_P(MonthCsv, ReadsBackAsTheAssembledMonthToTheCent) {
    const CsvCase& c = GetParam();
    QTemporaryDir dir;
    const QString budget = dir.filePath(u"tally_nest.sqlite"_s);
    {
        // The inner block drops this handle before readMonthOfFile opens the same path.
        const auto db = database_detail::openBudgetFile(budget, std::chrono::milliseconds(1000));
        for (const QString& statement : c.statements) {
            db->exec(statement.toStdString());
        }
    }
    const std::optional<MonthOfFile> month = readMonthOfFile(budget, 2026, 5);
    ASSERT_TRUE(month.has_value());
    const engine::ComputedMonth assembled = engine::assembleMonth(month->data, month->rules);
    const QString text = engine::monthCsv(assembled);

    const QString csvPath = dir.filePath(u"month.csv"_s);
    QFile csv(csvPath);
    // Opened without the Text flag, so no platform translates line endings and the CRLFs reach
    // Python as written.
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(text.toUtf8());
    // Closing flushes the buffered text before the other process reads it.
    csv.close();
    const QList<QStringList> rows = readBack(csvPath);

    // Every row ends in CRLF (the descriptions' own line breaks are bare LFs).
    EXPECT_TRUE(text.endsWith(u"\r\n"_s));
    EXPECT_EQ(text.count(u"\r\n"_s), rows.size());
    const qsizetype lines = assembled.balance.lines.size();
    // One header, the ledger lines, the other spending and four summary rows: the ordinary case
    // has 1 + 5 + 2 + 4 = 12. The indexing below relies on this count, hence the assertion that
    // stops the test.
    ASSERT_EQ(rows.size(), 1 + lines + c.otherSpending.size() + 4);
    for (const QStringList& row : rows) {
        EXPECT_EQ(row.size(), 7) << row.join(u'|').toStdString();
    }
    EXPECT_EQ(rows[0], (QStringList{u"date"_s, u"section"_s, u"description"_s, u"amount"_s,
                                    u"balance"_s, u"paid"_s, u"note"_s}));

    // The ledger: the opening line, then the rows in date order with their running balances.
    ASSERT_EQ(lines, 1 + c.ledger.size());
    EXPECT_EQ(rows[1].mid(0, 3),
              (QStringList{{}, u"opening balance"_s, engine::openingBalanceLabel()}));
    for (qsizetype i = 0; i < lines; ++i) {
        SCOPED_TRACE(i);
        const QStringList& row = rows[1 + i];
        EXPECT_EQ(centsOf(row[3]), assembled.balance.lines[i].amountCents) << row[3].toStdString();
        EXPECT_EQ(centsOf(row[4]), assembled.balance.lines[i].balanceCents) << row[4].toStdString();
        if (i > 0) {
            const LedgerRow& expected = c.ledger[i - 1];
            EXPECT_EQ(row[0], expected.date);
            EXPECT_EQ(row[1], expected.section);
            EXPECT_EQ(row[2], expected.description);
            EXPECT_EQ(row[5], expected.paid);
            EXPECT_EQ(row[6], expected.note);
        }
    }

    // The other spending, as negative amounts that take the ledger's end to the net balance.
    qint64 spending = 0;
    for (qsizetype i = 0; i < c.otherSpending.size(); ++i) {
        const QStringList& row = rows[1 + lines + i];
        EXPECT_EQ(row[2], c.otherSpending[i]);
        // These rows are not ledger lines and so carry no running balance.
        EXPECT_TRUE(row[4].isEmpty());
        const std::optional<qint64> cents = centsOf(row[3]);
        ASSERT_TRUE(cents.has_value()) << row[3].toStdString();
        // A negative misc amount is money coming in, so its row is positive: "Earlier" at -500
        // adds 500 here.
        spending += *cents;
    }

    const QList<QStringList> summary = rows.mid(1 + lines + c.otherSpending.size());
    const QStringList figures{u"Remaining balance"_s, u"Net balance"_s, u"Buffer"_s,
                              u"Lowest point"_s};
    // The summary figures stand in the balance column, and the amounts below follow the order of
    // the labels.
    const qint64 remaining = assembled.balance.remainingCents;
    const qint64 expectedCents[] = {remaining, engine::netOfSpending(remaining, assembled.data),
                                    assembled.data.plan.bufferAmountCents,
                                    assembled.path.lowestCents};
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(summary[i][2], figures[i]);
        EXPECT_EQ(centsOf(summary[i][4]), expectedCents[i]) << summary[i][4].toStdString();
    }
    EXPECT_EQ(centsOf(summary[1][4]), c.netBalanceCents);
    // Ties the spending rows to the total. In the ordinary case the ledger ends at 192451 and the
    // rows add -2000 and -10000, which gives 180451. A missing or doubled row would break the sum.
    EXPECT_EQ(remaining + spending, c.netBalanceCents);
    // Row 0 is the header, so rows[lines] is the last ledger row. The two cells must match as
    // text.
    EXPECT_EQ(summary[0][4], rows[lines][4]) << "the remaining balance is the ledger's last";
}

// Initialised at program start, after the templates above, which must therefore stay declared
// before it. Statements are not in date order: "Phone" is inserted after "Groceries" but falls due
// earlier. Dates outside May keep their own date in the ledger. "Eating out" has a row even with a
// budget of zero.
const CsvCase cases[] = {
    {"ordinary",
     {plan.arg(100000).arg(30000).arg(10000),
      paycheck.arg(1).arg(1).arg(day(2026, 5, 1)).arg(250000),
      item.arg(1).arg(u"Rent"_s).arg(u"NULL"_s).arg(150000).arg(day(2026, 5, 3)).arg(1),
      item.arg(1).arg(u"Groceries"_s).arg(u"'weekly'"_s).arg(2550).arg(day(2026, 5, 12)).arg(0),
      bill.arg(u"Phone"_s).arg(8).arg(4999).arg(0),
      misc.arg(u"Gift"_s).arg(2000).arg(day(2026, 5, 20)).arg(1),
      misc.arg(u"Skipped"_s).arg(9900).arg(u"NULL"_s).arg(0)},
     {{u"2026-05-01"_s, u"pay period 1"_s, u"Paycheck #1"_s, {}, {}},
      {u"2026-05-03"_s, u"pay period 1"_s, u"Rent"_s, u"yes"_s, {}},
      {u"2026-05-08"_s, u"bill"_s, u"Phone"_s, u"no"_s, {}},
      {u"2026-05-12"_s, u"pay period 1"_s, u"Groceries"_s, u"no"_s, u"weekly"_s}},
     {u"Gift"_s, u"Eating out"_s},
     100000 + 250000 - 150000 - 4999 - 2550 - 2000 - 10000},
    {"descriptions with a comma, a quote and a line break",
     {plan.arg(5000).arg(0).arg(0), paycheck.arg(1).arg(1).arg(day(2026, 5, 1)).arg(0),
      item.arg(1)
          .arg(u"Rent, north flat"_s)
          .arg(u"'said \"thanks\"'"_s)
          .arg(100)
          .arg(day(2026, 5, 2))
          .arg(0),
      item.arg(1).arg(u"Two\nlines"_s).arg(u"NULL"_s).arg(200).arg(day(2026, 5, 4)).arg(0),
      payout.arg(0).arg(u"The \"big\" one"_s).arg(300).arg(day(2026, 5, 6)),
      misc.arg(u"a,b\"c\nd"_s).arg(1).arg(u"NULL"_s).arg(1)},
     {{u"2026-05-01"_s, u"pay period 1"_s, u"Paycheck #1"_s, {}, {}},
      {u"2026-05-02"_s, u"pay period 1"_s, u"Rent, north flat"_s, u"no"_s, u"said \"thanks\""_s},
      {u"2026-05-04"_s, u"pay period 1"_s, u"Two\nlines"_s, u"no"_s, {}},
      {u"2026-05-06"_s, u"important event"_s, u"The \"big\" one"_s, u"no"_s, {}}},
     {u"a,b\"c\nd"_s, u"Eating out"_s},
     5000 - 100 - 200 - 300 - 1},
    {"negative and zero amounts, dates outside the month",
     {plan.arg(-25000).arg(10000).arg(0), paycheck.arg(1).arg(1).arg(day(2026, 4, 28)).arg(0),
      item.arg(1).arg(u"Refund"_s).arg(u"NULL"_s).arg(-7525).arg(day(2026, 6, 2)).arg(0),
      item.arg(1).arg(u"Nothing"_s).arg(u"NULL"_s).arg(0).arg(day(2026, 5, 15)).arg(1),
      payout.arg(1).arg(u"Late fee"_s).arg(1234).arg(day(2026, 4, 30)),
      misc.arg(u"Earlier"_s).arg(-500).arg(day(2026, 3, 31)).arg(1)},
     {{u"2026-04-28"_s, u"pay period 1"_s, u"Paycheck #1"_s, {}, {}},
      {u"2026-04-30"_s, u"notable event"_s, u"Late fee"_s, u"no"_s, {}},
      {u"2026-05-15"_s, u"pay period 1"_s, u"Nothing"_s, u"yes"_s, {}},
      {u"2026-06-02"_s, u"pay period 1"_s, u"Refund"_s, u"no"_s, {}}},
     {u"Earlier"_s, u"Eating out"_s},
     -25000 + 7525 - 1234 + 500},
    {"empty month", {plan.arg(0).arg(30000).arg(0)}, {}, {u"Eating out"_s}, 0},
};

INSTANTIATE_TEST_SUITE_P(Months, MonthCsv, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<CsvCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows only letters, digits and underscores here, and
                             // names must be unique, so two cases must not differ in punctuation
                             // alone.
                             std::ranges::replace_if(
                                 name, [](char ch) { return !std::isalnum(ch); }, '_');
                             return name;
                         });

}  // namespace
