// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

// The strip at the top of a card: a caption on the left, a figure on the right, and a divider
// line beneath. The card sets the figure's text (setFigure), name, font and colour.
class CardHeader : public QWidget {
    Q_OBJECT

public:
    explicit CardHeader(const QString& caption, QWidget* parent = nullptr);

    QLabel* caption() const { return _caption; }
    QLabel* figure() const { return _figure; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _caption = nullptr;
    QLabel* _figure = nullptr;
};
