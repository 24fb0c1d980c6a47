// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <optional>

// The kinds of outstanding balance a bill can carry, stored by code in "balance_type".
enum class BalanceTypeLabel { credit, loan, mortgage, personal };

inline constexpr std::array<BalanceTypeLabel, 4> allBalanceTypes = {
    BalanceTypeLabel::credit, BalanceTypeLabel::loan, BalanceTypeLabel::mortgage,
    BalanceTypeLabel::personal};

inline qint64 balanceTypeCode(BalanceTypeLabel type) {
    return static_cast<qint64>(type);
}

QString balanceTypeLabel(BalanceTypeLabel type);

// The type a stored value names: NULL reads as credit; a code matching none has no type.
std::optional<BalanceTypeLabel> balanceTypeOf(std::optional<qint64> storedCode);
