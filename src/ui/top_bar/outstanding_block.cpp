// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/top_bar/outstanding_block.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "database/balance_type.h"
#include "money/money_format.h"
#include "ui/common/cells/figure_label.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

OutstandingBlock::OutstandingBlock(std::function<void()> onClick, QWidget* parent)
    : TapButton(std::move(onClick), parent) {
    setObjectName(u"outstandingBlock"_s);
    setAccessibleName(u"Outstanding balances"_s);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(makeLabel(u"OUTSTANDING"_s, theme::textLabel, 9, this));

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // Each type's widgets are stored under its code, the same index setTotals() uses, so every
    // code must fit the arrays. A fixed gap goes before each column as a widget, because unlike
    // layout spacing it can be hidden.
    for (const BalanceTypeLabel type : allBalanceTypes) {
        const auto index = static_cast<size_t>(balanceTypeCode(type));
        _gaps[index] = new QWidget(this);
        _gaps[index]->setFixedWidth(16);
        row->addWidget(_gaps[index]);

        auto* column = new QWidget(this);
        column->setObjectName(u"outstandingType"_s + balanceTypeLabel(type));
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(0);
        columnLayout->addWidget(makeLabel(balanceTypeLabel(type), theme::textDim, 8, column));
        _amounts[index] = makeAmountLabel(theme::warnAmber, 12, column);
        _amounts[index]->setAccessibleName(u"Outstanding "_s + balanceTypeLabel(type).toLower());
        columnLayout->addWidget(_amounts[index]);
        _columns[index] = column;
        row->addWidget(column);
    }
    row->addStretch(1);
    layout->addLayout(row);
}

// An empty slot hides its column. A gap shows only when its own column and one with a lower index
// are shown, so the row never starts with a gap. With totals only in slots 1 and 3, gap 1 is
// hidden and gap 3 is shown.
void OutstandingBlock::setTotals(const std::array<std::optional<qint64>, 4>& totals) {
    bool earlierShown = false;
    for (size_t i = 0; i < totals.size(); ++i) {
        const bool shown = totals[i].has_value();
        _columns[i]->setVisible(shown);
        _gaps[i]->setVisible(shown && earlierShown);
        // A hidden column is reset to zero too, so it keeps no old figure.
        setFigure(_amounts[i], money::formatCents(totals[i].value_or(0)));
        earlierShown = earlierShown || shown;
    }
}

// The labels are child widgets and paint themselves; only the focus ring is left to draw here.
void OutstandingBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFocusRing(painter);
}
