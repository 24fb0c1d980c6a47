// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/ledger_parts.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/common/buttons/add_row_button.h"
#include "ui/common/focus/hover_builder.h"
#include "ui/common/theme.h"
#include "ui/ledger/ledger_style.h"

namespace {

// Draws the captions that separate the ledger's sections and provides the strips that add rows to
// them. A divider measures its caption with the same font for its size hint and its painting, so
// the two agree. A strip hands its callback to a button and leaves the button's visibility to a
// hover helper, while its own height follows from the layout around that button.
constexpr int dividerHeight = 24;
constexpr int dividerGap = 8;
constexpr int restingStripHeight = 8;

QFont dividerFont() {
    return ledger::spaced(theme::textFont(ledger::captionPoints), 0.5);
}

}  // namespace

SectionDivider::SectionDivider(const QString& caption, QWidget* parent)
    : QWidget(parent), _caption(caption.toUpper()) {
    setFixedHeight(dividerHeight);
    // Assistive tools get the caption as it was passed in, not the upper-case text that is
    // painted.
    setAccessibleName(caption);
}

QSize SectionDivider::sizeHint() const {
    return {QFontMetrics(dividerFont()).horizontalAdvance(_caption) + 4 * dividerGap,
            dividerHeight};
}

void SectionDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFont font = dividerFont();
    const int textWidth = QFontMetrics(font).horizontalAdvance(_caption);
    const int left = ledger::rowPadding;
    const int right = width() - ledger::rowPadding;
    const int textLeft = (width() - textWidth) / 2;
    const int y = height() / 2;
    const QColor line = theme::withOpacity(theme::accentGreen, 0.3);
    // At width 400 with an 80 pixel caption, textLeft is 160: this line covers 142 pixels from x
    // 10, and the other 142 from x 248. In a narrow divider qMax turns a negative length into no
    // line.
    painter.fillRect(QRect(left, y, qMax(0, textLeft - dividerGap - left), 1), line);
    const int afterText = textLeft + textWidth + dividerGap;
    painter.fillRect(QRect(afterText, y, qMax(0, right - afterText), 1), line);
    painter.setFont(font);
    painter.setPen(theme::withOpacity(theme::accentGreen, 0.6));
    painter.drawText(QRect(textLeft, 0, textWidth, height()), Qt::AlignCenter, _caption);
}

HoverAddStrip::HoverAddStrip(const QString& label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _button(new AddRowButton(label, std::move(onTap), this)) {
    // Exactly as tall as its hint, also where the ledger has less room than its rows ask for
    // (the body scrolls): a shown button is never squeezed into a sliver.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_button);
    auto* hover = new HoverBuilder(this);
    hover->showWhileActive(_button);
}

QSize HoverAddStrip::sizeHint() const {
    // The button's height while it shows, the resting strip otherwise.
    return QWidget::sizeHint().expandedTo({0, restingStripHeight});
}
