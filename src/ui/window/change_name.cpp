// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/change_name.h"

#include <algorithm>
#include <array>

#include "database/tables.h"
#include "ui/common/text/month_names.h"

using namespace Qt::StringLiterals;

namespace {

// What a row of each table is called, the tables that own others first: a change that removes
// a bill with its rules is named after the bill.
struct TableWords {
    QStringView table;
    QString noun;
    QString nameField;  // the field that tells the rows apart, or empty
};

const std::array<TableWords, 8>& tableWords() {
    static const std::array<TableWords, 8> words{{
        {tables::monthPlans, u"month"_s, {}},
        {tables::paycheckDefinitions, u"pay period"_s, u"sequence"_s},
        {tables::billDefinitions, u"bill"_s, u"name"_s},
        {tables::payPeriodItems, u"item"_s, u"description"_s},
        {tables::payouts, u"payout"_s, u"description"_s},
        {tables::miscItems, u"misc item"_s, u"description"_s},
        {tables::paymentRules, u"payment rule"_s, {}},
        {tables::appSettings, u"settings"_s, {}},
    }};
    return words;
}

qsizetype rank(const RowChange& row) {
    const auto& words = tableWords();
    const auto found = std::find_if(words.begin(), words.end(),
                                    [&](const TableWords& w) { return w.table == row.table; });
    return found - words.begin();
}

QString text(const SqlValue& value) {
    if (const auto* number = std::get_if<qint64>(&value)) {
        return QString::number(*number);
    }
    if (const auto* string = std::get_if<QString>(&value)) {
        return *string;
    }
    return {};
}

qint64 number(const RowChange& row, const QString& field) {
    const SqlValue value = row.before.value(field, row.after.value(field));
    const auto* integer = std::get_if<qint64>(&value);
    return integer != nullptr ? *integer : 0;
}

QString monthName(const RowChange& row) {
    return fullMonthName(number(row, u"month"_s)) + u' ' + QString::number(number(row, u"year"_s));
}

ChangeName nameOfMainRow(const QList<RowChange>& rows) {
    if (rows.isEmpty()) {
        return {u"change"_s, false, {}, u"the change"_s};
    }
    const RowChange& main =
        *std::min_element(rows.begin(), rows.end(),
                          [](const RowChange& a, const RowChange& b) { return rank(a) < rank(b); });
    const bool removal = main.kind == RowChange::Kind::deleted;
    if (main.table == tables::monthPlans && main.kind != RowChange::Kind::updated) {
        return {
            (removal ? u"delete "_s : u"start "_s) + monthName(main), removal, {}, monthName(main)};
    }
    const auto& words = tableWords();
    const qsizetype index = rank(main);
    const TableWords fallback{main.table, main.table, {}};
    const TableWords& word = index < qsizetype(words.size()) ? words[index] : fallback;

    QString label = removal                                  ? u"remove "_s
                    : main.kind == RowChange::Kind::inserted ? u"add "_s
                                                             : u"edit "_s;
    label += word.noun;
    QString subject = u"the "_s + word.noun;
    // A new row has no name of its own yet; an edit names the row when it renamed it.
    if (!word.nameField.isEmpty() && main.kind != RowChange::Kind::inserted) {
        const QString name = text(main.before.value(word.nameField));
        if (!name.isEmpty()) {
            const bool numbered = word.nameField == u"sequence"_s;
            label += numbered ? u" #"_s + name : u' ' + name;
            subject = numbered ? word.noun + u" #"_s + name : name;
        }
    }
    return {label, removal, {}, subject};
}

}  // namespace

ChangeName nameOfChange(const QList<RowChange>& rows) {
    ChangeName name = nameOfMainRow(rows);
    name.subject[0] = name.subject[0].toUpper();
    if (name.isRemoval) {
        const qsizetype verbEnd = name.label.indexOf(u' ');
        name.removalText = name.label.left(verbEnd) + u"d"_s + name.label.mid(verbEnd);
        name.removalText[0] = name.removalText[0].toUpper();
    }
    return name;
}
