// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <QWidget>
#include <functional>

#include "database/month_dao.h"

class CardHeader;
class InlineEditCell;
class ProgressTrack;
class QLabel;

// What the allowance card shows, from its three amounts.
struct LuxuryFigures {
    qint64 spentCents = 0;
    qint64 leftCents = 0;
    // Spent over the allowance, 0 to 1; 0 while the allowance is not positive.
    double progress = 0;
    QRgb barColour = 0;   // red above 0.8, green up to it
    QRgb leftColour = 0;  // red below zero, amber otherwise

    static LuxuryFigures of(qint64 budgetCents, qint64 eatingOutCents, qint64 miscSpendCents);
};

// The luxury allowance card: what the ledger leaves over at the end of the month is the
// allowance, set against the eating-out budget (edited here) and the enabled misc items (shown
// only). Shows spent, the allowance, a progress bar and what is left.
class LuxuryCard : public QWidget {
    Q_OBJECT

public:
    LuxuryCard(MonthDao monthDao, std::function<void()> onDataChanged, QWidget* parent = nullptr);

    void setInputs(qint64 budgetCents, qint64 eatingOutCents, qint64 miscSpendCents,
                   qint64 monthPlanId);

private:
    void _saveEatingOut(qint64 monthPlanId, qint64 cents);
    QWidget* _luxuryItem(QWidget* parent);

    MonthDao _monthDao;
    std::function<void()> _onDataChanged;

    CardHeader* _header = nullptr;
    QLabel* _spent = nullptr;
    QLabel* _budget = nullptr;
    ProgressTrack* _bar = nullptr;
    InlineEditCell* _eatingOut = nullptr;
    QLabel* _miscSpend = nullptr;
};
