/*
 * Builds the captioned widgets of the dashboard on one shared base, which lays out the caption and
 * keeps the month DAO and the change callback for its subclasses. Each subclass adds its caption
 * text and object name. Its setInputs then stores what the dashboard hands over on a reload,
 * replacing the values of the reload before.
 */
#include "ui/dashboard_parts.h"

#include <QVBoxLayout>

#include "ui/theme.h"
#include "ui/widgets/labels.h"

using namespace Qt::StringLiterals;

CaptionedPart::CaptionedPart(const QString& caption, MonthDao monthDao,
                             std::function<void()> onDataChanged, QWidget* parent)
    : QWidget(parent), _monthDao(std::move(monthDao)), _onDataChanged(std::move(onDataChanged)) {
    // Constructing the layout with this widget installs it here, so the subclasses start with a
    // layout that already holds the caption.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(makeLabel(caption, theme::textLabel, 9, this));
}

BillsPanel::BillsPanel(MonthDao monthDao, std::function<void()> onDataChanged, QWidget* parent)
    : CaptionedPart(u"BILLS"_s, std::move(monthDao), std::move(onDataChanged), parent) {
    setObjectName(u"billsPanel"_s);
}

// The bills and the solver result are kept by value, so the panel does not depend on the caller's
// objects after the call.
void BillsPanel::setInputs(const QList<BillDefinition>& bills, qint64 monthPlanId,
                           const engine::RuleSolverResult& solverResult) {
    _bills = bills;
    _monthPlanId = monthPlanId;
    _solverResult = solverResult;
}

LuxuryCard::LuxuryCard(MonthDao monthDao, std::function<void()> onDataChanged, QWidget* parent)
    : CaptionedPart(u"LUXURY ALLOWANCE"_s, std::move(monthDao), std::move(onDataChanged), parent) {
    setObjectName(u"luxuryCard"_s);
}

// Amounts are whole cents. The dashboard passes the month's remaining balance as the budget, not
// the net balance that it gives the top bar.
void LuxuryCard::setInputs(qint64 budgetCents, qint64 eatingOutCents, qint64 miscSpendCents,
                           qint64 monthPlanId) {
    _budgetCents = budgetCents;
    _eatingOutCents = eatingOutCents;
    _miscSpendCents = miscSpendCents;
    _monthPlanId = monthPlanId;
}

MiscSpendCard::MiscSpendCard(MonthDao monthDao, std::function<void()> onDataChanged,
                             QWidget* parent)
    : CaptionedPart(u"MISC SPEND"_s, std::move(monthDao), std::move(onDataChanged), parent) {
    setObjectName(u"miscSpendCard"_s);
}

void MiscSpendCard::setInputs(const QList<MiscItem>& items, qint64 monthPlanId) {
    _items = items;
    _monthPlanId = monthPlanId;
}
