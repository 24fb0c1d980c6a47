// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/buttons/glyph_button.h"

#include <QPainter>

#include "ui/common/theme.h"

namespace {

// Room around the glyph, which the focus ring goes round.
constexpr int padding = 5;

}  // namespace

// The size goes into the widget's own font, because sizeHint measures and paintEvent draws with
// font(). No accessible name is set here, so the owner has to give one; it also serves as the
// tooltip.
GlyphButton::GlyphButton(const QString& glyph, double pointSize, std::function<void()> onTap,
                         QWidget* parent)
    : TapButton(std::move(onTap), parent), _glyph(glyph) {
    QFont glyphFont = font();
    glyphFont.setPointSizeF(pointSize);
    setFont(glyphFont);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    explainByName();
}

void GlyphButton::setGlyph(const QString& glyph) {
    _glyph = glyph;
    update();
}

QColor GlyphButton::currentColor() const {
    return QColor::fromRgba(isHovered() ? theme::textPrimary : theme::textLabel);
}

QSize GlyphButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // The larger of glyph width and font height makes the button square: a glyph 9 wide in a font
    // 16 high gives 16 + 2 * 5 = 26 a side.
    const int side = qMax(metrics.horizontalAdvance(_glyph), metrics.height()) + 2 * padding;
    return {side, side};
}

void GlyphButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(currentColor());
    painter.drawText(rect(), Qt::AlignCenter, _glyph);
    paintFocusRing(painter, focusRingAlongEdge(*this), 5);
}
