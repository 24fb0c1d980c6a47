// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <Qt>

class QPainter;
class QWidget;

// Whether a control shows that it holds keyboard focus. The ring shows for focus moved by the
// keyboard (Tab, Shift+Tab) and comes back with the focus when the window or an overlay that
// borrowed it hands it back; focus given by a click, by the program, or to the first control of
// a window on activation shows none, so a mouse user never sees a stray ring.
class FocusRing {
public:
    // Call from the control's focusInEvent and focusOutEvent.
    void focusIn(Qt::FocusReason reason);
    void focusOut(Qt::FocusReason reason);
    // The control took focus back from an editor the keyboard opened: the user is still on it.
    void keepShown() { _shown = true; }

    bool isShown(const QWidget& owner) const;

private:
    bool _shown = false;
};

// Gives the focus back from a closing overlay to the widget that held it before the overlay
// opened, with the ring that widget showed then. Focus inside the overlay leaves it first, so an
// editor there saves as on any other focus loss. Nothing happens when the focus is elsewhere.
void handFocusBack(QWidget& overlay, QWidget* previous);

// Paints the ring along `around`, in the theme's text colour so that it stands apart from every
// green border, fill or outline a control draws itself.
void paintFocusRing(QPainter& painter, const QRectF& around, qreal radius = 3.0);

// The ring's place along the edge of a control that has no room around its shape.
QRectF focusRingAlongEdge(const QWidget& control);
