// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/buffer_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "money/money_format.h"
#include "ui/common/cells/figure_label.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"
#include "ui/settings/rule_texts.h"

using namespace Qt::StringLiterals;

namespace {

// Fills two cards of the settings dialog: one holds the buffer amount for editing, the other shows
// the balances of the math sources. A typed amount leaves through the onSave callback, while
// setBufferCents and setValues bring new figures in. The balance labels are made once and found
// again by using the source's enum value as an index.
constexpr double bufferTextSize = 10;

// Both the constructor and setValues go through this list. Each enum value is also an index into
// _values, so it has to lie between 0 and 3.
constexpr std::array<engine::MathSource, 4> allSources = {
    engine::MathSource::totalIncome, engine::MathSource::ledgerRemaining,
    engine::MathSource::netBalance, engine::MathSource::netMinusBuffer};

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // Without this the frame would not paint the Window colour set below.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(theme::dividerIndigo));
    line->setPalette(palette);
    return line;
}

}  // namespace

BufferSection::BufferSection(std::function<void(qint64)> onSave, QWidget* parent)
    : SettingsCard(u"SAFETY BUFFER"_s, {}, parent) {
    setObjectName(u"bufferSection"_s);
    auto* line = new QHBoxLayout;
    line->addWidget(
        makeLabel(u"Buffer amount for this month"_s, theme::textPrimary, bufferTextSize, this), 1);
    // Shows 0 until the first setBufferCents.
    _cell = new InlineEditCell(
        InlineEditCell::cents(0, std::move(onSave), theme::amountFont(bufferTextSize + 1),
                              QColor::fromRgba(theme::textPrimary), Qt::AlignLeft),
        this);
    _cell->setObjectName(u"dialogBufferCell"_s);
    _cell->setAccessibleName(u"Buffer amount"_s);
    _cell->setFixedWidth(110);
    line->addWidget(_cell);
    body()->addLayout(line);
}

void BufferSection::setBufferCents(qint64 cents) {
    _cell->setCents(cents);
}

MathSourcesSection::MathSourcesSection(QWidget* parent)
    : SettingsCard(u"MATH SOURCE BALANCES"_s,
                   u"Live values \u2014 payment rules derive from these"_s, parent) {
    setObjectName(u"mathSourcesSection"_s);
    for (const engine::MathSource source : allSources) {
        const auto index = static_cast<size_t>(source);
        // Tests the enum value, not the place in the list: every source except the one with value
        // 0 gets a divider above it.
        if (index > 0) {
            body()->addWidget(divider(this));
        }
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 6, 0, 6);
        const QString label = settings::mathSourceLabel(source);
        line->addWidget(makeLabel(label, theme::textPrimary, bufferTextSize, this), 1);
        QLabel* value = makeAmountLabel(theme::accentGreen, bufferTextSize, this);
        value->setObjectName(u"sourceValue%1"_s.arg(index));
        value->setAccessibleName(label);
        line->addWidget(value, 0, Qt::AlignRight);
        _values[index] = value;
        body()->addLayout(line);
    }
}

void MathSourcesSection::setValues(const engine::MathSourceValues& values) {
    for (const engine::MathSource source : allSources) {
        QLabel* label = valueLabel(source);
        const qint64 cents = values[source];
        setFigure(label, money::formatCents(cents));
        // Zero is not negative: -1 cent shows red, 0 shows green.
        setTextColour(label, cents < 0 ? theme::alertRed : theme::accentGreen);
    }
}

// The index is not checked, so the source must be one of those in allSources.
QLabel* MathSourcesSection::valueLabel(engine::MathSource source) const {
    return _values[static_cast<size_t>(source)];
}
