// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/rule_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/common/buttons/remove_button.h"
#include "ui/common/buttons/tap_button.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/focus/hover_builder.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"
#include "ui/settings/rule_dropdown.h"
#include "ui/settings/rule_edits.h"
#include "ui/settings/rule_texts.h"

using namespace Qt::StringLiterals;
using engine::MathSource;
using engine::RuleType;

namespace {

constexpr double ruleTextSize = 9.5;
constexpr int arrowWidth = 28;
constexpr int arrowHeight = 13;
// Both arrays run in column order and must stay in step: a width of 0 marks a column that takes
// free width by its stretch. In a row 908 wide, the fixed columns use 268 and the five gaps of 8
// use 40; of the 600 left, the bill gets 400 and the parameters 200.
constexpr std::array<int, 6> ruleColumnWidths = {arrowWidth, 0, 120, 100, 0, 20};
constexpr std::array<int, 6> stretches = {0, 4, 0, 0, 2, 0};

// A drop-up or drop-down arrow that moves a rule by one place.
class ArrowButton : public TapButton {
public:
    ArrowButton(bool up, std::function<void()> onTap, QWidget* parent)
        : TapButton(std::move(onTap), parent), _up(up) {
        setFixedSize(arrowWidth, arrowHeight);
        QSizePolicy policy = sizePolicy();
        // The first rule hides its up arrow and the last its down arrow; the kept space holds the
        // other arrow in its own half of the column.
        policy.setRetainSizeWhenHidden(true);  // a blank of the same size stands in
        setSizePolicy(policy);
        explainByName();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        const qreal half = 4.5;
        // The y axis points down, so a negative rise puts the tip above the base. Up: base at
        // +2.5, tip at -2.5 from the centre; down is the mirror image.
        const qreal rise = _up ? -2.5 : 2.5;
        QPolygonF triangle;
        triangle << centre + QPointF(-half, -rise) << centre + QPointF(half, -rise)
                 << centre + QPointF(0, rise);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(isHovered() ? theme::textPrimary : theme::textDim));
        painter.drawPolygon(triangle);
        paintFocusRing(painter);
    }

private:
    bool _up;
};

// The values are the enum's integers, the same form in which a choice is written to `mathSource`.
// The list does not depend on the rule, so the constructor sets it once.
QList<RuleDropdown::Item> sourceItems() {
    QList<RuleDropdown::Item> items;
    for (const MathSource source : {MathSource::totalIncome, MathSource::ledgerRemaining,
                                    MathSource::netBalance, MathSource::netMinusBuffer}) {
        items.append({.value = static_cast<qint64>(source),
                      .label = settings::mathSourceLabel(source),
                      .note = {},
                      .enabled = true});
    }
    return items;
}

// A disabled type stays in the list, so the choices keep their places whatever the other rules of
// the bill are.
QList<RuleDropdown::Item> typeItems(const QSet<RuleType>& disabled) {
    QList<RuleDropdown::Item> items;
    for (const RuleType type : {RuleType::minimum, RuleType::math, RuleType::remainingBalance}) {
        items.append({.value = static_cast<qint64>(type),
                      .label = settings::ruleTypeLabel(type),
                      .note = {},
                      .enabled = !disabled.contains(type)});
    }
    return items;
}

QList<RuleDropdown::Item> billItems(const QList<BillDefinition>& eligible) {
    QList<RuleDropdown::Item> items;
    for (const BillDefinition& bill : eligible) {
        items.append({.value = bill.id,
                      .label = bill.name,
                      .note = bill.subtitle.value_or(QString()),
                      .enabled = true});
    }
    return items;
}

}  // namespace

// `columns` must come in the order of the width table. Since the widths are set here and not by
// the contents, the columns of separate layouts line up when their margins and spacing agree.
void placeRuleColumns(QHBoxLayout* layout, const std::array<QWidget*, 6>& columns) {
    for (size_t i = 0; i < columns.size(); ++i) {
        QWidget* column = columns[i];
        if (ruleColumnWidths[i] > 0) {
            column->setFixedWidth(ruleColumnWidths[i]);
        } else {
            column->setMinimumWidth(0);
            // Ignored drops the size hint, so a long bill name cannot widen its column and push
            // this row out of line with the others. The vertical policy is kept.
            column->setSizePolicy(QSizePolicy::Ignored, column->sizePolicy().verticalPolicy());
        }
        layout->addWidget(column, stretches[i]);
    }
}

