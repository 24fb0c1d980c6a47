// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/tables.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <QStringList>
#include <optional>

#include "database/statements.h"
#include "database/table_layouts.h"

using namespace Qt::StringLiterals;

namespace {

// Conversions of a non-NULL column to its field type.
void convert(const SQLite::Column& column, qint64& out) {
    out = column.getInt64();
}
void convert(const SQLite::Column& column, bool& out) {
    out = column.getInt64() != 0;
}
void convert(const SQLite::Column& column, double& out) {
    out = column.getDouble();
}
// Longer than any name or comment a person types: a file from elsewhere may hold megabytes in
// one, which no screen should lay out whole. It is read cut; the file keeps it whole unless the
// user edits it.
constexpr qsizetype longestText = 1000;

void convert(const SQLite::Column& column, QString& out) {
    // A character takes four bytes at most: only as much is decoded as can be shown.
    const bool overLong = column.getBytes() > longestText * 4;
    out = QString::fromUtf8(column.getText(), overLong ? longestText * 4 : column.getBytes());
    if (overLong || out.size() > longestText) {
        out = out.left(longestText) + u'\u2026';
    }
}
void convert(const SQLite::Column& column, QDateTime& out, StoredDates& dates) {
    out = dates.fromSeconds(column.getInt64());
}
template <typename T>
void convert(const SQLite::Column& column, T& out, StoredDates&) {
    convert(column, out);
}

template <typename T>
void readField(const SQLite::Statement& row, const QByteArray& utf8, T& out, StoredDates& dates) {
    const SQLite::Column column = row.getColumn(utf8.constData());
    if constexpr (isOptional<T>) {
        if (column.isNull()) {
            out.reset();
        } else {
            typename T::value_type value;
            convert(column, value, dates);
            out = std::move(value);
        }
    } else {
        if (column.isNull()) {
            throw RowReadError("NULL in the non-nullable column \"" + utf8.toStdString() + '"');
        }
        convert(column, out, dates);
    }
}

QString resultName(const QString& alias, QStringView column) {
    return alias.isEmpty() ? column.toString() : alias + u'.' + column.toString();
}

// The result column names of a record's columns in UTF-8, in column order.
template <typename Record>
QList<QByteArray> resultNames(const QString& alias) {
    QList<QByteArray> names;
    TableLayout<Record>::forEachColumn([&](const ColumnInfo& info, auto, auto) {
        names.append(resultName(alias, info.column).toUtf8());
    });
    return names;
}

template <typename Record>
Record readRecord(const SQLite::Statement& row, const QString& alias, StoredDates* dates) {
    // Reads without an alias, nearly all of them, use the same names every time.
    static const QList<QByteArray> plainNames = resultNames<Record>({});
    const QList<QByteArray> names = alias.isEmpty() ? plainNames : resultNames<Record>(alias);
    // A zone of its own only when none is shared: looking the system's zone up reads its file.
    std::optional<StoredDates> ownDates;
    StoredDates& shared = dates != nullptr ? *dates : ownDates.emplace();
    Record record;
    qsizetype index = 0;
    TableLayout<Record>::forEachColumn([&](const ColumnInfo&, auto field, auto) {
        readField(row, names[index++], record.*field, shared);
    });
    return record;
}

}  // namespace

StoredDates::StoredDates() : _zone(QTimeZone::systemTimeZone()) {}

QDateTime StoredDates::fromSeconds(qint64 seconds) {
    auto it = _bySeconds.constFind(seconds);
    if (it == _bySeconds.cend()) {
        // A zone Qt cannot read (an odd TZ value) leaves plain local time.
        it = _bySeconds.insert(seconds, _zone.isValid()
                                            ? QDateTime::fromSecsSinceEpoch(seconds, _zone)
                                            : QDateTime::fromSecsSinceEpoch(seconds));
    }
    return *it;
}

MonthPlan readMonthPlan(const SQLite::Statement& row, const QString& alias, StoredDates* dates) {
    return readRecord<MonthPlan>(row, alias, dates);
}
PaycheckDefinition readPaycheckDefinition(const SQLite::Statement& row, const QString& alias,
                                          StoredDates* dates) {
    return readRecord<PaycheckDefinition>(row, alias, dates);
}
PayPeriodItem readPayPeriodItem(const SQLite::Statement& row, const QString& alias,
                                StoredDates* dates) {
    return readRecord<PayPeriodItem>(row, alias, dates);
}
BillDefinition readBillDefinition(const SQLite::Statement& row, const QString& alias,
                                  StoredDates* dates) {
    return readRecord<BillDefinition>(row, alias, dates);
}
PaymentRule readPaymentRule(const SQLite::Statement& row, const QString& alias,
                            StoredDates* dates) {
    return readRecord<PaymentRule>(row, alias, dates);
}
Payout readPayout(const SQLite::Statement& row, const QString& alias, StoredDates* dates) {
    return readRecord<Payout>(row, alias, dates);
}
MiscItem readMiscItem(const SQLite::Statement& row, const QString& alias, StoredDates* dates) {
    return readRecord<MiscItem>(row, alias, dates);
}
AppSetting readAppSetting(const SQLite::Statement& row, const QString& alias, StoredDates* dates) {
    return readRecord<AppSetting>(row, alias, dates);
}

QString aliasedColumns(QStringView table, QStringView alias) {
    QStringList parts;
    forEachTable([&](auto layout) {
        using Layout = decltype(layout);
        if (Layout::table != table) {
            return;
        }
        Layout::forEachColumn([&](const ColumnInfo& info, auto, auto) {
            parts.append(quoted(alias) + u'.' + quoted(info.column) + u" AS "_s +
                         quoted(alias.toString() + u'.' + info.column.toString()));
        });
    });
    if (parts.isEmpty()) {
        throw std::invalid_argument("Unknown table \"" + table.toString().toStdString() + '"');
    }
    return parts.join(u", "_s);
}
