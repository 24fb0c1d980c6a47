// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>

namespace sheet {

// The sheet's pages, filled from the top down: hands out the room for the next block, and
// starts a new page (with a running head naming the month and the page) where a block no longer
// fits. Lengths are in device pixels; points() converts.
class SheetPages {
public:
    SheetPages(QPainter& painter, QPagedPaintDevice& device, QString monthTitle);

    QPainter& painter() { return _painter; }
    QPagedPaintDevice& device() { return _device; }
    double points(double points) const { return points * _pixelsPerPoint; }
    double width() const { return _width; }
    int pageNumber() const { return _page; }

    // Whether a block of this height still fits on the page.
    bool fits(double height) const;
    // The room for a block of this height at the top of what is left of the page, which it then
    // takes; a block taller than a page is given the rest of the page.
    QRectF take(double height);
    // Leaves a gap, unless the page has just begun.
    void skip(double height);
    // Ends the page, unless nothing is on it yet; the next begins under its running head.
    void breakPage();

private:
    QPainter& _painter;
    QPagedPaintDevice& _device;
    QString _monthTitle;
    double _pixelsPerPoint = 1;
    double _width = 0;
    double _height = 0;
    double _top = 0;  // where the page's content begins, under the running head
    double _y = 0;
    int _page = 1;
};

}  // namespace sheet
