#pragma once

#include <QCheckBox>
#include <functional>

// The compact paid box of the ledger rows: an 18 pixel square in the mark column, filled
// accentGreen with a navy tick when checked. It shows the stored state only: a click reports
// the opposite state and leaves the box as it is until the reload brings the new value.
class PaidBox : public QCheckBox {
    Q_OBJECT

public:
    explicit PaidBox(std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    void setValue(bool paid);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void nextCheckState() override;
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(bool)> _onChanged;
};
