// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/right_column/spending/luxury_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/saturating.h"
#include "money/money_format.h"
#include "ui/common/cards/card_header.h"
#include "ui/common/cells/figure_label.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"
#include "ui/common/when_done.h"
#include "ui/right_column/spending/progress_track.h"

using namespace Qt::StringLiterals;

namespace {

// Turns three amounts in cents into the figures of an allowance card and shows them. The
// constructor builds the widgets once; setInputs works out a LuxuryFigures, hands it to the labels
// and the bar, and binds the edit cell to the month it was given. An edited amount goes through
// _saveEatingOut to the database, and _onDataChanged is called when that write is done. The card's
// other figures follow at the next setInputs.
constexpr double barLimit = 0.8;
constexpr double detailPointSize = 9;
constexpr double linePointSize = 10;

// A caption on the left and a value on the right.
QHBoxLayout* captionLine(QVBoxLayout* body, QLabel* left, QWidget* right) {
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(left);
    line->addStretch(1);
    line->addWidget(right);
    body->addLayout(line);
    return line;
}

}  // namespace

// The sums saturate, so extreme amounts stop at the ends of the range instead of wrapping round.
// With a budget of 10000, eating out 6000 and misc spend 3000, spent is 9000, left is 1000 and
// progress is 0.9: the bar is red while the amount left is still amber.
LuxuryFigures LuxuryFigures::of(qint64 budgetCents, qint64 eatingOutCents, qint64 miscSpendCents) {
    LuxuryFigures figures;
    figures.spentCents = engine::satAdd(eatingOutCents, miscSpendCents);
    figures.leftCents = engine::satSub(budgetCents, figures.spentCents);
    // Without a positive budget there is nothing to divide by, so progress keeps its 0 and the bar
    // colour is green. Spending still shows in the other figure: a budget of 0 with 500 spent
    // leaves -500, which is red.
    if (budgetCents >= 1) {
        // Overspending is held at a full bar: 15000 spent of 10000 is 1.5 and becomes 1.0, while
        // leftCents carries the shortfall of -5000.
        figures.progress = std::clamp(
            static_cast<double>(figures.spentCents) / static_cast<double>(budgetCents), 0.0, 1.0);
    }
    // The comparison is strict: 8000 of 10000 gives 0.8 and stays green, 8100 gives 0.81 and turns
    // red.
    figures.barColour = figures.progress > barLimit ? theme::alertRed : theme::accentGreen;
    figures.leftColour = figures.leftCents < 0 ? theme::alertRed : theme::warnAmber;
    return figures;
}

LuxuryCard::LuxuryCard(MonthDao monthDao, std::function<void()> onDataChanged, QWidget* parent)
    : QWidget(parent), _monthDao(std::move(monthDao)), _onDataChanged(std::move(onDataChanged)) {
    setObjectName(u"luxuryCard"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    _header = new CardHeader(u"LUXURY ALLOWANCE"_s, this);
    _header->figure()->setObjectName(u"luxuryLeft"_s);
    _header->figure()->setAccessibleName(u"Luxury allowance left"_s);
    _header->figure()->setFont(theme::amountFont(detailPointSize));
    layout->addWidget(_header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 10);
    body->setSpacing(8);
    layout->addLayout(body);

    _spent = styleLabel(new FigureLabel(this), theme::textLabel, detailPointSize);
    _spent->setObjectName(u"luxurySpent"_s);
    _spent->setAccessibleName(u"Luxury spent"_s);
    _budget = styleLabel(new FigureLabel(this), theme::textLabel, detailPointSize);
    _budget->setObjectName(u"luxuryBudget"_s);
    _budget->setAccessibleName(u"Luxury budget"_s);
    captionLine(body, _spent, _budget);

    _bar = new ProgressTrack(this);
    _bar->setObjectName(u"luxuryBar"_s);
    body->addWidget(_bar);

    // The cell starts at 0 with no save callback, because the month to save into is not known
    // until setInputs supplies both.
    _eatingOut = new InlineEditCell(InlineEditCell::cents(0, {}, theme::amountFont(linePointSize),
                                                          QColor::fromRgba(theme::textLabel)),
                                    this);
    _eatingOut->setObjectName(u"eatingOut"_s);
    _eatingOut->setAccessibleName(u"Eating out budget"_s);
    // At least 80 units, and room for every amount up to $99,999.99 in the face in use.
    _eatingOut->setFixedWidth(qMax(80, theme::widestAmountWidth(_eatingOut->font())));
    captionLine(body, makeLabel(u"Eating out"_s, theme::textLabel, linePointSize, this),
                _eatingOut);
    body->addWidget(_luxuryItem(this));
}

// Besides returning the line, this sets _miscSpend, which setInputs writes to; the constructor
// therefore has to call it before any inputs arrive.
QWidget* LuxuryCard::_luxuryItem(QWidget* parent) {
    auto* item = new QWidget(parent);
    auto* line = new QHBoxLayout(item);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(makeLabel(u"Misc spend"_s, theme::textLabel, linePointSize, item));
    line->addStretch(1);
    _miscSpend = makeAmountLabel(theme::textLabel, linePointSize, item);
    _miscSpend->setObjectName(u"luxuryMiscSpend"_s);
    _miscSpend->setAccessibleName(u"Misc spend"_s);
    line->addWidget(_miscSpend);
    return item;
}

void LuxuryCard::setInputs(qint64 budgetCents, qint64 eatingOutCents, qint64 miscSpendCents,
                           qint64 monthPlanId) {
    const LuxuryFigures figures = LuxuryFigures::of(budgetCents, eatingOutCents, miscSpendCents);

    QLabel* left = _header->figure();
    setFigure(left, money::formatCents(figures.leftCents) + u" left"_s);
    setTextColour(left, figures.leftColour);
    setFigure(_spent, u"Spent: "_s + money::formatCents(figures.spentCents));
    setFigure(_budget, u"Budget: "_s + money::formatCents(budgetCents));
    _bar->setProgress(figures.progress, QColor::fromRgba(figures.barColour));
    _eatingOut->setCents(eatingOutCents);
    // The month is bound into the save: an edit lands in the month it was typed for, even when
    // the screen has moved on to another before it ends.
    _eatingOut->setOnSavedCents(
        [this, monthPlanId](qint64 cents) { _saveEatingOut(monthPlanId, cents); });
    setFigure(_miscSpend, money::formatCents(miscSpendCents));
}

// Only the eating-out column is set in the change. The reload is asked for from the completion
// callback, not straight after the call, so that it reads the amount already stored.
void LuxuryCard::_saveEatingOut(qint64 monthPlanId, qint64 cents) {
    MonthPlansCompanion change;
    change.eatingOutBudgetCents = cents;
    whenDone(_monthDao.updateMonthPlan(monthPlanId, change), this,
             [this](qint64) { _onDataChanged(); });
}
