// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/month_sheet_content.h"

#include <QDate>

#include "engine/ledger_line_facts.h"
#include "engine/month_totals.h"
#include "engine/saturating.h"
#include "money/money_format.h"

using namespace Qt::StringLiterals;

namespace sheet {

namespace {

// Marks that read like the window's check boxes.
const QString paidMark = u"\u2611"_s;
// Both marks have to exist in the text font of the sheet, since the Paid column is drawn with it
// like other left-aligned text.
const QString unpaidMark = u"\u2610"_s;

// QDate's formats spell months in English, as the window does.
QString dayText(const QDate& date) {
    return date.isValid() ? date.toString(u"MMM d"_s) : QString();
}

// No value leaves the cell empty, which is different from false: that prints the open box.
QString paidText(std::optional<bool> paid) {
    if (!paid) {
        return {};
    }
    return *paid ? paidMark : unpaidMark;
}

QString withNote(const QString& text, const QString& note) {
    return note.isEmpty() ? text : text + u" \u2014 "_s + note;
}

// The list runs in printing order and holds two to four figures: the buffer joins when it is above
// zero, the lowest point when the path names a day for it. Code that reads the list must not count
// on fixed positions.
QList<Figure> figuresOf(const engine::ComputedMonth& month) {
    const MonthData& data = month.data;
    const qint64 net = engine::netOfSpending(month.balance.remainingCents, data);
    const qint64 buffer = data.plan.bufferAmountCents;
    QList<Figure> figures{
        {u"Net balance"_s, money::formatCents(net), net < 0},
        {u"Remaining in the ledger"_s, money::formatCents(month.balance.remainingCents),
         month.balance.remainingCents < 0},
    };
    if (buffer > 0) {
        // A net equal to the buffer is OK. With a buffer of 50000 cents, a net of 62000 gives a
        // difference of 12000 with a plus in front; a net of 45000 gives -5000 and LOW, with no
        // sign added to what formatCents returns.
        const bool ok = net >= buffer;
        const qint64 difference = engine::satSub(net, buffer);
        figures.append(
            {u"Buffer"_s,
             u"%1 \u00B7 %2 (%3%4)"_s.arg(money::formatCents(buffer), ok ? u"OK"_s : u"LOW"_s,
                                          ok ? u"+"_s : QString(), money::formatCents(difference)),
             !ok});
    }
    const engine::MonthPath& path = month.path;
    // Days count from 1, so a lowestDay of 0 means there is no lowest point to print.
    if (path.lowestDay > 0) {
        const QString day = sheetDayText(static_cast<int>(data.plan.year),
                                         static_cast<int>(data.plan.month), path.lowestDay);
        QString value = u"%1 on %2"_s.arg(money::formatCents(path.lowestCents), day);
        if (const qsizetype under = path.daysUnderBuffer.size(); under > 0) {
            value += under == 1 ? u" \u00B7 1 day under the buffer"_s
                                : u" \u00B7 %1 days under the buffer"_s.arg(under);
        }
        // With a buffer of 0 this comes down to a lowest balance under zero.
        figures.append({u"Lowest point"_s, value, path.lowestCents < buffer});
    }
    return figures;
}

// Keeps the order of the balance lines and joins each to its facts by line key: label and amounts
// come from the balance; date, note, section and paid state come from the facts.
Table ledgerOf(const engine::ComputedMonth& month) {
    Table table{u"Ledger"_s,
                {{u"Date"_s, 1.1},
                 {u"Description"_s, 4.6},
                 {u"Kind"_s, 1.7},
                 {u"Amount"_s, 1.7, true},
                 {u"Balance"_s, 1.8, true},
                 {u"Paid"_s, 0.7}},
                {}};
    const QHash<engine::LineKey, engine::LedgerLineFacts> facts =
        engine::ledgerLineFacts(month.data);
    for (const engine::BalanceEntry& line : month.balance.lines) {
        // For a key it lacks, QHash::value returns a default-constructed value, so the line is
        // still printed with its label and amounts.
        const engine::LedgerLineFacts row = facts.value(line.key);
        // The pay period shows in its heading, and the opening line needs no kind.
        const bool kindless = row.section.startsWith(u"pay period"_s) ||
                              line.key.kind == engine::LineKey::Kind::opening;
        if (line.key.kind == engine::LineKey::Kind::paycheck) {
            // Keeps what follows the second space: "pay period 3" gives "3", and so the heading
            // "Pay period 3". Other wording in the section text would break both this and the test
            // above.
            QString heading = u"Pay period "_s + row.section.section(u' ', 2);
            if (row.date.isValid()) {
                heading += u" \u00B7 from "_s + dayText(row.date);
            }
            table.rows.append({{heading}, Row::Kind::heading});
        }
        // The cells follow the order of the columns above. The table printer puts the alert colour
        // on the last right-aligned column, so Balance has to stay to the right of Amount.
        table.rows.append(
            {{dayText(row.date), withNote(line.label, row.note), kindless ? QString() : row.section,
              money::formatCents(line.amountCents), money::formatCents(line.balanceCents),
              paidText(row.paid)},
             Row::Kind::line,
             line.balanceCents < 0});
    }
    return table;
}

Table billsOf(const engine::ComputedMonth& month) {
    Table table{u"Bills"_s,
                {{u"Bill"_s, 4.2},
                 {u"Due"_s, 1.2},
                 {u"Amount"_s, 1.7, true},
                 {u"Rules computed"_s, 1.9, true},
                 {u"Outstanding"_s, 1.9, true},
                 {u"Paid"_s, 0.7}},
                {}};
    const QHash<engine::LineKey, engine::LedgerLineFacts> facts =
        engine::ledgerLineFacts(month.data);
    const auto& payments = month.solverResult.payments;
    for (const BillDefinition& bill : month.data.bills) {
        const engine::LedgerLineFacts row = facts.value({engine::LineKey::Kind::bill, bill.id});
        // A null pointer, for a bill without a computed payment, leaves the cell empty; a computed
        // payment of 0 is still printed.
        const qint64* computed = payments.find(bill.id);
        table.rows.append(
            {{engine::billLabel(bill), bill.isOutside ? u"outside"_s : dayText(row.date),
              money::formatCents(engine::billAmountInForce(bill, payments)),
              computed ? money::formatCents(*computed) : QString(),
              bill.outstandingBalanceCents ? money::formatCents(*bill.outstandingBalanceCents)
                                           : QString(),
              paidText(row.paid)}});
    }
    return table;
}

Table spendingOf(const MonthData& data) {
    Table table{u"Misc and eating out"_s,
                {{u"Item"_s, 6.0}, {u"Date"_s, 1.2}, {u"Amount"_s, 1.7, true}},
                {}};
    for (const MiscItem& item : data.miscItems) {
        // The total below is built from enabledMiscSpendCents, so the rows have to leave out
        // disabled items too, or they would not add up to it.
        if (item.isEnabled) {
            table.rows.append({{withNote(item.description, item.comment.value_or(QString())),
                                item.date ? dayText(item.date->date()) : QString(),
                                money::formatCents(item.amountCents)}});
        }
    }
    table.rows.append({{u"Eating out"_s, {}, money::formatCents(data.plan.eatingOutBudgetCents)}});
    // Enabled items of 12000 cents and an eating-out budget of 30000 print a total of 42000 cents.
    table.rows.append({{u"Total"_s,
                        {},
                        money::formatCents(engine::satAdd(engine::enabledMiscSpendCents(data),
                                                          data.plan.eatingOutBudgetCents))},
                       Row::Kind::total});
    return table;
}

}  // namespace

QString sheetDayText(int year, int month, int day) {
    return dayText(QDate(year, month, day));
}

MonthSheetContent monthSheetContent(const engine::ComputedMonth& month) {
    const MonthPlan& plan = month.data.plan;
    return {QDate(static_cast<int>(plan.year), static_cast<int>(plan.month), 1)
                .toString(u"MMMM yyyy"_s),
            figuresOf(month), ledgerOf(month), billsOf(month), spendingOf(month.data)};
}

}  // namespace sheet
