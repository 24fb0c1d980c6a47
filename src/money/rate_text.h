// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// Yearly interest rates, kept exactly as basis points (hundredths of a percent: 19.99 % is 1999).
namespace money {

// Why a rate cell refuses an entry, in the words the refused cell shows.
inline constexpr auto invalidRateMessage = u"Type a yearly rate such as 19.99%, up to 1000%";

// The highest rate a cell takes, 1000 %: beyond any lender's, and far from the 64-bit ends in
// the interest arithmetic.
inline constexpr qint64 maxRateBasisPoints = 100'000;

// What a rate cell's text stands for: no rate (the empty text), a rate, or nothing valid.
struct RateEntry {
    bool valid = false;
    std::optional<qint64> basisPoints;  // null for the empty text

    bool operator==(const RateEntry&) const = default;
};

// Whole digits with at most two decimals and an optional "%" after them ("19.99", "19.99%",
// "7 %", ".5"); surrounding white space is ignored and the empty text means no rate. No sign,
// no grouping, no third decimal (the rate is kept exactly) and nothing above 1000 %.
RateEntry parseRate(const QString& text);

// The rate validator's decision: the reason for anything parseRate does not take.
std::optional<QString> validateRate(const QString& text);

// "19.99%", "7%", "0.5%": the shortest exact form with the percent sign.
QString rateText(qint64 basisPoints);

// The same without the sign, for editing: "19.99", "7", "0.5".
QString rateEditText(qint64 basisPoints);

}  // namespace money
