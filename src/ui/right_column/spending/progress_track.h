// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A thin bar filled from the left to a fraction of its width over a grey track.
class ProgressTrack : public QWidget {
    Q_OBJECT

public:
    explicit ProgressTrack(QWidget* parent = nullptr);

    // `progress` from 0 to 1; values outside are held at the ends.
    void setProgress(double progress, QColor colour);
    double progress() const { return _progress; }
    QColor colour() const { return _colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _progress = 0;
    QColor _colour;
};
