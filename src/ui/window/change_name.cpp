// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/change_name.h"

#include <algorithm>
#include <array>
#include <optional>

#include "database/tables.h"
#include "money/money_format.h"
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

std::optional<qint64> cents(const SqlValue& value) {
    const auto* integer = std::get_if<qint64>(&value);
    return integer != nullptr ? std::optional(*integer) : std::nullopt;
}

// The amount column a row of these tables is heard by.
QString amountField(const RowChange& row) {
    return row.table == tables::billDefinitions ? u"amountOverrideCents"_s : u"amountCents"_s;
}

// " from pay period 1": where an item was, for the words of its removal.
QString placeOf(const RowChange& row, const RowNamer& nameOf) {
    if (row.table != tables::payPeriodItems || !nameOf) {
        return {};
    }
    const auto paycheck = cents(row.before.value(u"paycheckId"_s));
    const QString name = paycheck ? nameOf(tables::paycheckDefinitions, *paycheck) : QString();
    return name.isEmpty() ? QString() : u" from "_s + name;
}

// "Gas $60.00 removed from pay period 1", "Groceries $50.00 to $175.00": a named row removed, or
// a row's amount changed; nothing for other changes.
std::optional<ChangeName> amountChange(const RowChange& main, const TableWords& word,
                                       const RowNamer& nameOf) {
    if (word.nameField.isEmpty() || word.nameField == u"sequence"_s) {
        return std::nullopt;
    }
    QString name = text(main.before.value(word.nameField));
    if (name.isEmpty() && nameOf) {
        name = nameOf(main.table, main.id);
    }
    if (name.isEmpty()) {
        return std::nullopt;
    }
    const QString field = amountField(main);
    const auto was = cents(main.before.value(field));
    if (main.kind == RowChange::Kind::deleted) {
        const QString what = was ? name + u' ' + money::formatCents(*was) : name;
        const QString place = placeOf(main, nameOf);
        return ChangeName{what + u" removed"_s + place, true, u"Removed "_s + what + place, name};
    }
    const auto now = cents(main.after.value(field));
    if (main.kind == RowChange::Kind::updated && main.after.contains(field) && was && now) {
        return ChangeName{
            u"%1 %2 to %3"_s.arg(name, money::formatCents(*was), money::formatCents(*now)),
            false,
            {},
            name};
    }
    return std::nullopt;
}

ChangeName nameOfMainRow(const QList<RowChange>& rows, const RowNamer& nameOf) {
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
    if (auto said = amountChange(main, word, nameOf)) {
        return *said;
    }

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

ChangeName nameOfChange(const QList<RowChange>& rows, const RowNamer& nameOf) {
    ChangeName name = nameOfMainRow(rows, nameOf);
    name.subject[0] = name.subject[0].toUpper();
    if (name.isRemoval && name.removalText.isEmpty()) {
        const qsizetype verbEnd = name.label.indexOf(u' ');
        name.removalText = name.label.left(verbEnd) + u"d"_s + name.label.mid(verbEnd);
        name.removalText[0] = name.removalText[0].toUpper();
    }
    return name;
}
