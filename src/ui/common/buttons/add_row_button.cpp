// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/buttons/add_row_button.h"

#include <QPainter>
#include <QtMath>

#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace {

// Draws a strip with a plus and a caption and sizes it to the text. The constructor passes the
// caption through setLabel, which also renews the accessible name and the layout. sizeHint and
// paintEvent use the same paddings and the same labelFont, so the hinted width fits what is
// painted.
constexpr int stripHeight = 28;
constexpr int sidePadding = 10;
constexpr int iconSize = 14;
constexpr int iconGap = 4;
// Size 11 in the units of every other size on screen, one pixel each.
constexpr int labelPixelSize = 11;

QFont labelFont(QFont font) {
    font.setPixelSize(labelPixelSize);
    return font;
}

}  // namespace

AddRowButton::AddRowButton(const QString& label, std::function<void()> onTap, QWidget* parent)
    : TapButton(std::move(onTap), parent) {
    actOncePerClick();
    setObjectName(u"addRowButton"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setLabel(label);
}

void AddRowButton::setLabel(const QString& label) {
    // The label starts out empty, so an empty caption given to the constructor returns here too.
    if (label == _label) {
        return;
    }
    _label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
}

QColor AddRowButton::currentColor() const {
    return QColor::fromRgba(isHovered() ? theme::accentGreen : theme::textDim);
}

QSize AddRowButton::sizeHint() const {
    // Rounded up: a width rounded down would make the painter elide the whole caption.
    const QFontMetricsF metrics(labelFont(font()));
    const int labelWidth = qCeil(metrics.horizontalAdvance(_label));
    // A caption 60.2 wide counts as 61, which gives 10 + 14 + 4 + 61 + 10 = 99 by 28.
    return {sidePadding + iconSize + iconGap + labelWidth + sidePadding, stripHeight};
}

// The Preferred policy lets a layout shrink the strip to its minimum, so the minimum is the full
// hint.
QSize AddRowButton::minimumSizeHint() const {
    return sizeHint();
}

void AddRowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = currentColor();

    // The plus: two strokes across most of the 14 unit icon box.
    const QRectF icon(sidePadding, (height() - iconSize) / 2.0, iconSize, iconSize);
    const QPointF centre = icon.center();
    // About 5 each way, so the strokes are some 10 long before their round caps.
    const qreal arm = iconSize * 0.36;
    painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(centre.x() - arm, centre.y()), QPointF(centre.x() + arm, centre.y()));
    painter.drawLine(QPointF(centre.x(), centre.y() - arm), QPointF(centre.x(), centre.y() + arm));

    painter.setFont(labelFont(font()));
    // The caption starts at 10 + 14 + 4 = 28 and is elided when the strip is narrower than its
    // hint.
    const QRect text(sidePadding + iconSize + iconGap, 0,
                     width() - (sidePadding + iconSize + iconGap) - sidePadding, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(_label, Qt::ElideRight, text.width()));

    paintFocusRing(painter);
}
