// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QPageLayout>

// The paper the month sheet is laid out for.
namespace sheet {

// Letter where the locale's country prints on it (the United States by its measurement system,
// and its neighbours and others that use US paper), else A4; portrait, with margins a home
// printer can reach.
QPageLayout sheetPageLayout(const QLocale& locale = QLocale());

}  // namespace sheet
