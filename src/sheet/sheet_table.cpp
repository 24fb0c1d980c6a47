// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheet_table.h"

#include <QFontMetricsF>

#include "sheet/sheet_style.h"

using namespace Qt::StringLiterals;

namespace sheet {

namespace {

constexpr double cellPadding = 2.5;  // points, around every cell's text
constexpr double titleGap = 3;

// Lays out and prints one table. Column positions are fixed once in the constructor; paint() then
// measures each row, breaks the page if needed and draws it. Measuring and drawing share
// _rowHeight, _fontOf and the padding, so a change to one side must reach the other, or text will
// be cut off or overlap. A table with heading rows needs at least one column, whose font they use.
class TablePrinter {
public:
    TablePrinter(SheetPages& pages, const Table& table) : _pages(pages), _table(table) {
        double shares = 0;
        for (const Column& column : table.columns) {
            shares += column.share;
        }
        double left = 0;
        for (const Column& column : table.columns) {
            // Shares are relative and need not add up to anything fixed. Shares of 6.0, 1.2 and
            // 1.7 on a page 890 pixels wide give widths of 600, 120 and 170, starting at 0, 600
            // and 720.
            const double width = pages.width() * column.share / shares;
            _lefts.append(left);
            _widths.append(width);
            left += width;
        }
    }

    void paint() {
        const QList<Row>& rows = _table.rows;
        const double firstRow = rows.isEmpty() ? 0 : _rowHeight(rows.first());
        // Keeps the title and captions from standing at the foot of a page with no row under them.
        // On a page with nothing on it yet, breakPage does nothing.
        if (!_pages.fits(_titleHeight() + _captionHeight() + firstRow)) {
            _pages.breakPage();
        }
        _paintTitle(false);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            double needed = _rowHeight(rows[i]);
            // A heading goes to the next page with the first row under it.
            if (rows[i].kind == Row::Kind::heading && i + 1 < rows.size()) {
                needed += _rowHeight(rows[i + 1]);
            }
            // The break has to be made here, before the row is painted: take() would also start a
            // new page by itself, but without repeating the title and captions.
            if (!_pages.fits(needed)) {
                _pages.breakPage();
                _paintTitle(true);
            }
            _paintRow(rows[i]);
        }
    }

private:
    // Headings and totals are bold. Right-aligned columns use the fixed-width face so that digits
    // line up.
    QFont _fontOf(const Column& column, const Row& row) const {
        const bool bold = row.kind != Row::Kind::line;
        return column.alignRight ? style::amountFont(style::bodySize, bold)
                                 : style::textFont(style::bodySize, bold);
    }

    double _textHeight(const QFont& font, double width, const QString& text) const {
        const QFontMetricsF metrics(font, &_pages.device());
        // The width is what remains inside the padding, as in _inner, and at least 1 pixel so that
        // a very narrow column still gives a usable rectangle. The huge height lets the wrapped
        // text grow as tall as it needs.
        const double inner = std::max(width - 2 * _pages.points(cellPadding), 1.0);
        return metrics.boundingRect(QRectF(0, 0, inner, 1e9), Qt::TextWordWrap, text).height();
    }

    double _rowHeight(const Row& row) const {
        // One line of body text is the minimum, so a row of empty cells keeps a normal height. The
        // tallest wrapped cell then decides for the whole row.
        double height = QFontMetricsF(style::textFont(style::bodySize), &_pages.device()).height();
        if (row.kind == Row::Kind::heading) {
            // A heading is drawn across the full width, so it is measured against the page and not
            // its first column, where it would wrap too early.
            height = std::max(height, _textHeight(_fontOf(_table.columns.first(), row),
                                                  _pages.width(), row.cells.value(0)));
        } else {
            for (qsizetype c = 0; c < _table.columns.size(); ++c) {
                height = std::max(height, _textHeight(_fontOf(_table.columns[c], row), _widths[c],
                                                      row.cells.value(c)));
            }
        }
        return height + 2 * _pages.points(cellPadding);
    }

