// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>

#include "ui/common/focus/focus_ring.h"

// Common ground of the painted check boxes of the rows: they show the stored state only. A
// click, Space or Enter reports the wish through clicked() without turning the box; the reload
// after the write turns it. Tab reaches the box and a ring shows keyboard focus.
class StoredCheckBox : public QCheckBox {
    Q_OBJECT

public:
    bool showsFocusRing() const { return _focusRing.isShown(*this); }

protected:
    explicit StoredCheckBox(QWidget* parent);

    void nextCheckState() override;
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The ring around the painted box; subclasses call it last in paintEvent.
    void paintFocusRing(QPainter& painter, const QRectF& box) const;

private:
    FocusRing _focusRing;
};
