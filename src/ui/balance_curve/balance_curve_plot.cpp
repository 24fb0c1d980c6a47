// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/balance_curve/balance_curve_plot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "money/money_format.h"
#include "ui/common/text/month_path_text.h"
#include "ui/common/text/shown_text.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace {

// Draws a month's balance as a step line and turns mouse positions into days. setInputs stores the
// path and works out the range of cents the scale spans; _plotArea, _dayLeft and _yOf then map
// days and cents to widget coordinates, for painting and hit testing alike, so the two agree.
// paintEvent lays shading, guides, steps, lowest point and hover mark over each other in that
// order. Mouse moves keep the hovered day, whose callout replaces that of the lowest point, and a
// left release emits the day.
constexpr int plotHeight = 72;
constexpr double sideMargin = 16;
constexpr double topMargin = 8;
constexpr double bottomMargin = 8;
constexpr double calloutFontSize = 8.5;

const QString curveExplanation =
    u"Spending without a day (eating out, misc items without a date) is counted from the 1st, "
    u"dated misc items on their day. Click a day to go to its first row in the ledger."_s;

}  // namespace

BalanceCurvePlot::BalanceCurvePlot(QWidget* parent) : QWidget(parent) {
    setObjectName(u"balanceCurve"_s);
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(u"Balance curve"_s);
    // The path takes off what the net balance does, so the rule for spending without a date
    // is said where the curve is explained.
    explain(this, curveExplanation);
}

QSize BalanceCurvePlot::sizeHint() const {
    return {400, plotHeight};
}

void BalanceCurvePlot::setInputs(const engine::MonthPath& path, qint64 month, qint64 bufferCents) {
    _path = path;
    _month = month;
    _bufferCents = bufferCents;
    // The scale always holds zero and the buffer, so that both lines show.
    _lowCents = std::min<qint64>({0, bufferCents, path.lowestCents});
    // The high end is searched through the start and each day's end: a start of 50000 and days
    // ending at 20000 and 90000 give 90000.
    _highCents = std::max<qint64>({0, bufferCents, path.startCents});
    for (const qint64 balance : path.dayEndCents) {
        _highCents = std::max(_highCents, balance);
    }
    // A new month may be shorter: a hovered day 31 is dropped when 30 days arrive, because
    // _paintHover indexes dayEndCents with it directly.
    if (_hoveredDay && *_hoveredDay > path.dayEndCents.size()) {
        _hoveredDay.reset();
    }
    setAccessibleName(balanceCurveText(path, month));
    update();
}

QRectF BalanceCurvePlot::_plotArea() const {
    return QRectF(rect()).adjusted(sideMargin, topMargin, -sideMargin, -bottomMargin);
}

double BalanceCurvePlot::_dayLeft(int day) const {
    const QRectF area = _plotArea();
    // Day 1 begins at the left edge, and one day past the last gives the right edge, so
    // _dayLeft(day + 1) closes a column. With 30 days on a width of 600, day 4 begins 60 from the
    // left. The floor of 1 keeps the division defined for an empty path.
    const auto days = static_cast<double>(std::max<qsizetype>(_path.dayEndCents.size(), 1));
    return area.left() + area.width() * (day - 1) / days;
}

double BalanceCurvePlot::_yOf(qint64 cents) const {
    const QRectF area = _plotArea();
    // The range holds zero, so equal ends are both zero; the division below would then be by zero.
    if (_highCents == _lowCents) {
        return area.center().y();
    }
    // The share is 0 at the low end and 1 at the high end, and y grows downwards, so it comes off
    // the bottom. In a range from -10000 to 30000, zero sits a quarter of the way up.
    const double share =
        static_cast<double>(cents - _lowCents) / static_cast<double>(_highCents - _lowCents);
    return area.bottom() - share * area.height();
}

std::optional<int> BalanceCurvePlot::dayAt(const QPoint& point) const {
    const QRectF area = _plotArea();
    const auto days = static_cast<int>(_path.dayEndCents.size());
    // The left edge counts and the right one does not. Only x is checked, so a point in the margin
    // above or below a column still finds its day.
    if (days == 0 || point.x() < area.left() || point.x() >= area.right()) {
        return std::nullopt;
    }
    // The inverse of _dayLeft: 70 into a width of 600 with 30 days gives 1 + 3, day 4. A width of
    // zero never gets here, as no x passes the check above.
    const int day = 1 + static_cast<int>((point.x() - area.left()) * days / area.width());
    return std::clamp(day, 1, days);
}

QPoint BalanceCurvePlot::pointOfDay(int day) const {
    const double middle = (_dayLeft(day) + _dayLeft(day + 1)) / 2;
    // For a day outside the list, value() gives 0 instead of reading past the end.
    const qint64 balance = _path.dayEndCents.value(day - 1);
    return QPointF(middle, _yOf(balance)).toPoint();
}

void BalanceCurvePlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme::surfaceNavy));
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(theme::borderGrey));
    if (_path.dayEndCents.isEmpty()) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    _paintShading(painter);
    _paintGuides(painter);
    _paintSteps(painter);
    _paintLowest(painter);
    _paintHover(painter);
}

