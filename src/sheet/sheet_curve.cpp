// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheet_curve.h"

#include <QPainterPath>
#include <algorithm>

#include "money/money_format.h"
#include "sheet/month_sheet_content.h"
#include "sheet/sheet_style.h"

using namespace Qt::StringLiterals;

namespace sheet {

namespace {

constexpr double scaleWidth = 62;  // points, for the figures on the left
constexpr double footHeight = 12;  // points, for the days along the foot
// Labels days 1, 8, 15, 22 and, in a month that has it, 29.
constexpr int dayStep = 7;

// Draws one curve and is then discarded. The constructor fixes the plot area and the range of
// cents; after that _dayLeft and _yOf turn days and cents into positions for all the painting
// steps, so shading, guides, line and marker agree. It keeps references to the pages and the
// inputs, which must outlive it.
class CurvePainter {
public:
    CurvePainter(SheetPages& pages, const QRectF& room, const CurveInputs& inputs)
        : _pages(pages), _painter(pages.painter()), _inputs(inputs) {
        // Leaves room outside the frame for the amounts on the left and the days below. The 4
        // points at the top keep the upper half of the highest figure, which is centred on the
        // frame's edge, from sticking out far.
        _area =
            room.adjusted(pages.points(scaleWidth), pages.points(4), 0, -pages.points(footHeight));
        const engine::MonthPath& path = inputs.path;
        // The scale always holds zero and the buffer, so that both guides show.
        _low = std::min<qint64>({0, inputs.bufferCents, path.lowestCents});
        // The top has to cover the opening balance and each day's end, as the step line passes
        // through all of them.
        _high = std::max<qint64>({0, inputs.bufferCents, path.startCents});
        for (const qint64 balance : path.dayEndCents) {
            _high = std::max(_high, balance);
        }
    }

    // Later steps paint over earlier ones, so the shading comes first and the lowest point last. A
    // path without days gets just the empty frame. The save and restore pair keeps pen, brush,
    // font and antialiasing from leaking into whatever is painted next.
    void paint() {
        _painter.save();
        _painter.setRenderHint(QPainter::Antialiasing);
        _painter.setPen(QPen(style::rule, _pages.points(0.5)));
        _painter.setBrush(Qt::NoBrush);
        _painter.drawRect(_area);
        if (!_inputs.path.dayEndCents.isEmpty()) {
            _paintShading();
            _paintGuides();
            _paintScale();
            _paintSteps();
            _paintLowest();
        }
        _painter.restore();
    }

private:
    int _days() const { return static_cast<int>(_inputs.path.dayEndCents.size()); }

    // Left edge of a day's column, counting from 1. In a 31-day month on a 310-pixel area, day 1
    // starts at 0 and day 31 at 300. One day past the last gives the right edge, which callers use
    // to close the last column. The max avoids a division by zero when there are no days.
    double _dayLeft(int day) const {
        return _area.left() + _area.width() * (day - 1) / std::max(_days(), 1);
    }

    // Device y grows downwards, so the share is taken off the bottom. With a scale from -20000 to
    // 80000 cents, zero has a share of 0.2 and sits a fifth of the way up. Both ends are equal
    // only when both are zero, and the middle then stands in for a division by zero.
    double _yOf(qint64 cents) const {
        if (_high == _low) {
            return _area.center().y();
        }
        const double share = static_cast<double>(cents - _low) / static_cast<double>(_high - _low);
        return _area.bottom() - share * _area.height();
    }

    void _paintShading() {
        const engine::MonthPath& path = _inputs.path;
        for (const int day : path.daysUnderBuffer) {
            // The loop runs over the days under the buffer, so each gets one band; a day that is
            // also under zero takes the alert colour instead of a second layer.
            QColor shade = path.daysUnderZero.contains(day) ? style::alertInk : style::warnInk;
            shade.setAlphaF(0.16f);
            _painter.fillRect(QRectF(QPointF(_dayLeft(day), _area.top()),
                                     QPointF(_dayLeft(day + 1), _area.bottom())),
                              shade);
        }
    }

    void _paintGuides() {
        _painter.setPen(QPen(style::dimInk, _pages.points(0.5)));
        _painter.drawLine(QPointF(_area.left(), _yOf(0)), QPointF(_area.right(), _yOf(0)));
        if (_inputs.bufferCents > 0) {
            _painter.setPen(QPen(style::warnInk, _pages.points(0.7), Qt::DashLine));
            const double y = _yOf(_inputs.bufferCents);
            _painter.drawLine(QPointF(_area.left(), y), QPointF(_area.right(), y));
        }
    }

