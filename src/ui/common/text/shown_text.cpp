// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/text/shown_text.h"

#include <QFontMetrics>
#include <QWidget>

// Answers a screen reader's questions about a control's text from what the control supplies
// through shownText() and textBox(). Both are asked anew on each call, so no text is kept here
// that could go stale. offsetAtPoint() builds on characterRect(), which recomputes where the text
// is drawn.
void ShownTextInterface::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString ShownTextInterface::text(int startOffset, int endOffset) const {
    const QString whole = shownText();
    // The bridge asks for "to the end" with -1.
    const qsizetype end = endOffset < 0 ? whole.size() : qMin(qsizetype(endOffset), whole.size());
    // Bounded by end as well as 0, so the length below is never negative: 2 to 10 of "Rent" gives
    // "nt", and a start of 9 gives an empty string.
    const qsizetype start = qBound(qsizetype(0), qsizetype(startOffset), end);
    return whole.mid(start, end - start);
}

QRect ShownTextInterface::characterRect(int offset) const {
    const QString text = shownText();
    const TextBox where = textBox();
    if (where.widget == nullptr || offset < 0 || offset >= text.size()) {
        return {};
    }
    const QFontMetrics metrics(where.font);
    const int width = metrics.horizontalAdvance(text);
    int left = where.box.left();
    if (where.alignment & Qt::AlignRight) {
        // QRect::right() is left + width - 1, hence the + 1: a box from 10, 100 wide, has right()
        // 109, and text 30 wide starts at 80.
        left = where.box.right() + 1 - width;
    } else if (where.alignment & Qt::AlignHCenter) {
        left += (where.box.width() - width) / 2;
    }
    const int top = where.box.top() + (where.box.height() - metrics.height()) / 2;
    // Measures the text up to the character and through it, so that kerning before it counts.
    const int start = metrics.horizontalAdvance(text.left(offset));
    const int end = metrics.horizontalAdvance(text.left(offset + 1));
    // At least one pixel wide, so a character that adds no width still has a box.
    const QRect local(left + start, top, qMax(1, end - start), metrics.height());
    return QRect(where.widget->mapToGlobal(local.topLeft()), local.size());
}

int ShownTextInterface::offsetAtPoint(const QPoint& point) const {
    const int count = characterCount();
    // Points and boxes are both in screen coordinates; the first box that holds the point wins.
    for (int offset = 0; offset < count; ++offset) {
        if (characterRect(offset).contains(point)) {
            return offset;
        }
    }
    return -1;
}

QString ShownTextInterface::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void announceShownText(QObject* object, const QString& before, const QString& after) {
    if (before == after || !QAccessible::isActive()) {
        return;
    }
    QAccessibleTextUpdateEvent event(object, 0, before, after);
    QAccessible::updateAccessibility(&event);
}

void explain(QWidget* widget, const QString& words) {
    if (widget->toolTip() != words) {
        widget->setToolTip(words);
    }
    if (widget->accessibleDescription() != words) {
        widget->setAccessibleDescription(words);
    }
}
