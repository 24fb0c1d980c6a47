// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "database/balance_type.h"
#include "database/month_dao.h"
#include "database/records.h"
#include "ui/common/buttons/tap_button.h"

// What the panel's controls do beyond their own writes.
struct OutstandingActions {
    std::function<void()> onTypeChanged;   // after a balance type is written; the panel closes
    std::function<void()> onRateSaved;     // after a rate is written; the panel stays
    std::function<void()> onOpenDebtPlan;  // the "Debt plan" button; the panel closes first
};

// Opens the floating panel of outstanding balances over the window of `topBar`, placed 180 to
// the right of and 60 below the bar's top-left corner. A click outside the panel closes it;
// choosing a balance type writes it, then calls `onTypeChanged` and closes the panel. Each bill
// has its rate cell, and the panel ends with the button that opens the debt plan.
void showOutstandingOverlay(QWidget* topBar, const QList<BillDefinition>& bills,
                            const MonthDao& monthDao, OutstandingActions actions);

// The transparent barrier that holds the panel: a child covering the whole window, so the
// dashboard stays visible and undimmed while every click outside the panel closes it. Escape
// closes it too. It deletes itself once closed.
class OutstandingOverlay : public QWidget {
    Q_OBJECT

public:
    OutstandingOverlay(QWidget* window, QPoint panelPosition, const QList<BillDefinition>& bills,
                       const MonthDao& monthDao, OutstandingActions actions);

    QWidget* panel() const { return _panel; }
    // Closes the overlay and schedules its deletion.
    void dismiss();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _panel = nullptr;
    QPointer<QWidget> _previousFocus;
};

// One balance type choice of a bill row.
class TypeChip : public TapButton {
    Q_OBJECT

public:
    TypeChip(BalanceTypeLabel type, bool selected, std::function<void()> onTap,
             QWidget* parent = nullptr);

    bool isSelected() const { return _selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BalanceTypeLabel _type;
    bool _selected;
};
