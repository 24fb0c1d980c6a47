// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>

#include "database/records.h"
#include "database/settings_dao.h"
#include "ui/common/keyed_rows.h"
#include "ui/settings/rule_row.h"
#include "ui/settings/settings_card.h"

class AddRowButton;
class QLabel;

// "PAYMENT RULES": the month's rules in the order the solver runs them, one row each, with
// "Add Rule". It keeps no rule state: every list from the dialog's rule watch redraws it, and
// a rule's row lives as long as the rule does.
class RulesEditor : public SettingsCard {
    Q_OBJECT

public:
    RulesEditor(SettingsDao settingsDao, qint64 monthPlanId, QWidget* parent = nullptr);

    void setInputs(const QList<PaymentRule>& rules, const QList<BillDefinition>& bills);
    // What each rule did, in list order, for screen readers.
    void setResultTexts(const QStringList& texts);

    AddRowButton* addButton() const { return _add; }
    RuleRow* row(qint64 ruleId) const { return _rows.row(ruleId); }
    // The rows in list order.
    const QList<RuleRow*>& rows() const { return _rows.rows(); }

private:
    void _addRule();

    SettingsDao _settingsDao;
    qint64 _monthPlanId;
    QList<PaymentRule> _rules;
    QList<BillDefinition> _eligible;

    AddRowButton* _add = nullptr;
    QLabel* _empty = nullptr;
    QWidget* _header = nullptr;
    KeyedRows<RuleRow> _rows{nullptr};
};
