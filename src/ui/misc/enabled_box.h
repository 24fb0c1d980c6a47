#pragma once

#include <QCheckBox>

// The compact check box of a misc row, 18 square: filled green with a navy tick when checked,
// an outline in textDim when not. It shows the stored state only: a click reports the wish
// through clicked() without turning the box itself; the reload after the write turns it.
class EnabledBox : public QCheckBox {
    Q_OBJECT

public:
    explicit EnabledBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void nextCheckState() override;
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
};
