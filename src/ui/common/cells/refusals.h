// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Why a day cell refuses its text, in the words the refused cell shows.
inline constexpr auto dayOfMonthRefusal = u"Type a day of the month, 1 to 31";
