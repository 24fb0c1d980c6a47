// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/buttons/tap_button.h"

// A small chevron beside the year in the title, leading to a month of an earlier or a later
// year.
class YearArrow : public TapButton {
    Q_OBJECT

public:
    enum class Direction { Previous, Next };

    YearArrow(Direction direction, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {22, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Direction _direction;
};
