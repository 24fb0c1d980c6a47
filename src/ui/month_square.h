#pragma once

#include <QWidget>
#include <functional>

// One square of the month grid: a short month name, or the plus of the add square.
class MonthSquare : public QWidget {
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
    void setOnTap(std::function<void()> onTap) { _onTap = std::move(onTap); }

    QSize sizeHint() const override { return {38, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Look _look;
    std::function<void()> _onTap;
};
