// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/cards/card_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/common/cells/figure_label.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

// Sets caption and figure in one row, held at opposite ends by the stretch between them, and
// paints the divider over the strip's own bottom edge. The figure starts without text.
CardHeader::CardHeader(const QString& caption, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    // The bottom margin of 9 and the one-unit line painted below it add up to the top margin of
    // 10.
    layout->setContentsMargins(12, 10, 12, 9);
    layout->setSpacing(8);
    _caption = makeLabel(caption, theme::textLabel, 9, this);
    _caption->setObjectName(u"cardCaption"_s);
    QFont captionFont = _caption->font();
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    _caption->setFont(captionFont);
    layout->addWidget(_caption);
    layout->addStretch(1);
    _figure = styleLabel(new FigureLabel(this), theme::textLabel, 9);
    _figure->setObjectName(u"cardFigure"_s);
    layout->addWidget(_figure);
}

void CardHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The last pixel row: y = 29 in a strip 30 high.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(theme::dividerIndigo));
}
