// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheet_pages.h"

#include "sheet/sheet_style.h"

using namespace Qt::StringLiterals;

namespace sheet {

namespace {

constexpr double pointsPerInch = 72;
constexpr double runningHeadGap = 6;

}  // namespace

SheetPages::SheetPages(QPainter& painter, QPagedPaintDevice& device, QString monthTitle)
    : _painter(painter), _device(device), _monthTitle(std::move(monthTitle)) {
    _pixelsPerPoint = device.logicalDpiY() / pointsPerInch;
    // The device's size is the page's printable area; the painter starts at its corner.
    _width = device.width();
    _height = device.height();
}

bool SheetPages::fits(double height) const {
    return _y + height <= _height;
}

QRectF SheetPages::take(double height) {
    if (!fits(height)) {
        breakPage();
    }
    const QRectF room(0, _y, _width, std::min(height, _height - _y));
    _y += room.height();
    return room;
}

void SheetPages::skip(double height) {
    if (_y > _top) {
        _y = std::min(_y + height, _height);
    }
}

void SheetPages::breakPage() {
    // A page with nothing on it yet is as good as a new one.
    if (_y <= _top) {
        return;
    }
    _device.newPage();
    ++_page;
    _painter.setFont(style::textFont(style::smallSize));
    _painter.setPen(style::dimInk);
    const double headHeight = _painter.fontMetrics().height();
    const QRectF head(0, 0, _width, headHeight);
    _painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, _monthTitle);
    _painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, u"Page %1"_s.arg(_page));
    _painter.setPen(QPen(style::rule, points(0.5)));
    _painter.drawLine(QPointF(0, headHeight + points(2)), QPointF(_width, headHeight + points(2)));
    _top = headHeight + points(runningHeadGap);
    _y = _top;
}

}  // namespace sheet
