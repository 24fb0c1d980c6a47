// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

// A card of the dashboard: navy with a grey border and rounded corners.
class CardFrame : public QFrame {
    Q_OBJECT

public:
    explicit CardFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
