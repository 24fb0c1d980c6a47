// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/text/month_names.h"

#include <array>

namespace {

// Shifts the one-based month to the array's index: 12 reads entry 11. The range check has to come
// first, as the array's operator[] checks nothing.
QString nameAt(const std::array<const char16_t*, 12>& names, qint64 month) {
    if (month < 1 || month > 12) {
        return {};
    }
    return QString::fromUtf16(names[static_cast<size_t>(month - 1)]);
}

}  // namespace

QString fullMonthName(qint64 month) {
    static constexpr std::array<const char16_t*, 12> names = {
        u"January", u"February", u"March",     u"April",   u"May",      u"June",
        u"July",    u"August",   u"September", u"October", u"November", u"December"};
    return nameAt(names, month);
}

QString shortMonthName(qint64 month) {
    static constexpr std::array<const char16_t*, 12> names = {u"Jan", u"Feb", u"Mar", u"Apr",
                                                              u"May", u"Jun", u"Jul", u"Aug",
                                                              u"Sep", u"Oct", u"Nov", u"Dec"};
    return nameAt(names, month);
}

std::optional<qint64> monthNumberOf(QStringView name) {
    // Compares whole names only, so "Dec" gives 12 but "Sept" matches neither form and falls
    // through to none. No month from 1 to 12 has an empty name, so empty input finds nothing
    // either.
    for (qint64 month = 1; month <= 12; ++month) {
        if (name.compare(fullMonthName(month), Qt::CaseInsensitive) == 0 ||
            name.compare(shortMonthName(month), Qt::CaseInsensitive) == 0) {
            return month;
        }
    }
    return std::nullopt;
}