    void _paintScale() {
        _painter.setFont(style::amountFont(style::smallSize));
        _painter.setPen(style::dimInk);
        const double gap = _pages.points(4);
        const double lineHeight = _painter.fontMetrics().height();
        for (const qint64 cents : {_high, _low}) {
            // Centred on the height of its figure and right-aligned to end a small gap before the
            // frame.
            const QRectF label(0, _yOf(cents) - lineHeight / 2, _area.left() - gap, lineHeight);
            _painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, money::formatCents(cents));
        }
        const QRectF foot(_area.left(), _area.bottom(), _area.width(), _pages.points(footHeight));
        for (int day = 1; day <= _days(); day += dayStep) {
            const double middle = (_dayLeft(day) + _dayLeft(day + 1)) / 2;
            // Six times the foot's height is wider than a day's column, so the text has room to
            // spread evenly to both sides of the column's middle.
            const QRectF label(middle - foot.height() * 3, foot.top(), foot.height() * 6,
                               foot.height());
            _painter.drawText(label, Qt::AlignCenter,
                              sheetDayText(_inputs.year, _inputs.month, day));
        }
    }

    void _paintSteps() {
        const engine::MonthPath& path = _inputs.path;
        QPainterPath steps;
        // Starts at the opening balance. Each day then moves vertically at its left edge to its
        // closing balance and runs level to the next day, so a change shows at the start of the
        // day it belongs to.
        steps.moveTo(_dayLeft(1), _yOf(path.startCents));
        for (int day = 1; day <= _days(); ++day) {
            const double y = _yOf(path.dayEndCents[day - 1]);
            steps.lineTo(_dayLeft(day), y);
            steps.lineTo(_dayLeft(day + 1), y);
        }
        _painter.setPen(QPen(style::curveInk, _pages.points(1.2)));
        // A filled brush would paint the area enclosed by the path.
        _painter.setBrush(Qt::NoBrush);
        _painter.drawPath(steps);
    }

    void _paintLowest() {
        const engine::MonthPath& path = _inputs.path;
        if (path.lowestDay < 1) {
            return;
        }
        // Zero is tested first: a balance under zero is usually under the buffer as well, and
        // would otherwise get the milder colour.
        const QColor colour = path.lowestCents < 0                     ? style::alertInk
                              : path.lowestCents < _inputs.bufferCents ? style::warnInk
                                                                       : style::ink;
        const QPointF at((_dayLeft(path.lowestDay) + _dayLeft(path.lowestDay + 1)) / 2,
                         _yOf(path.lowestCents));
        _painter.setPen(Qt::NoPen);
        _painter.setBrush(colour);
        _painter.drawEllipse(at, _pages.points(2.2), _pages.points(2.2));

        _painter.setFont(style::amountFont(style::smallSize));
        _painter.setPen(colour);
        const QString text =
            u"Lowest %1 on %2"_s.arg(money::formatCents(path.lowestCents),
                                     sheetDayText(_inputs.year, _inputs.month, path.lowestDay));
        // Measured for the output device, since the rectangle below is in its pixels and a
        // printer's resolution differs from the screen's.
        const QFontMetricsF metrics(_painter.font(), &_pages.device());
        const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
        // Beside the point, on the side with room, and above it unless it sits high.
        double left = at.x() + _pages.points(5);
        if (left + size.width() > _area.right()) {
            left = at.x() - _pages.points(5) - size.width();
        }
        double top = at.y() - size.height() - _pages.points(2);
        if (top < _area.top()) {
            top = at.y() + _pages.points(2);
        }
        // A text too wide for either side starts at the frame's left edge rather than running over
        // the scale.
        _painter.drawText(QRectF(QPointF(std::max(left, _area.left()), top), size), Qt::AlignCenter,
                          text);
    }

    SheetPages& _pages;
    QPainter& _painter;
    const CurveInputs& _inputs;
    QRectF _area;
    qint64 _low = 0;
    qint64 _high = 0;
};

}  // namespace

void paintBalanceCurve(SheetPages& pages, const QRectF& room, const CurveInputs& inputs) {
    CurvePainter(pages, room, inputs).paint();
}

}  // namespace sheet
