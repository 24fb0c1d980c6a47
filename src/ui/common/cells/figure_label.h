// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label that shows a figure or a word the user reads: a balance, a total, a count, a tag.
// Screen readers hear it as read-only text under its accessible name, which says what the figure
// is ("Balance, Groceries", "Remaining"); a plain label would be heard by its name alone.
class FigureLabel : public QLabel {
    Q_OBJECT

public:
    explicit FigureLabel(QWidget* parent = nullptr);
};

// Shows new text in a figure label and tells screen readers when it changed.
void setFigure(QLabel* label, const QString& text);