    double _titleHeight() const {
        return QFontMetricsF(style::textFont(style::tableTitleSize, true), &_pages.device())
                   .height() +
               _pages.points(titleGap);
    }

    // Captions are drawn without word wrap, so one line of text plus padding is enough.
    double _captionHeight() const {
        return QFontMetricsF(style::textFont(style::smallSize, true), &_pages.device()).height() +
               2 * _pages.points(cellPadding);
    }

    QRectF _inner(const QRectF& cell) const {
        const double pad = _pages.points(cellPadding);
        return cell.adjusted(pad, pad, -pad, -pad);
    }

    // Takes two strips from the page, title and captions, so the callers first make sure there is
    // room or start a new page.
    void _paintTitle(bool continued) {
        QPainter& painter = _pages.painter();
        const QRectF title = _pages.take(_titleHeight());
        painter.setFont(style::textFont(style::tableTitleSize, true));
        painter.setPen(style::ink);
        painter.drawText(title, Qt::AlignLeft | Qt::AlignTop,
                         continued ? _table.title + u" (continued)"_s : _table.title);

        const QRectF captions = _pages.take(_captionHeight());
        painter.setFont(style::textFont(style::smallSize, true));
        painter.setPen(style::dimInk);
        for (qsizetype c = 0; c < _table.columns.size(); ++c) {
            const Column& column = _table.columns[c];
            const QRectF cell(_lefts[c], captions.top(), _widths[c], captions.height());
            painter.drawText(_inner(cell),
                             (column.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom,
                             column.caption);
        }
        painter.setPen(QPen(style::ink, _pages.points(0.8)));
        painter.drawLine(captions.bottomLeft(), captions.bottomRight());
    }

    void _paintRow(const Row& row) {
        QPainter& painter = _pages.painter();
        // take() moves the page position on, so it is called once per row and everything in the
        // row is drawn inside this rectangle.
        const QRectF room = _pages.take(_rowHeight(row));
        if (row.kind == Row::Kind::heading) {
            painter.fillRect(room, style::headingFill);
            painter.setFont(_fontOf(_table.columns.first(), row));
            painter.setPen(style::ink);
            painter.drawText(_inner(room), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                             row.cells.value(0));
            // A heading has one cell and a filled background; it needs neither the column loop nor
            // the rule below.
            return;
        }
        if (row.kind == Row::Kind::total) {
            painter.setPen(QPen(style::ink, _pages.points(0.5)));
            // The line above the total sets it apart from the rows it sums up.
            painter.drawLine(room.topLeft(), room.topRight());
        }
        for (qsizetype c = 0; c < _table.columns.size(); ++c) {
            const Column& column = _table.columns[c];
            const QRectF cell(_lefts[c], room.top(), _widths[c], room.height());
            painter.setFont(_fontOf(column, row));
            // The alert colour marks the balance that went under zero.
            const bool alertCell = row.alert && column.alignRight && c == _lastAmountColumn();
            painter.setPen(alertCell ? style::alertInk : style::ink);
            painter.drawText(_inner(cell),
                             (column.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop |
                                 Qt::TextWordWrap,
                             row.cells.value(c));
        }
        painter.setPen(QPen(style::rule, _pages.points(0.3)));
        painter.drawLine(room.bottomLeft(), room.bottomRight());
    }

    // Searches from the right. In the ledger, Amount is column 3 and Balance column 4, so it
    // returns 4 and the alert colour stays off the amount. Without a right-aligned column it
    // returns -1, which matches no cell.
    qsizetype _lastAmountColumn() const {
        for (qsizetype c = _table.columns.size() - 1; c >= 0; --c) {
            if (_table.columns[c].alignRight) {
                return c;
            }
        }
        return -1;
    }

    SheetPages& _pages;
    const Table& _table;
    // Left edges and widths in device pixels, at the same index as the table's columns.
    QList<double> _lefts;
    QList<double> _widths;
};

}  // namespace

void paintTable(SheetPages& pages, const Table& table) {
    TablePrinter(pages, table).paint();
}

}  // namespace sheet
