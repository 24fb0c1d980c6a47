// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QPagedPaintDevice>

#include "engine/month_assembler.h"
#include "sheet/paper.h"

// The month on paper: one code paints the sheet on a printer, its preview and a PDF file.
namespace sheet {

// Paints the month's sheet on the device, from its first page on, in the device's page layout:
// the month and year, the summary figures, the balance curve, then the ledger, the bills and
// the month's other spending, over as many pages as they take.
void paintMonthSheet(const engine::ComputedMonth& month, QPagedPaintDevice& device);

// The sheet as a PDF document, laid out on the given paper.
QByteArray monthSheetPdf(const engine::ComputedMonth& month,
                         const QPageLayout& layout = sheetPageLayout());

}  // namespace sheet
