// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// Typed amounts: the grammar, the conversion to cents and the edit form of an amount.
namespace money {

// Why every amount validator refuses an entry, in the words the refused cell shows.
inline constexpr auto invalidMessage = u"Type an amount such as 1,250.00";

// An optional sign, digits with an optional fraction (or a point and digits), an optional
// exponent; surrounding white space is ignored. The forms the program displays read back too:
// a "$" before the digits with the sign before or after it ("-$5.00", "$-5.00"), and commas
// between groups of three whole digits whose first group does not start with 0 ("1,250.00").
// Nothing else: "1,25", "0,123" and "01,250" are no amounts, so that a decimal comma is never
// read as a thousands separator.
bool isAmountText(const QString& text);

// Cents of amount text: the decimal number exactly as typed (never through a binary double)
// times 100, halves away from zero, saturated at the 64-bit ends. No value when the text is
// not amount text.
std::optional<qint64> parseAmountCents(const QString& text);

// The amount validator's decision: "Invalid" for anything that is not amount text.
std::optional<QString> validateAmount(const QString& text);
// The same for a cell where the empty text stands for "no amount".
std::optional<QString> validateOptionalAmount(const QString& text);

// Plain decimal dollars with two places for editing: 123450 -> "1234.50", -1200 -> "-12.00".
QString amountEditText(qint64 cents);

}  // namespace money
