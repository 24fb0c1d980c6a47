#pragma once

#include <QWidget>
#include <functional>

#include "ui/common/focus_ring.h"

// Common ground of the small painted buttons: hover flag, click cursor, a click (press and
// release on the control) or Space/Enter while focused runs the action. Screen readers see a
// button named by accessibleName() with a press action.
//
// The action runs synchronously from the event handler: an action that removes the button's
// row must delete it with deleteLater(), never on the spot.
class TapButton : public QWidget {
    Q_OBJECT

public:
    void setOnTap(std::function<void()> onTap);
    bool isHovered() const { return _hovered; }

    // Runs the action as a click would.
    void tap();

    // Whether the focus ring is drawn: only while focus came from the keyboard (Tab or
    // Shift+Tab), not from a click or when the window handed focus to a control on activation.
    bool showsFocusRing() const { return _focusRing.isShown(*this); }

Q_SIGNALS:
    void tapped();

protected:
    explicit TapButton(std::function<void()> onTap, QWidget* parent);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The ring that shows keyboard focus, along the edge or around the control's shape;
    // subclasses call it last in paintEvent.
    void paintFocusRing(class QPainter& painter) const;
    void paintFocusRing(class QPainter& painter, const QRectF& around, qreal radius) const;

private:
    std::function<void()> _onTap;
    bool _hovered = false;
    bool _pressed = false;
    FocusRing _focusRing;
};