// The controls are built once and filled by setInputs. Their callbacks read `_rule`, `_rules` and
// `_index` when they run, not when they are made, so they act on the latest inputs.
RuleRow::RuleRow(SettingsDao settingsDao, QWidget* parent)
    : QWidget(parent), _settingsDao(std::move(settingsDao)) {
    setObjectName(u"ruleRow"_s);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 5);
    layout->setSpacing(8);

    auto* arrows = new QWidget(this);
    auto* arrowLayout = new QVBoxLayout(arrows);
    arrowLayout->setContentsMargins(0, 0, 0, 0);
    arrowLayout->setSpacing(0);
    _up = new ArrowButton(
        true,
        [this] {
            if (_index < 1 || _index >= _rules.size()) {
                return;  // the first rule has nowhere to go
            }
            // The neighbour is found by its place in the list, not by counting sort orders, so
            // gaps between those do not matter: orders 3 and 7 are handed over as they are.
            const PaymentRule& previous = _rules[_index - 1];
            _settingsDao.swapRuleOrder(_rule.id, _rule.sortOrder, previous.id, previous.sortOrder);
        },
        arrows);
    _up->setObjectName(u"moveUp"_s);
    _down = new ArrowButton(
        false,
        [this] {
            if (_index + 1 >= _rules.size()) {
                return;  // the last rule has nowhere to go
            }
            const PaymentRule& next = _rules[_index + 1];
            _settingsDao.swapRuleOrder(_rule.id, _rule.sortOrder, next.id, next.sortOrder);
        },
        arrows);
    _down->setObjectName(u"moveDown"_s);
    arrowLayout->addWidget(_up);
    arrowLayout->addWidget(_down);

    // A new bill may force a new type, so this choice goes through billChange, while the source
    // and type lists each write their one field.
    _bill = new RuleDropdown(
        [this](qint64 billId) { _update(settings::billChange(_rule, _rules, billId)); }, this);
    _bill->setObjectName(u"ruleBill"_s);
    // Seen when the rule's bill is not among the eligible ones, such as bill 0 from newRule.
    _bill->setPlaceholderText(u"select bill"_s);
    _source = new RuleDropdown(
        [this](qint64 code) { _update(PaymentRulesCompanion{.mathSource = code}); }, this);
    _source->setObjectName(u"ruleSource"_s);
    _source->setItems(sourceItems());
    // The callback needs no check for a type already taken, because the list does not let a
    // disabled item be chosen.
    _type = new RuleDropdown(
        [this](qint64 code) { _update(PaymentRulesCompanion{.ruleType = code}); }, this);
    _type->setObjectName(u"ruleType"_s);
    for (RuleDropdown* dropdown : {_bill, _source, _type}) {
        QFont font = dropdown->font();
        font.setPointSizeF(ruleTextSize - 0.5);
        dropdown->setFont(font);
    }

    QWidget* params = _buildParams();

    _remove = new RemoveButton([this] { _settingsDao.deletePaymentRule(_rule.id); }, this);
    QSizePolicy removePolicy = _remove->sizePolicy();
    // The button keeps its space while hidden; otherwise the bill and parameter columns would
    // shift each time it came or went.
    removePolicy.setRetainSizeWhenHidden(true);
    _remove->setSizePolicy(removePolicy);

    placeRuleColumns(layout, {arrows, _bill, _source, _type, params, _remove});

    // The row's background depends on the hover state, so each change of it asks for a repaint.
    _hover = new HoverBuilder(this, [this](bool) { update(); });
    _hover->showWhileActive(_remove);
}

// Builds the parameters of all three rule types side by side; setInputs then shows the one set
// that fits the type. The leading stretch pushes it to the right edge.
QWidget* RuleRow::_buildParams() {
    auto* params = new QWidget(this);
    auto* layout = new QHBoxLayout(params);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);

    _remaining = makeLabel(u"pays outstanding"_s, theme::textDim, ruleTextSize, params);
    _remaining->setObjectName(u"paysOutstanding"_s);
    layout->addWidget(_remaining);

    _mathParams = new QWidget(params);
    auto* math = new QHBoxLayout(_mathParams);
    math->setContentsMargins(0, 0, 0, 0);
    math->setSpacing(0);
    InlineEditCell::Config percent;
    percent.onSave = [this](const QString& text) {
        const auto multiplier = settings::parsePercent(text);
        // Leaving the cell as it was shown writes nothing, nor does typing the stored value.
        const bool unchanged = text.trimmed() == settings::percentText(_rule.multiplier) ||
                               (multiplier && *multiplier == _rule.multiplier.value_or(0.0));
        // With 0.125 stored the cell shows 12.5: typing "12.50" differs as text but parses to the
        // same multiplier, so nothing is written. A missing multiplier counts as 0, and text that
        // does not parse is dropped.
        if (multiplier && !unchanged) {
            _update(PaymentRulesCompanion{.multiplier = std::optional<double>(*multiplier)});
        }
    };
    percent.validator = &settings::validatePercent;
    percent.font = theme::amountFont(ruleTextSize);
    percent.keyboardType = InlineEditCell::KeyboardType::Decimal;
    _percent = new InlineEditCell(percent, _mathParams);
    _percent->setObjectName(u"rulePercent"_s);
    math->addWidget(_percent);
    QLabel* plus =
        makeLabel(u" + "_s, theme::textDim, theme::amountFont(ruleTextSize), _mathParams);
    math->addWidget(plus);
    // The 0 is a starting value until setInputs brings the stored cents.
    _addition = new InlineEditCell(
        InlineEditCell::cents(
            0,
            [this](qint64 cents) {
                _update(PaymentRulesCompanion{.additionCents = std::optional<qint64>(cents)});
            },
            theme::amountFont(ruleTextSize), QColor::fromRgba(theme::textPrimary)),
        _mathParams);
    _addition->setObjectName(u"ruleAddition"_s);
    math->addWidget(_addition);
    layout->addWidget(_mathParams);

    _minimumParams = new QWidget(params);
    auto* minimum = new QHBoxLayout(_minimumParams);
    minimum->setContentsMargins(0, 0, 0, 0);
    minimum->setSpacing(0);
    minimum->addWidget(makeLabel(u"at least "_s, theme::textDim, ruleTextSize, _minimumParams));
    _minimum = new InlineEditCell(
        InlineEditCell::cents(
            0,
            [this](qint64 cents) {
                _update(PaymentRulesCompanion{.minimumAmountCents = std::optional<qint64>(cents)});
            },
            theme::amountFont(ruleTextSize), QColor::fromRgba(theme::textPrimary)),
        _minimumParams);
    _minimum->setObjectName(u"ruleMinimum"_s);
    minimum->addWidget(_minimum);
    layout->addWidget(_minimumParams);
    return params;
}

