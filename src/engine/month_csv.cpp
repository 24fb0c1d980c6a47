// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/month_csv.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <optional>

#include "engine/local_date_keys.h"
#include "engine/month_totals.h"
#include "engine/saturating.h"
#include "money/amount_text.h"

using namespace Qt::StringLiterals;

namespace engine {

namespace {

// What a ledger line's row says besides its label, amount and balance.
struct RowFacts {
    QDate date;
    QString section;
    std::optional<bool> paid;
    QString note;
};

QString isoDate(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString dayOf(const QDateTime& dateTime) {
    return dateTime.isValid() ? isoDate(dateTime.date()) : QString();
}

QString paidText(std::optional<bool> paid) {
    if (!paid) {
        return {};
    }
    return *paid ? u"yes"_s : u"no"_s;
}

QHash<LineKey, RowFacts> factsOfRows(const MonthData& data) {
    using Kind = LineKey::Kind;
    QHash<LineKey, RowFacts> facts;
    facts.insert(LineKey{}, {{}, u"opening balance"_s, std::nullopt, {}});
    for (const PaycheckWithItems& paycheck : data.paychecks) {
        const QString section = u"pay period "_s + QString::number(paycheck.paycheck.sequence);
        facts.insert({Kind::paycheck, paycheck.paycheck.id},
                     {paycheck.paycheck.date.date(), section, std::nullopt, {}});
        for (const PayPeriodItem& item : paycheck.items) {
            facts.insert({Kind::item, item.id}, {item.date.date(), section, item.isPaid,
                                                 item.comment.value_or(QString())});
        }
    }
    for (const auto& [payouts, section] : {std::pair(&data.importantPayouts, u"important event"_s),
                                           std::pair(&data.notablePayouts, u"notable event"_s)}) {
        for (const Payout& payout : *payouts) {
            facts.insert({Kind::payout, payout.id}, {payout.date.date(), section, payout.isPaid,
                                                     payout.comment.value_or(QString())});
        }
    }
    for (const BillDefinition& bill : data.bills) {
        // A bill paid outside the month has no day in it.
        const QDate due =
            bill.isOutside
                ? QDate()
                : detail::dueDate(data.plan, bill.dueDayOverride.value_or(bill.dueDay)).date();
        facts.insert({Kind::bill, bill.id}, {due, u"bill"_s, bill.isPaid, {}});
    }
    return facts;
}

// One field as RFC 4180 has it: quoted when it holds a separator, a quote or a line break.
QString field(const QString& text) {
    static const QString special = u",\"\r\n"_s;
    if (std::ranges::none_of(text, [](QChar c) { return special.contains(c); })) {
        return text;
    }
    QString quoted = text;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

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

    const QHash<LineKey, RowFacts> facts = factsOfRows(data);
    for (const BalanceEntry& line : month.balance.lines) {
        const RowFacts row = facts.value(line.key);
        table.add({isoDate(row.date), row.section, line.label, amount(line.amountCents),
                   amount(line.balanceCents), paidText(row.paid), row.note});
    }

    for (const MiscItem& item : data.miscItems) {
        if (item.isEnabled) {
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
    const QDate lowestDay = month.path.lowestDay > 0
                                ? QDate(static_cast<int>(data.plan.year),
                                        static_cast<int>(data.plan.month), month.path.lowestDay)
                                : QDate();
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
