// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/month_sheet.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "engine/month_totals.h"
#include "money/money_format.h"

using namespace Qt::StringLiterals;

namespace {

// Renders a computed month to PDF and checks what a reader would find on the pages. mayWith builds
// the month's data, engine::assembleMonth computes the balances, sheet::monthSheetPdf draws them,
// and textOf turns the bytes back into text through the external pdftotext program. The test then
// compares that text with the same computed month, so expected figures come from the engine and
// not from constants. It runs once for each SheetCase, which varies the number of charges and the
// paper.
QDateTime may(int day) {
    return QDate(2026, 5, day).startOfDay();
}

// A month of May 2026 with the given number of charges in its one pay period, a bill, an
// important and a notable event and a misc item. Descriptions hold a comma and a quote.
MonthData mayWith(int charges) {
    MonthData data;
    data.plan = {.id = 1,
                 .year = 2026,
                 .month = 5,
                 .openingBalanceCents = 120000,
                 .bufferAmountCents = 30000,
                 .eatingOutBudgetCents = 8000};
    PaycheckWithItems paycheck{
        {.id = 1, .monthPlanId = 1, .sequence = 1, .date = may(1), .amountCents = 250000}, {}};
    for (int i = 0; i < charges; ++i) {
        // The first item is the rent and the others are numbered from "Charge 2". Amounts grow by
        // 137 cents, so no two charges share one: 1000, 1137, 1274. The day is 1 + i % 30, which
        // stays within May 1 to 30 and starts over at i = 30, so the long month has several
        // charges on each day.
        paycheck.items.append(
            {.id = i + 1,
             .paycheckId = 1,
             .description = i == 0 ? u"Rent, north \"flat\""_s : u"Charge %1"_s.arg(i + 1),
             .amountCents = 1000 + 137 * i,
             .date = may(1 + i % 30),
             .isPaid = i % 2 == 0,
             .sortOrder = i});
    }
    data.paychecks = {paycheck};
    data.bills = {
        {.id = 1, .monthPlanId = 1, .name = u"Phone"_s, .dueDay = 12, .defaultAmountCents = 4500}};
    data.importantPayouts = {{.id = 1,
                              .monthPlanId = 1,
                              .position = 0,
                              .description = u"Dentist"_s,
                              .amountCents = 9000,
                              .date = may(8)}};
    data.notablePayouts = {{.id = 2,
                            .monthPlanId = 1,
                            .position = 1,
                            .description = u"Car service"_s,
                            .amountCents = 12000,
                            .date = may(20)}};
    data.miscItems = {{.id = 1, .monthPlanId = 1, .description = u"Gifts"_s, .amountCents = 5000}};
    return data;
}

// The PDF's text as poppler reads it, laid out as on the page; pages end with a form feed.
QString textOf(const QByteArray& pdf) {
    // The directory and the PDF in it are removed when this object goes out of scope, which is
    // after pdftotext has finished with them.
    QTemporaryDir dir;
    QFile file(dir.filePath(u"sheet.pdf"_s));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        ADD_FAILURE() << "cannot write the PDF";
        return {};
    }
    // Closing flushes the buffered bytes; without it the other process could read a file that is
    // cut short.
    file.close();
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, file.fileName(), u"-"_s});
    // waitForFinished is also false when the program could not be started, so a machine without
    // pdftotext fails the test here instead of comparing an empty text.
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext could not read the PDF: "
                      << pdftotext.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The words of a line, however far apart the layout put them.
QStringList wordsOf(const QString& line) {
    static const QRegularExpression spaces(u"\\s+"_s);
    return line.split(spaces, Qt::SkipEmptyParts);
}

// The page limits are inclusive: 1 and 1 asks for exactly one page, while the long month may take
// 2 to 4.
struct SheetCase {
    const char* name;
    int charges;
    QPageSize::PageSizeId paper;
    int minPages;
    int maxPages;
};

class MonthSheet : public testing::TestWithParam<SheetCase> {};

