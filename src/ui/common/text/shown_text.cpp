// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/text/shown_text.h"

#include <QWidget>

void ShownTextInterface::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString ShownTextInterface::text(int startOffset, int endOffset) const {
    const QString whole = shownText();
    // The bridge asks for "to the end" with -1.
    const qsizetype end = endOffset < 0 ? whole.size() : qMin(qsizetype(endOffset), whole.size());
    const qsizetype start = qBound(qsizetype(0), qsizetype(startOffset), end);
    return whole.mid(start, end - start);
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
