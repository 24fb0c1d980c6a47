// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/month_csv.h"

#include <QDate>
#include <QStringList>
#include <optional>

#include "engine/ledger_line_facts.h"
#include "engine/month_totals.h"
#include "engine/saturating.h"
#include "money/amount_text.h"

using namespace Qt::StringLiterals;

namespace engine {

namespace {

QString isoDate(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString dayOf(const QDateTime& dateTime) {
    return dateTime.isValid() ? isoDate(dateTime.date()) : QString();
}

// An absent mark gives an empty field, which keeps a row without a mark apart from an unpaid one.
QString paidText(std::optional<bool> paid) {
    if (!paid) {
        return {};
    }
    return *paid ? u"yes"_s : u"no"_s;
}

// One field as RFC 4180 has it: quoted when it holds a separator, a quote or a line break.
QString field(const QString& text) {
    static const QString special = u",\"\r\n"_s;
    // Text without any of these characters goes out as it is, so plain words and amounts stay
    // unquoted.
    if (std::ranges::none_of(text, [](QChar c) { return special.contains(c); })) {
        return text;
    }
    QString quoted = text;
    // Inner quotes are doubled before the outer ones are added, else the outer pair would be
    // doubled too: say "hi", twice becomes "say ""hi"", twice".
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// Collects rows as text, escaping each field as it is added. The width of a row is not checked, so
// a call has to pass all seven columns, with {} for an empty one.
class Table {
public:
    void add(const QStringList& fields) {
        QStringList row;
        row.reserve(fields.size());
        for (const QString& text : fields) {
            row.append(field(text));
        }
        _text += row.join(u',') + u"\r\n"_s;
    }
    QString text() const { return _text; }

private:
    QString _text;
};

QString amount(qint64 cents) {
    return money::amountEditText(cents);
}

}  // namespace

QString monthCsv(const ComputedMonth& month) {
    const MonthData& data = month.data;
    Table table;
    table.add({u"date"_s, u"section"_s, u"description"_s, u"amount"_s, u"balance"_s, u"paid"_s,
               u"note"_s});

    const QHash<LineKey, LedgerLineFacts> facts = ledgerLineFacts(data);
    for (const BalanceEntry& line : month.balance.lines) {
        // A key without facts gives default-built ones: the line is still written, with its date,
        // section, paid mark and note empty.
        const LedgerLineFacts row = facts.value(line.key);
        table.add({isoDate(row.date), row.section, line.label, amount(line.amountCents),
                   amount(line.balanceCents), paidText(row.paid), row.note});
    }

    for (const MiscItem& item : data.miscItems) {
        if (item.isEnabled) {
            // Misc amounts are stored as positive spending, so 1200 cents is written as -12.00;
            // the date stays empty when it is absent or invalid.
            table.add({item.date ? dayOf(*item.date) : QString(),
                       u"misc"_s,
                       item.description,
                       amount(satNeg(item.amountCents)),
                       {},
                       {},
                       item.comment.value_or(QString())});
        }
    }
    table.add({{},
               u"eating out"_s,
               u"Eating out"_s,
               amount(satNeg(data.plan.eatingOutBudgetCents)),
               {},
               {},
               {}});

    const qint64 remaining = month.balance.remainingCents;
    // A positive lowestDay is set by computeMonthPath once the plan's month and year have passed
    // its range check, which the casts to int rely on.
    const QDate lowestDay = month.path.lowestDay > 0
                                ? QDate(static_cast<int>(data.plan.year),
                                        static_cast<int>(data.plan.month), month.path.lowestDay)
                                : QDate();
    // Summary figures go in the balance column and leave the amount empty, so adding up the amount
    // column does not count them.
    table.add({{}, u"summary"_s, u"Remaining balance"_s, {}, amount(remaining), {}, {}});
    table.add(
        {{}, u"summary"_s, u"Net balance"_s, {}, amount(netOfSpending(remaining, data)), {}, {}});
    table.add({{}, u"summary"_s, u"Buffer"_s, {}, amount(data.plan.bufferAmountCents), {}, {}});
    table.add({isoDate(lowestDay),
               u"summary"_s,
               u"Lowest point"_s,
               {},
               amount(month.path.lowestCents),
               {},
               {}});
    return table.text();
}

}  // namespace engine
