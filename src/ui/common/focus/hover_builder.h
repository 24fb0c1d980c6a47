// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QMouseEvent;

// Tells the part of the screen it watches whether it is active: the pointer is over it, or
// keyboard focus is on it or anything inside it. Parts show their add and remove controls from
// this. It takes no focus itself and reacts without delay; Tab reaches the controls it hides
// through revealForFocus(). A press that arrives together with
// the pointer (a tap, a quick click) was aimed at a control that showed only with that arrival;
// it reaches the area, which hands it to the control now laid out at the press's place.
class HoverBuilder : public QObject {
    Q_OBJECT

public:
    // Watches `watched` and is owned by it. The builder, when given, runs at once with the
    // current flag and again on every change of it.
    explicit HoverBuilder(QWidget* watched, std::function<void(bool active)> builder = {});
    ~HoverBuilder() override;

    // The builder can run while the watched widget is being destroyed (focus leaving a child
    // that is deleted), so it must not rely on widgets it captured being alive; capture them
    // through QPointer, or use showWhileActive().
    void setBuilder(std::function<void(bool active)> builder);

    // Shows `control` while the area is active and hides it otherwise, starting now. Safe
    // however the widgets are torn down.
    void showWhileActive(QWidget* control);

    // Wakes the areas around a hidden control as if the focus were already inside them, so that
    // the focus can move onto the control itself: the area never takes the focus on the way, and
    // the last focus event a screen reader gets names the control. Returns whether the control
    // shows now; when it does not, the areas are put back as they were.
    static bool revealForFocus(QWidget* control);

    bool active() const { return _hovered || _focused; }
    bool hovered() const { return _hovered; }
    bool focused() const { return _focused; }
    QWidget* watched() const { return _watched; }

Q_SIGNALS:
    void activeChanged(bool active);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class FocusWatch;

    void _onFocusChanged(QWidget* now);
    void _set(bool hovered, bool focused);
    // Hands a press or release that reached the area itself to the control shown at its place;
    // true when one took it.
    bool _passToControl(QMouseEvent* event);
    QWidget* _controlAt(const QPointF& globalPlace) const;
    bool _holds(const QWidget* widget) const;

    QPointer<QWidget> _watched;
    // The key under which the focus watch knows this builder, kept when the widget goes first.
    const QWidget* _watchedAtStart;
    // The order of making, in which builders hear of a change of focus.
    quint64 _made = 0;
    std::function<void(bool)> _builder;
    QList<QPointer<QWidget>> _shownWhileActive;
    // The control that took a press passed on by the area; the release of that click follows it.
    QPointer<QWidget> _pressedControl;
    bool _hovered = false;
    bool _focused = false;
};
