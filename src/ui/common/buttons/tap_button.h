// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "ui/common/focus/focus_ring.h"

// Common ground of the small painted buttons: hover flag, click cursor, a click (press and
// release on the control) or Space/Enter while focused runs the action. Screen readers see a
// button named by accessibleName() with a press action; a button that shows words (a tag) is
// read as those words under that name.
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

    // The words the button shows, which screen readers read as its text; none for an icon.
    virtual std::optional<QString> shownWords() const { return std::nullopt; }
    // A button whose press steps to its next word (a status, a priority, a payment mode) reads
    // as a choice showing that word, not as text the user cannot change.
    void readAsChoice() { _readsAsChoice = true; }
    bool readsAsChoice() const { return _readsAsChoice; }
    // An icon whose name says all: its tooltip and description are its accessible name.
    bool isExplainedByName() const { return _explainedByName; }

    // A button that opens and closes something (a curve, a list of steps) says so to screen
    // readers, which speak "expanded" or "collapsed" when it changes; a new name is not spoken.
    void setExpanded(bool expanded);
    std::optional<bool> expanded() const { return _expanded; }

Q_SIGNALS:
    void tapped();

protected:
    explicit TapButton(std::function<void()> onTap, QWidget* parent);

    // Makes the accessible name this icon's tooltip and description ("Remove Rent").
    void explainByName();

    bool event(QEvent* event) override;

    // For controls that add or remove a row: one deliberate click acts once. The second press of
    // a double click, and any press within the double-click interval after such a control
    // acted on a click (the row that slid under the pointer, a second "Add"), do nothing.
    void actOncePerClick() { _oncePerClick = true; }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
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
    bool _explainedByName = false;
    bool _oncePerClick = false;
    bool _readsAsChoice = false;
    std::optional<bool> _expanded;
    FocusRing _focusRing;
};
