// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/print/print_preview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include "sheet/month_sheet.h"

using namespace Qt::StringLiterals;

void showPrintPreview(QWidget* parent, const engine::ComputedMonth& month) {
    // The dialog owns its printer.
    auto* dialog = new QPrintPreviewDialog(parent);
    dialog->setObjectName(u"printPreview"_s);
    dialog->setAccessibleName(u"Print preview"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->printer()->setPageLayout(sheet::sheetPageLayout());
    // Day 1 only completes the date: year 2026 and month 5 name the print job "May 2026".
    dialog->printer()->setDocName(
        QDate(static_cast<int>(month.data.plan.year), static_cast<int>(month.data.plan.month), 1)
            .toString(u"MMMM yyyy"_s));
    // The lambda keeps its own copy of the month, since painting is requested again for each new
    // preview and for printing, after the caller's reference may have gone.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [month](QPrinter* printer) { sheet::paintMonthSheet(month, *printer); });
    dialog->open();
}
