// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/cards/list_card.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "ui/common/buttons/add_row_button.h"
#include "ui/common/cards/card_header.h"
#include "ui/common/focus/hover_builder.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace {

// Stacks the header, the empty line, the rows and the add control in one column without gaps.
// Nothing here counts the rows: a subclass fills rowsLayout() and calls setEmpty() itself whenever
// the list becomes empty or stops being so. Until the first such call the empty line stays
// visible.
constexpr int blankStripHeight = 4;

}  // namespace

ListCard::ListCard(const QString& caption, const QString& emptyText, const QString& addLabel,
                   std::function<void()> onAdd, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    _header = new CardHeader(caption, this);
    layout->addWidget(_header);

    _empty = makeLabel(emptyText, theme::textDim, 10, this);
    _empty->setObjectName(u"emptyLine"_s);
    _empty->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(_empty);

    // The rows get a container of their own, so positions in rowsLayout() count rows alone,
    // whatever else the card stacks around them.
    auto* rows = new QWidget(this);
    rows->setObjectName(u"rows"_s);
    _rowsLayout = new QVBoxLayout(rows);
    _rowsLayout->setContentsMargins(0, 0, 0, 0);
    _rowsLayout->setSpacing(0);
    layout->addWidget(rows);

    _add = new AddRowButton(addLabel, std::move(onAdd), this);
    // Left alignment keeps the button at its own width instead of stretching it across the card.
    layout->addWidget(_add, 0, Qt::AlignLeft);
    auto* blank = new QWidget(this);
    blank->setFixedHeight(blankStripHeight);
    layout->addWidget(blank);

    auto* hover = new HoverBuilder(this);
    hover->showWhileActive(_add);
    // The strip and the add control take turns. The guarded pointer reads null once the strip is
    // destroyed, so a late call does nothing.
    hover->setBuilder([blank = QPointer<QWidget>(blank)](bool active) {
        if (blank != nullptr) {
            blank->setVisible(!active);
        }
    });
}

void ListCard::setEmpty(bool empty) {
    _empty->setVisible(empty);
}
