// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/wrapping_text.h"

#include <QAbstractTextDocumentLayout>
#include <QtMath>

#include "ui/common/text/labels.h"

WrappingText::WrappingText(QRgb colour, double pointSize, QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Text to read, not to edit: no caret until the user clicks into it to select.
    setFocusPolicy(Qt::ClickFocus);
    document()->setDocumentMargin(0);

    QFont textFont = font();
    textFont.setPointSizeF(pointSize);
    setFont(textFont);
    setTextColour(this, colour);
    QPalette transparent = palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparent);

    // The document is laid out again whenever the width changes; the height follows it.
    connect(
        document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this](const QSizeF& size) { setFixedHeight(qCeil(size.height()) + 2 * frameWidth()); });
}
