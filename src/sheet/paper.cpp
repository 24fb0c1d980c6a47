// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/paper.h"

#include <QMarginsF>
#include <QPageSize>
#include <algorithm>
#include <array>

namespace sheet {

namespace {

// Countries on US Letter although they measure in metric.
constexpr std::array letterTerritories{QLocale::Canada,    QLocale::Mexico,    QLocale::Philippines,
                                       QLocale::Chile,     QLocale::Colombia,  QLocale::Venezuela,
                                       QLocale::CostaRica, QLocale::Guatemala, QLocale::Panama,
                                       QLocale::PuertoRico};

// In the unit passed to QPageLayout below. On A4, 210 mm wide, it leaves 180 mm to print on.
constexpr double marginMillimetres = 15;

}  // namespace

// The measurement system alone would miss Canada, which is metric but prints on Letter, so the
// territory list is a second way to reach it. British imperial units are a separate value in
// QLocale, so the United Kingdom gets A4.
QPageLayout sheetPageLayout(const QLocale& locale) {
    const bool letter =
        locale.measurementSystem() == QLocale::ImperialUSSystem ||
        std::ranges::find(letterTerritories, locale.territory()) != letterTerritories.end();
    return {QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
            QPageLayout::Millimeter};
}

}  // namespace sheet
