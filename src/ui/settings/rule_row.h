// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>
#include <array>

#include "database/records.h"
#include "database/settings_dao.h"

class HoverBuilder;
class InlineEditCell;
class QHBoxLayout;
class QLabel;
class RemoveButton;
class RuleDropdown;
class TapButton;

// The columns shared by the rules editor's header and its rows: arrows, bill, source, type,
// parameters and the remove control. Bill and parameters share the free width 4 to 2.
void placeRuleColumns(QHBoxLayout* layout, const std::array<QWidget*, 6>& columns);

// One payment rule in the editor. It writes every change at once through the rule data access
// and keeps no rule state: the next rule list from the watch brings the new values.
class RuleRow : public QWidget {
    Q_OBJECT

public:
    RuleRow(SettingsDao settingsDao, QWidget* parent = nullptr);

    // `index` is the rule's place in `rules`; `eligible` the bills a rule may name.
    void setInputs(qsizetype index, const PaymentRule& rule, const QList<PaymentRule>& rules,
                   const QList<BillDefinition>& eligible);

    // What the rule did, heard after each of its controls' own words.
    void setResultText(const QString& words);

    bool isActive() const;
    TapButton* upArrow() const { return _up; }
    TapButton* downArrow() const { return _down; }
    RuleDropdown* billDropdown() const { return _bill; }
    RuleDropdown* sourceDropdown() const { return _source; }
    RuleDropdown* typeDropdown() const { return _type; }
    InlineEditCell* percentCell() const { return _percent; }
    InlineEditCell* additionCell() const { return _addition; }
    InlineEditCell* minimumCell() const { return _minimum; }
    QLabel* remainingText() const { return _remaining; }
    RemoveButton* removeButton() const { return _remove; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _buildParams();
    void _update(PaymentRulesCompanion change) const;
    void _nameControls(const QString& rowName);

    SettingsDao _settingsDao;
    PaymentRule _rule;
    QList<PaymentRule> _rules;
    qsizetype _index = 0;

    HoverBuilder* _hover = nullptr;
    TapButton* _up = nullptr;
    TapButton* _down = nullptr;
    RuleDropdown* _bill = nullptr;
    RuleDropdown* _source = nullptr;
    RuleDropdown* _type = nullptr;
    QWidget* _mathParams = nullptr;
    QWidget* _minimumParams = nullptr;
    InlineEditCell* _percent = nullptr;
    InlineEditCell* _addition = nullptr;
    InlineEditCell* _minimum = nullptr;
    QLabel* _remaining = nullptr;
    RemoveButton* _remove = nullptr;
};
