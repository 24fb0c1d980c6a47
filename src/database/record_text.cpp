// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/record_text.h"

#include <QHashFunctions>
#include <QLocale>
#include <QStringList>

#include "database/table_layouts.h"

using namespace Qt::StringLiterals;

// Turns records into hashes and readable text. Both walk the columns listed in TableLayout, so a
// column added there enters the hash and the text together. The public overloads for each record
// type pass on to hashOf() or textOf(), which handle the single values through fieldHash() and
// valueText().
QString valueText(qint64 value) {
    return QString::number(value);
}
QString valueText(bool value) {
    return value ? u"true"_s : u"false"_s;
}
// The fewest digits that still read back as the same number, so 0.1 gives 0.1 and no rounding
// tail.
QString valueText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
// Only a null string prints as null; an empty one prints as nothing after its field name.
QString valueText(const QString& value) {
    return value.isNull() ? u"null"_s : value;
}
QString valueText(const QDateTime& value) {
    return value.isValid() ? value.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s) : u"null"_s;
}

namespace {

// Booleans hash as integers so that no overload picks an unexpected conversion.
size_t fieldHash(bool value, size_t seed) {
    return qHash(int{value}, seed);
}
template <typename T>
size_t fieldHash(const T& value, size_t seed) {
    return qHash(value, seed);
}
// Presence is hashed too: a missing value hashes 0, a present one hashes its content with a seed
// made from 1, which keeps none and a present 0 apart as inputs.
template <typename T>
size_t fieldHash(const std::optional<T>& value, size_t seed) {
    return value ? fieldHash(*value, qHash(1, seed)) : qHash(0, seed);
}

template <typename Record>
size_t hashOf(const Record& record, size_t seed) {
    size_t hash = seed;
    TableLayout<Record>::forEachColumn([&](const ColumnInfo&, auto field, auto) {
        // Each result feeds the next step, so the column order counts and equal values in swapped
        // columns normally hash differently.
        hash = qHashMulti(hash, fieldHash(record.*field, seed));
    });
    return hash;
}

template <typename Record>
QString textOf(const Record& record) {
    QStringList parts;
    TableLayout<Record>::forEachColumn([&](const ColumnInfo& info, auto field, auto) {
        parts.append(info.field.toString() + u": "_s + valueText(record.*field));
    });
    return TableLayout<Record>::recordName.toString() + u'(' + parts.join(u", "_s) + u')';
}

}  // namespace

// QHash and QSet find these overloads through the record's type, and pass their own seed.
size_t qHash(const MonthPlan& record, size_t seed) {
    return hashOf(record, seed);
}
size_t qHash(const PaycheckDefinition& record, size_t seed) {
    return hashOf(record, seed);
}
size_t qHash(const PayPeriodItem& record, size_t seed) {
    return hashOf(record, seed);
}
size_t qHash(const BillDefinition& record, size_t seed) {
    return hashOf(record, seed);
}
size_t qHash(const PaymentRule& record, size_t seed) {
    return hashOf(record, seed);
}
size_t qHash(const Payout& record, size_t seed) {
    return hashOf(record, seed);
}
size_t qHash(const MiscItem& record, size_t seed) {
    return hashOf(record, seed);
}
size_t qHash(const AppSetting& record, size_t seed) {
    return hashOf(record, seed);
}

QString toString(const MonthPlan& record) {
    return textOf(record);
}
QString toString(const PaycheckDefinition& record) {
    return textOf(record);
}
QString toString(const PayPeriodItem& record) {
    return textOf(record);
}
QString toString(const BillDefinition& record) {
    return textOf(record);
}
QString toString(const PaymentRule& record) {
    return textOf(record);
}
QString toString(const Payout& record) {
    return textOf(record);
}
QString toString(const MiscItem& record) {
    return textOf(record);
}
QString toString(const AppSetting& record) {
    return textOf(record);
}
