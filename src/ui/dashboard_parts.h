#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "database/month_dao.h"
#include "database/records.h"
#include "engine/month_assembler.h"

// The dashboard's content parts that the bills and cards work fills in. Each takes the
// inputs the dashboard hands it on every reload, and the refresh callback to call after a write.
// For now each shows only its caption.

class CaptionedPart : public QWidget {
    Q_OBJECT

public:
    CaptionedPart(const QString& caption, MonthDao monthDao, std::function<void()> onDataChanged,
                  QWidget* parent);

protected:
    MonthDao _monthDao;
    std::function<void()> _onDataChanged;
};

class BillsPanel : public CaptionedPart {
    Q_OBJECT

public:
    BillsPanel(MonthDao monthDao, std::function<void()> onDataChanged, QWidget* parent = nullptr);
    void setInputs(const QList<BillDefinition>& bills, qint64 monthPlanId,
                   const engine::RuleSolverResult& solverResult);

private:
    QList<BillDefinition> _bills;
    qint64 _monthPlanId = 0;
    engine::RuleSolverResult _solverResult;
};

class LuxuryCard : public CaptionedPart {
    Q_OBJECT

public:
    LuxuryCard(MonthDao monthDao, std::function<void()> onDataChanged, QWidget* parent = nullptr);
    void setInputs(qint64 budgetCents, qint64 eatingOutCents, qint64 miscSpendCents,
                   qint64 monthPlanId);

private:
    qint64 _budgetCents = 0;
    qint64 _eatingOutCents = 0;
    qint64 _miscSpendCents = 0;
    qint64 _monthPlanId = 0;
};

class MiscSpendCard : public CaptionedPart {
    Q_OBJECT

public:
    MiscSpendCard(MonthDao monthDao, std::function<void()> onDataChanged,
                  QWidget* parent = nullptr);
    void setInputs(const QList<MiscItem>& items, qint64 monthPlanId);

private:
    QList<MiscItem> _items;
    qint64 _monthPlanId = 0;
};
