// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/focus/focus_ring.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "ui/common/theme.h"

namespace {

constexpr qreal ringWidth = 1.5;

}  // namespace

void FocusRing::focusIn(Qt::FocusReason reason) {
    switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            _shown = true;
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            // Focus handed back keeps the ring it had; a window that had no focus hands it to a
            // control this way too, which asks for no ring.
            break;
        default:
            _shown = false;
            break;
    }
}

void FocusRing::focusOut(Qt::FocusReason reason) {
    // Only a click ends the keyboard's claim: focus lent to an overlay or another window comes
    // back with its ring.
    if (reason == Qt::MouseFocusReason) {
        _shown = false;
    }
}

bool FocusRing::isShown(const QWidget& owner) const {
    return _shown && owner.hasFocus();
}

void handFocusBack(QWidget& overlay, QWidget* previous) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || (focus != &overlay && !overlay.isAncestorOf(focus))) {
        return;
    }
    focus->clearFocus();
    if (previous != nullptr) {
        previous->setFocus(Qt::PopupFocusReason);
    }
}

void paintFocusRing(QPainter& painter, const QRectF& around, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(theme::textPrimary), ringWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(around, radius, radius);
    painter.restore();
}

QRectF focusRingAlongEdge(const QWidget& control) {
    const qreal inset = ringWidth / 2;
    return QRectF(control.rect()).adjusted(inset, inset, -inset, -inset);
}
