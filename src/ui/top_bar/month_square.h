// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/buttons/tap_button.h"

// One square of the month grid: a short month name, or the plus of the add square.
class MonthSquare : public TapButton {
    Q_OBJECT

public:
    struct Look {
        QString text;
        bool active = false;
        bool current = false;
        bool isAdd = false;
    };

    explicit MonthSquare(QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return _look; }

    // The square with room around it for the focus ring, which must not hide the current
    // month's green border.
    QSize sizeHint() const override;

    // The room on each side of the square; the grid adds no spacing of its own.
    static constexpr int ringRoom = 3;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look _look;
};