void BalanceCurvePlot::_paintShading(QPainter& painter) const {
    const QRectF area = _plotArea();
    // A day under zero is under the buffer too; it takes the red alone, so that the two shades
    // never mix into a third.
    for (const int day : _path.daysUnderBuffer) {
        const bool underZero = _path.daysUnderZero.contains(day);
        painter.fillRect(
            QRectF(QPointF(_dayLeft(day), area.top()), QPointF(_dayLeft(day + 1), area.bottom())),
            underZero ? theme::withOpacity(theme::alertRed, 0.28)
                      : theme::withOpacity(theme::warnAmber, 0.22));
    }
}

void BalanceCurvePlot::_paintGuides(QPainter& painter) const {
    const QRectF area = _plotArea();
    const double zero = _yOf(0);
    painter.setPen(QPen(theme::withOpacity(theme::textDim, 0.6), 1));
    painter.drawLine(QPointF(area.left(), zero), QPointF(area.right(), zero));
    if (_bufferCents > 0) {
        const double buffer = _yOf(_bufferCents);
        painter.setPen(QPen(theme::withOpacity(theme::warnAmber, 0.8), 1, Qt::DashLine));
        painter.drawLine(QPointF(area.left(), buffer), QPointF(area.right(), buffer));
    }
}

void BalanceCurvePlot::_paintSteps(QPainter& painter) const {
    QPainterPath steps;
    const auto days = static_cast<int>(_path.dayEndCents.size());
    // The line starts at the opening balance and moves at once to the first day's end, so each
    // day's change is a vertical step at the left of its column.
    steps.moveTo(_dayLeft(1), _yOf(_path.startCents));
    for (int day = 1; day <= days; ++day) {
        const double y = _yOf(_path.dayEndCents[day - 1]);
        steps.lineTo(_dayLeft(day), y);
        steps.lineTo(_dayLeft(day + 1), y);
    }
    painter.setPen(QPen(QColor::fromRgba(theme::accentGreen), 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(steps);
}

void BalanceCurvePlot::_paintLowest(QPainter& painter) const {
    if (_path.lowestDay < 1) {
        return;
    }
    const QColor colour = QColor::fromRgba(
        _path.lowestCents < _bufferCents ? pathColour(_path, _bufferCents) : theme::textPrimary);
    const QPointF at = pointOfDay(_path.lowestDay);
    painter.setPen(QPen(QColor::fromRgba(theme::surfaceNavy), 1.5));
    painter.setBrush(colour);
    painter.drawEllipse(at, 3.5, 3.5);
    // While a day is hovered its callout is the only one, so that two never overlap; the line in
    // the top bar still names the lowest point.
    if (!_hoveredDay) {
        _paintCallout(painter, at, lowestPointText(_path, _month), colour);
    }
}

void BalanceCurvePlot::_paintHover(QPainter& painter) const {
    if (!_hoveredDay) {
        return;
    }
    const int day = *_hoveredDay;
    const QRectF area = _plotArea();
    const QPointF at = pointOfDay(day);
    painter.setPen(QPen(theme::withOpacity(theme::textPrimary, 0.35), 1));
    painter.drawLine(QPointF(at.x(), area.top()), QPointF(at.x(), area.bottom()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(theme::textPrimary));
    painter.drawEllipse(at, 3, 3);
    const qint64 balance = _path.dayEndCents[day - 1];
    _paintCallout(painter, at, pathDayText(_month, day) + u": "_s + money::formatCents(balance),
                  QColor::fromRgba(theme::textPrimary));
}

void BalanceCurvePlot::_paintCallout(QPainter& painter, const QPointF& at, const QString& text,
                                     const QColor& colour) const {
    painter.setFont(theme::amountFont(calloutFontSize));
    const QFontMetricsF metrics(painter.font());
    const QSizeF size(metrics.horizontalAdvance(text) + 10, metrics.height() + 4);
    // Beside the point, on the side with room, and above it unless it sits high.
    double left = at.x() + 8;
    // On a width of 400, a box 100 wide for a point at 320 would end at 428, so it goes to the
    // left and starts at 212.
    if (left + size.width() > width() - 2) {
        left = at.x() - 8 - size.width();
    }
    double top = at.y() - size.height() - 4;
    if (top < 1) {
        top = at.y() + 4;
    }
    // A box moved below its point could run off the bottom, so it is pulled up to end one pixel
    // inside.
    top = std::min(top, height() - size.height() - 1);
    const QRectF box(QPointF(std::max(left, 1.0), top), size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::withOpacity(theme::backgroundBlack, 0.85));
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
}

void BalanceCurvePlot::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<int> day = dayAt(event->position().toPoint());
    // Moves within one column change nothing on screen, so only a change of day repaints.
    if (day != _hoveredDay) {
        _hoveredDay = day;
        update();
    }
}

void BalanceCurvePlot::mouseReleaseEvent(QMouseEvent* event) {
    // The release comes to the widget that took the press even if the pointer has left it. Its
    // position decides: outside the widget nothing happens, over another column that day is
    // reported.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        return;
    }
    if (const std::optional<int> day = dayAt(event->position().toPoint())) {
        Q_EMIT dayClicked(*day);
    }
}

void BalanceCurvePlot::leaveEvent(QEvent*) {
    _hoveredDay.reset();
    update();
}
