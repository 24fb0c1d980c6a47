// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/top_bar/year_arrow.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

YearArrow::YearArrow(Direction direction, QWidget* parent)
    : TapButton({}, parent), _direction(direction) {
    const bool previous = direction == Direction::Previous;
    setObjectName(previous ? u"previousYear"_s : u"nextYear"_s);
    setAccessibleName(previous ? u"Previous year"_s : u"Next year"_s);
    explainByName();
    setFixedSize(sizeHint());
}

void YearArrow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double reach = _direction == Direction::Previous ? 3.5 : -3.5;
    QPainterPath chevron;
    chevron.moveTo(centre + QPointF(reach, -6));
    chevron.lineTo(centre + QPointF(-reach, 0));
    chevron.lineTo(centre + QPointF(reach, 6));
    const QRgb colour = isHovered() ? theme::accentGreen : theme::textLabel;
    painter.setPen(QPen(QColor::fromRgba(colour), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevron);
    paintFocusRing(painter);
}
