// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// One slot of a change set: absent (the column is left alone) or present with a value.
//
// A nullable column's slot is Value<std::optional<X>>, so `slot = std::nullopt` clears the
// column. In any slot a null QString (QString()) or an invalid QDateTime is the SQL NULL too; in
// a column that is not nullable the integrity check refuses it. Empty text is u""_s.
template <typename T>
class Value {
public:
    using ValueType = T;

    Value() = default;

    // Present. Implicit so that `change.sortOrder = 3;` and `change.comment = std::nullopt;`
    // read naturally; accepts whatever converts to T, as std::optional does.
    template <typename U = T>
    requires(!std::same_as<std::remove_cvref_t<U>, Value> && std::convertible_to<U, T>)
        Value(U&& value)
        : _value(std::in_place, std::forward<U>(value)) {}

    static Value absent() { return {}; }

    bool present() const { return _value.has_value(); }

    // Only when present; throws std::bad_optional_access otherwise.
    const T& value() const { return _value.value(); }

    bool operator==(const Value&) const = default;

private:
    std::optional<T> _value;
};

// A value as SQLite stores it; std::monostate is NULL.
using SqlValue = std::variant<std::monostate, qint64, double, QString>;

// One entry of a change set's column map: SQL column name and the value to write.
struct ColumnValue {
    QString column;
    SqlValue value;

    bool operator==(const ColumnValue&) const = default;
};
