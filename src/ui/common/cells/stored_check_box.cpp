// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/cells/stored_check_box.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// Room between the box and its focus ring.
constexpr qreal ringGap = 3.0;

}  // namespace

StoredCheckBox::StoredCheckBox(QWidget* parent) : QCheckBox(parent) {
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it, a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void StoredCheckBox::nextCheckState() {
    // The stored value decides what the box shows.
}

bool StoredCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void StoredCheckBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    // Space is the check box's own.
    QCheckBox::keyPressEvent(event);
}

void StoredCheckBox::focusInEvent(QFocusEvent* event) {
    QCheckBox::focusInEvent(event);
    _focusRing.focusIn(event->reason());
    update();
}

void StoredCheckBox::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    _focusRing.focusOut(event->reason());
    update();
}

void StoredCheckBox::paintFocusRing(QPainter& painter, const QRectF& box) const {
    if (!showsFocusRing()) {
        return;
    }
    const QRectF around =
        box.adjusted(-ringGap, -ringGap, ringGap, ringGap).intersected(focusRingAlongEdge(*this));
    ::paintFocusRing(painter, around, 4);
}
