#pragma once

#include <QDialog>
#include <QList>
#include <functional>

#include "database/balance_type.h"
#include "database/month_dao.h"
#include "database/records.h"

// Opens the floating panel of outstanding balances over the window of `topBar`, placed 180 to
// the right of and 60 below the bar's top-left corner. A click outside the panel closes it;
// choosing a balance type writes it, then calls `onTypeChanged` and closes the panel.
void showOutstandingOverlay(QWidget* topBar, const QList<BillDefinition>& bills,
                            const MonthDao& monthDao, std::function<void()> onTypeChanged);

// The transparent barrier that holds the panel; it fills the window.
class OutstandingOverlay : public QDialog {
    Q_OBJECT

public:
    OutstandingOverlay(QWidget* window, QPoint panelPosition, const QList<BillDefinition>& bills,
                       const MonthDao& monthDao, std::function<void()> onTypeChanged);

    QWidget* panel() const { return _panel; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* _panel = nullptr;
};

// One balance type choice of a bill row.
class TypeChip : public QWidget {
    Q_OBJECT

public:
    TypeChip(BalanceTypeLabel type, bool selected, std::function<void()> onTap,
             QWidget* parent = nullptr);

    bool isSelected() const { return _selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    BalanceTypeLabel _type;
    bool _selected;
    std::function<void()> _onTap;
};
