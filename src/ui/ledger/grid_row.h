// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// One line of the ledger's column grid: date 60, mark 36, description the rest, charge 100,
// balance 100, remove 24, with 10 pixels at both ends. The header, every data row and the
// remaining row are grid rows; they differ in height, fill and the line along one edge.
class GridRow : public QWidget {
    Q_OBJECT

public:
    // The widgets of the six columns; an absent one leaves its column empty. Fixed columns get
    // their width here.
    struct Cells {
        QWidget* date = nullptr;
        QWidget* mark = nullptr;
        QWidget* description = nullptr;
        QWidget* charge = nullptr;
        QWidget* balance = nullptr;
        QWidget* remove = nullptr;
    };

    enum class Edge { Top, Bottom };

    explicit GridRow(int height, QWidget* parent = nullptr);

    // Lays the cells out on the grid; called once.
    void setCells(const Cells& cells);
    // Room left free after the last column: the width of a scroll bar beside the rows below,
    // so that this row's columns stand over theirs.
    void setEndGap(int gap);

    // No fill or no line: an invalid colour.
    void setFill(const QColor& fill);
    void setLine(const QColor& line, Edge edge = Edge::Bottom);
    QColor fill() const { return _fill; }
    QColor line() const { return _line; }

    // Shows or hides the row. A reload passes every row of the month and most stay as they are:
    // this reads the one flag that says so before Qt's own, wider checks.
    void setShown(bool shown);

    // A data row: stepRowNavy when highlighted, a rowLine line beneath unless it is the last.
    void setDataLook(bool highlighted, bool isLast);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _fill;
    QColor _line;
    Edge _edge = Edge::Bottom;
};
