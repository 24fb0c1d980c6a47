// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <QWidget>

// A row of a panel with a one-unit line along its bottom edge; the last row leaves it out.
class LinedRow : public QWidget {
    Q_OBJECT

public:
    explicit LinedRow(QRgb lineColour, QWidget* parent = nullptr);

    void setLineShown(bool shown);
    bool isLineShown() const { return _lineShown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb _lineColour;
    bool _lineShown = true;
};
