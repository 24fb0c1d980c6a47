// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <optional>

#include "engine/month_path.h"

class QPainter;

// The month's balance day by day as a step line: the buffer dashed, zero faint, days under the
// buffer and under zero shaded, the lowest point marked and labelled. Hovering a day shows its
// date and balance; clicking it reports the day. Screen readers hear one element: the summary
// and the days under the buffer.
class BalanceCurvePlot : public QWidget {
    Q_OBJECT

public:
    explicit BalanceCurvePlot(QWidget* parent = nullptr);

    void setInputs(const engine::MonthPath& path, qint64 month, qint64 bufferCents);

    // The day under the given point of the widget (1-based), or none outside the days.
    std::optional<int> dayAt(const QPoint& point) const;
    // The middle of the given day's column at its end-of-day balance.
    QPoint pointOfDay(int day) const;
    std::optional<int> hoveredDay() const { return _hoveredDay; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void dayClicked(int day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF _plotArea() const;
    double _dayLeft(int day) const;
    double _yOf(qint64 cents) const;
    void _paintShading(QPainter& painter) const;
    void _paintGuides(QPainter& painter) const;
    void _paintSteps(QPainter& painter) const;
    void _paintLowest(QPainter& painter) const;
    void _paintHover(QPainter& painter) const;
    // A text in a small box near the given point, kept inside the widget.
    void _paintCallout(QPainter& painter, const QPointF& at, const QString& text,
                       const QColor& colour) const;

    engine::MonthPath _path;
    qint64 _month = 0;
    qint64 _bufferCents = 0;
    qint64 _lowCents = 0;
    qint64 _highCents = 0;
    std::optional<int> _hoveredDay;
};