// Must run for every row when the list changes, not just for the edited rule: the arrows, the
// neighbours and the disabled types all depend on the other rules.
void RuleRow::setInputs(qsizetype index, const PaymentRule& rule, const QList<PaymentRule>& rules,
                        const QList<BillDefinition>& eligible) {
    _index = index;
    _rule = rule;
    _rules = rules;

    // A single rule has index 0 in a list of size 1, so both arrows are hidden.
    _up->setVisible(index >= 1);
    _down->setVisible(index < rules.size() - 1);

    // Items go in before the selection, which is looked up among them by value. Neither call
    // writes to the database, since `onChosen` answers only to the user.
    _bill->setItems(billItems(eligible));
    _bill->setSelectedValue(rule.billDefinitionId);
    _source->setSelectedValue(static_cast<qint64>(engine::mathSourceFromCode(rule.mathSource)));
    const RuleType type = engine::ruleTypeFromCode(rule.ruleType);
    // The disabled types are worked out anew each time, as an edit to another rule of the same
    // bill can take or free one.
    _type->setItems(typeItems(settings::disabledTypes(rule, rules)));
    _type->setSelectedValue(static_cast<qint64>(type));

    _remaining->setVisible(type == RuleType::remainingBalance);
    _mathParams->setVisible(type == RuleType::math);
    _minimumParams->setVisible(type == RuleType::minimum);
    const QString percent = settings::percentText(rule.multiplier);
    // The first text carries the percent sign; the second is the bare number that onSave compares
    // with.
    _percent->setTexts(percent + u'%', percent);
    _addition->setCents(rule.additionCents.value_or(0));
    _minimum->setCents(rule.minimumAmountCents.value_or(0));

    // Counted from 1 for the listener: index 1 on a bill named Rent gives "rule 2 (Rent)". If the
    // bill is not eligible, the name stays "rule 2".
    QString rowName = u"rule %1"_s.arg(index + 1);
    for (const BillDefinition& bill : eligible) {
        if (bill.id == rule.billDefinitionId) {
            rowName += u" (%1)"_s.arg(bill.name);
        }
    }
    _nameControls(rowName);
}

// The same controls recur in each row, so every name includes the row's own to tell them apart by
// ear.
void RuleRow::_nameControls(const QString& rowName) {
    setAccessibleName(rowName);
    _up->setAccessibleName(u"Move %1 up"_s.arg(rowName));
    _down->setAccessibleName(u"Move %1 down"_s.arg(rowName));
    _bill->setAccessibleName(u"Bill, "_s + rowName);
    _source->setAccessibleName(u"Source, "_s + rowName);
    _type->setAccessibleName(u"Type, "_s + rowName);
    _percent->setAccessibleName(u"Percent, "_s + rowName);
    _addition->setAccessibleName(u"Addition, "_s + rowName);
    _minimum->setAccessibleName(u"Minimum amount, "_s + rowName);
    _remove->setAccessibleName(u"Remove "_s + rowName);
}

void RuleRow::setResultText(const QString& words) {
    // The element type is spelled out because the pointers are of different classes and a plain
    // braced list would not compile. The edit cells take the words through their own setter
    // instead.
    for (QWidget* control :
         std::initializer_list<QWidget*>{_up, _down, _bill, _source, _type, _remove}) {
        control->setAccessibleDescription(words);
    }
    for (InlineEditCell* cell : {_percent, _addition, _minimum}) {
        cell->setHeardAfter(words);
    }
}

bool RuleRow::isActive() const {
    return _hover->active();
}

// Addresses the rule by the id from the last setInputs. The row itself is left unchanged, so the
// method can be const.
void RuleRow::_update(PaymentRulesCompanion change) const {
    _settingsDao.updatePaymentRule(_rule.id, std::move(change));
}

void RuleRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // `_hover` is created at the end of the constructor, hence the null test.
    if (_hover != nullptr && _hover->active()) {
        painter.fillRect(rect(), QColor::fromRgba(theme::stepRowNavy));
    }
    // Drawn after the highlight, which would otherwise cover it. The layout's bottom margin is 5
    // against 4 at the top, leaving this one pixel for the line.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(theme::dividerIndigo));
}
