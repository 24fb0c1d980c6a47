// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/month_sheet.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include "sheet/month_sheet_content.h"
#include "sheet/sheet_curve.h"
#include "sheet/sheet_pages.h"
#include "sheet/sheet_style.h"
#include "sheet/sheet_table.h"

using namespace Qt::StringLiterals;

namespace sheet {

namespace {

constexpr double curveHeight = 110;  // points
constexpr double gapBetweenBlocks = 12;

// Measured against the output device, so that the height is in the units the painter draws in;
// metrics without the device would follow the screen's resolution.
double lineHeight(SheetPages& pages, const QFont& font) {
    return QFontMetricsF(font, &pages.device()).height();
}

// The title at the left and the program's name at the right share one strip, whose height comes
// from the title's font alone.
void paintTitle(SheetPages& pages, const QString& title) {
    QPainter& painter = pages.painter();
    const QFont font = style::textFont(style::titleSize, true);
    const QRectF room = pages.take(lineHeight(pages, font));
    painter.setFont(font);
    painter.setPen(style::ink);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(style::textFont(style::smallSize));
    painter.setPen(style::dimInk);
    painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter, u"tally-nest"_s);
}

// The figures two by two: a label over its value.
void paintFigures(SheetPages& pages, const QList<Figure>& figures) {
    QPainter& painter = pages.painter();
    const QFont labelFont = style::textFont(style::smallSize);
    const QFont valueFont = style::amountFont(style::figureSize, true);
    // Both lines of a figure plus 4 points of space, taken as one piece for each pair.
    const double rowHeight =
        lineHeight(pages, labelFont) + lineHeight(pages, valueFont) + pages.points(4);
    const double half = pages.width() / 2;
    for (qsizetype i = 0; i < figures.size(); i += 2) {
        const QRectF row = pages.take(rowHeight);
        // The bound lets an odd count end in a half-filled row: of five figures, the last row
        // starts at index 4 and draws only its left half.
        for (qsizetype j = i; j < std::min(i + 2, figures.size()); ++j) {
            const Figure& figure = figures[j];
            const double left = row.left() + half * static_cast<double>(j - i);
            const QRectF label(left, row.top(), half, lineHeight(pages, labelFont));
            painter.setFont(labelFont);
            painter.setPen(style::dimInk);
            painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, figure.label.toUpper());
            painter.setFont(valueFont);
            painter.setPen(figure.alert ? style::alertInk : style::ink);
            // The value starts where its label ends and stops 8 points short of the half, which
            // keeps a gap between the two columns.
            painter.drawText(
                QRectF(left, label.bottom(), half - pages.points(8), lineHeight(pages, valueFont)),
                Qt::AlignLeft | Qt::AlignVCenter, figure.value);
        }
    }
}

}  // namespace

// The order of the calls is the order on the sheet, as each block takes its room from the same
// SheetPages. The painter is active on the device until this function returns, so the device must
// not have another painter at work.
void paintMonthSheet(const engine::ComputedMonth& month, QPagedPaintDevice& device) {
    const MonthSheetContent content = monthSheetContent(month);
    QPainter painter(&device);
    SheetPages pages(painter, device, content.title);

    paintTitle(pages, content.title);
    pages.skip(pages.points(6));
    paintFigures(pages, content.figures);
    pages.skip(pages.points(6));
    const MonthPlan& plan = month.data.plan;
    paintBalanceCurve(pages, pages.take(pages.points(curveHeight)),
                      {month.path, plan.bufferAmountCents, static_cast<int>(plan.year),
                       static_cast<int>(plan.month)});
    // Pointers, because a braced list of the tables themselves would copy each one. The gap comes
    // before a table, so it also parts the first from the curve.
    for (const Table* table : {&content.ledger, &content.bills, &content.spending}) {
        pages.skip(pages.points(gapBetweenBlocks));
        paintTable(pages, *table);
    }
}

// Builds the PDF in memory. The inner block ends the writer before the buffer it writes to is
// read.
QByteArray monthSheetPdf(const engine::ComputedMonth& month, const QPageLayout& layout) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // Set before painting begins, so that the layout already holds for the first page.
        writer.setPageLayout(layout);
        writer.setCreator(u"tally-nest"_s);
        writer.setTitle(monthSheetContent(month).title);
        paintMonthSheet(month, writer);
    }
    return buffer.data();
}

}  // namespace sheet
