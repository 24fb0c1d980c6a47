// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QObject>

#include "ui/common/focus/focus_ring.h"

class QPainter;
class QWidget;

// Makes a figure or a picture that does nothing on a key a Tab stop, so that a screen reader
// reads its name and description when the keyboard reaches it; it shows the focus ring then.
// `role` is what readers are told it is (a panel, a chart): readers speak a focused filler as
// nothing. Made in the widget's constructor, as Qt keeps the accessible interface it makes first.
// The widget calls paint() last in its paintEvent.
class ReadingStop : public QObject {
public:
    ReadingStop(QWidget* widget, QAccessible::Role role);

    void paint(QPainter& painter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _widget;
    FocusRing _ring;
};
