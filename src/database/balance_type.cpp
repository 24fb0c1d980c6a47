// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/balance_type.h"

using namespace Qt::StringLiterals;

// Gives each balance type its label and finds the type for a stored code by comparing it with the
// code of every listed type.
QString balanceTypeLabel(BalanceTypeLabel type) {
    switch (type) {
        case BalanceTypeLabel::credit:
            return u"Credit"_s;
        case BalanceTypeLabel::loan:
            return u"Loan"_s;
        case BalanceTypeLabel::mortgage:
            return u"Mortgage"_s;
        case BalanceTypeLabel::personal:
            return u"Personal"_s;
    }
    // Reached only by a value outside the enumerators; the result is a null string.
    return {};
}

std::optional<BalanceTypeLabel> balanceTypeOf(std::optional<qint64> storedCode) {
    // Zero is credit's code because credit is the first enumerator; reordering the enum would
    // change what stored rows mean.
    const qint64 code = storedCode.value_or(0);
    for (const BalanceTypeLabel type : allBalanceTypes) {
        if (balanceTypeCode(type) == code) {
            return type;
        }
    }
    return std::nullopt;
}
