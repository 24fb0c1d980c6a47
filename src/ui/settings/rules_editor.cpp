// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/rules_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/common/buttons/add_row_button.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"
#include "ui/settings/rule_edits.h"

using namespace Qt::StringLiterals;

namespace {

// The column captions with a divider line under them.
class RuleHeader : public QWidget {
public:
    explicit RuleHeader(QWidget* parent) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        // The 6 pixels at the bottom keep the captions clear of the divider, which paintEvent
        // draws in the widget's last pixel row.
        layout->setContentsMargins(0, 0, 0, 6);
        layout->setSpacing(8);
        const auto caption = [this](const QString& text, Qt::Alignment align = Qt::AlignLeft) {
            QLabel* label = makeLabel(text, theme::textDim, 8, this, QFont::DemiBold);
            label->setAlignment(align | Qt::AlignVCenter);
            return label;
        };
        // The blank widgets fill the first and last of the six columns, which have no caption.
        // Without the first one, BILL would move one column to the left.
        placeRuleColumns(
            layout, {new QWidget(this), caption(u"BILL"_s), caption(u"SOURCE"_s),
                     caption(u"TYPE"_s), caption(u"PARAMS"_s, Qt::AlignRight), new QWidget(this)});
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1),
                         QColor::fromRgba(theme::dividerIndigo));
    }
};

}  // namespace

// Builds the parts that stay for the editor's lifetime. There are no rows until setInputs runs.
RulesEditor::RulesEditor(SettingsDao settingsDao, qint64 monthPlanId, QWidget* parent)
    : SettingsCard(u"PAYMENT RULES"_s,
                   u"Processed top-to-bottom. Each rule consumes from its math source."_s, parent),
      _settingsDao(std::move(settingsDao)),
      _monthPlanId(monthPlanId) {
    setObjectName(u"rulesEditor"_s);
    _add = new AddRowButton(
        u"Add Rule"_s, [this] { _addRule(); }, this);
    _add->setObjectName(u"addRule"_s);
    setTrailing(_add);

    _empty = makeLabel(u"No payment rules configured."_s, theme::textLabel, 10, this);
    _empty->setObjectName(u"noRules"_s);
    body()->addWidget(_empty);
    _header = new RuleHeader(this);
    _header->setObjectName(u"ruleHeader"_s);
    body()->addWidget(_header);
    auto* rowsLayout = new QVBoxLayout;
    rowsLayout->setSpacing(0);
    body()->addLayout(rowsLayout);
    // The rows get a layout of their own, so they stay below the header however they are added or
    // removed. It can only be set here, because the layout does not exist before the body is
    // filled.
    _rows = KeyedRows<RuleRow>(rowsLayout);
}

// Keeps copies of both lists, because _addRule needs them when the button is pressed later.
void RulesEditor::setInputs(const QList<PaymentRule>& rules, const QList<BillDefinition>& bills) {
    _rules = rules;
    _eligible = settings::eligibleBills(bills);
    // The note and the column header exclude each other: an empty list shows only the note, any
    // other list only the header.
    _empty->setVisible(rules.isEmpty());
    _header->setVisible(!rules.isEmpty());

    // Rows are kept by rule id, so an edit in progress survives the redraw its own write causes.
    QList<qint64> ids;
    ids.reserve(rules.size());
    for (const PaymentRule& rule : rules) {
        ids.append(rule.id);
    }
    // The ids were collected in list order, so index i of a row is also the index of its rule. The
    // second lambda holds `rules` by reference and is valid only during this call.
    _rows.reconcile(
        ids, [this](qint64) { return new RuleRow(_settingsDao, this); },
        [&](RuleRow& row, qsizetype i) { row.setInputs(i, rules[i], rules, _eligible); });
}

// Texts are matched to rows by position, so call this after setInputs with texts made from the
// same list. The loop stops at the shorter list, and rows beyond it keep the text they had.
void RulesEditor::setResultTexts(const QStringList& texts) {
    const QList<RuleRow*>& rows = _rows.rows();
    for (qsizetype i = 0; i < rows.size() && i < texts.size(); ++i) {
        rows[i]->setResultText(texts[i]);
    }
}

// Only writes the rule. Its row appears when the changed list comes back through setInputs.
void RulesEditor::_addRule() {
    _settingsDao.addPaymentRule(settings::newRule(_monthPlanId, _rules, _eligible));
}