TEST_P(MonthSheet, HoldsTheMonthItsFiguresAndEveryLedgerLineWithItsBalance) {
    const SheetCase& c = GetParam();
    const engine::ComputedMonth month = engine::assembleMonth(mayWith(c.charges), {});
    const QPageLayout layout(QPageSize(c.paper), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                             QPageLayout::Millimeter);
    const QString text = textOf(sheet::monthSheetPdf(month, layout));
    // Each page ends with a form feed, so splitting leaves an empty part after the last one; it is
    // skipped to keep the page count right.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    EXPECT_GE(pages.size(), c.minPages);
    EXPECT_LE(pages.size(), c.maxPages);

    // value(0) gives an empty string when there are no pages, so the check fails with a message
    // where pages[0] would be out of range.
    EXPECT_TRUE(pages.value(0).contains(u"May 2026"_s)) << text.toStdString();
    const qint64 net = engine::netOfSpending(month.balance.remainingCents, month.data);
    EXPECT_TRUE(text.contains(u"NET BALANCE"_s));
    EXPECT_TRUE(text.contains(money::formatCents(net))) << text.toStdString();
    EXPECT_TRUE(text.contains(u"BUFFER"_s));
    EXPECT_TRUE(text.contains(u"LOWEST POINT"_s));

    // Every ledger line, in order, on a line of its own with its amount and running balance.
    const QStringList lines = text.split(u'\n');
    // Where the next search starts. It moves past each line found, so entries out of order fail
    // and two entries cannot be matched by the same line.
    qsizetype from = 0;
    for (const engine::BalanceEntry& entry : month.balance.lines) {
        SCOPED_TRACE(entry.label.toStdString());
        const QStringList words = wordsOf(entry.label);
        // A line matches when the label's words stand next to each other in it and both amounts
        // appear as whole words. Comparing words ignores the gaps that -layout puts between
        // columns, and $10.00 is not found inside $110.00.
        const auto found = std::find_if(lines.begin() + from, lines.end(), [&](const QString& l) {
            const QStringList shown = wordsOf(l);
            return std::search(shown.begin(), shown.end(), words.begin(), words.end()) !=
                       shown.end() &&
                   shown.contains(money::formatCents(entry.balanceCents)) &&
                   shown.contains(money::formatCents(entry.amountCents));
        });
        // This must stop the test: going on from lines.end() would put the next start beyond the
        // end of the list.
        ASSERT_NE(found, lines.end()) << text.toStdString();
        from = found - lines.begin() + 1;
    }

    // The ledger's captions head every page it runs over, under its title.
    static const QRegularExpression captions(
        u"^\\s*Date\\s+Description\\s+Kind\\s+Amount\\s+Balance\\s+Paid\\s*$"_s,
        QRegularExpression::MultilineOption);
    for (qsizetype page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(page + 1);
        const bool ledgerOnPage =
            std::ranges::any_of(month.balance.lines, [&](const engine::BalanceEntry& entry) {
                // The spaces around the label keep "Charge 2" from being found in "Charge 20".
                // Only numbered charges decide whether the ledger is on a page, so with no charges
                // the captions are not checked.
                return entry.label.startsWith(u"Charge"_s) &&
                       pages[page].contains(u" "_s + entry.label + u" "_s);
            });
        if (ledgerOnPage) {
            EXPECT_TRUE(captions.match(pages[page]).hasMatch()) << pages[page].toStdString();
        }
        // The first page is held to the month's name alone; the running head and page number are
        // expected from the second page on.
        if (page > 0) {
            EXPECT_TRUE(pages[page].contains(u"May 2026"_s)) << "running head";
            EXPECT_TRUE(pages[page].contains(u"Page %1"_s.arg(page + 1)));
        }
    }
    if (pages.size() > 1) {
        EXPECT_TRUE(pages[1].contains(u"Ledger (continued)"_s)) << pages[1].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Months, MonthSheet,
                         testing::Values(SheetCase{"ordinary month on A4", 12, QPageSize::A4, 1, 1},
                                         SheetCase{"ordinary month on Letter", 12,
                                                   QPageSize::Letter, 1, 1},
                                         SheetCase{"long month", 90, QPageSize::A4, 2, 4},
                                         SheetCase{"empty pay period", 0, QPageSize::A4, 1, 1}),
                         [](const testing::TestParamInfo<SheetCase>& info) {
                             // GoogleTest does not allow spaces in the names of parameterized
                             // tests, so "long month" becomes long_month.
                             std::string name = info.param.name;
                             std::ranges::replace(name, ' ', '_');
                             return name;
                         });

}  // namespace
