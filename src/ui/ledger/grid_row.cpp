// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/grid_row.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui/common/theme.h"
#include "ui/ledger/ledger_style.h"

namespace {

// Adds one fixed-width column. An absent cell becomes spacing of the same width, so the columns
// after it stay in line with other rows. A cell keeps its hinted height unless that exceeds the
// row, which then caps it.
void addFixed(QHBoxLayout* layout, QWidget* cell, int width, int rowHeight) {
    if (cell == nullptr) {
        layout->addSpacing(width);
        return;
    }
    // A fixed size in both directions: a new text in the cell then asks for no new layout of
    // the whole ledger.
    cell->setFixedSize(width, qMin(cell->sizeHint().height(), rowHeight));
    layout->addWidget(cell);
}

}  // namespace

// The height is fixed here, before any layout exists, so that setCells can already use height() as
// the cap for its cells.
GridRow::GridRow(int height, QWidget* parent) : QWidget(parent) {
    setFixedHeight(height);
}

// The layout installs itself on the row, and Qt does not accept a second one on the same widget,
// so this cannot be used to swap cells later.
void GridRow::setCells(const Cells& cells) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ledger::rowPadding, 0, ledger::rowPadding, 0);
    layout->setSpacing(0);
    addFixed(layout, cells.date, ledger::dateWidth, height());
    addFixed(layout, cells.mark, ledger::markWidth, height());
    if (cells.description != nullptr) {
        // The description has the only stretch factor and takes all width the fixed columns leave.
        // Without a description the stretch below does the same and keeps the right-hand columns
        // at the right edge.
        layout->addWidget(cells.description, 1);
    } else {
        layout->addStretch(1);
    }
    addFixed(layout, cells.charge, ledger::chargeWidth(), height());
    addFixed(layout, cells.balance, ledger::balanceWidth(), height());
    // The remove control is a 20 pixel square centred in its column; it keeps its place while
    // hidden so that nothing shifts when it appears.
    if (cells.remove != nullptr) {
        const int side = (ledger::removeWidth - cells.remove->sizeHint().width()) / 2;
        QSizePolicy policy = cells.remove->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        cells.remove->setSizePolicy(policy);
        layout->addSpacing(side);
        layout->addWidget(cells.remove, 0, Qt::AlignVCenter);
        // The remainder is computed instead of adding `side` twice, so an odd difference is not
        // lost: a 21 pixel control in 24 gets 1 before and 2 after.
        layout->addSpacing(ledger::removeWidth - side - cells.remove->sizeHint().width());
    } else {
        layout->addSpacing(ledger::removeWidth);
    }
}

// The gap is added to the plain padding each time, so repeated calls replace it and do not add up.
// Before setCells there is no layout and the call has no effect.
void GridRow::setEndGap(int gap) {
    if (QLayout* grid = layout()) {
        grid->setContentsMargins(ledger::rowPadding, 0, ledger::rowPadding + gap, 0);
    }
}

// Repaints only on a real change, which lets callers set the same fill on every reload.
void GridRow::setFill(const QColor& fill) {
    if (fill != _fill) {
        _fill = fill;
        update();
    }
}

void GridRow::setLine(const QColor& line, Edge edge) {
    if (line != _line || edge != _edge) {
        _line = line;
        _edge = edge;
        update();
    }
}

void GridRow::setShown(bool shown) {
    // isHidden() tells the row's own state, whereas isVisible() is also false when just a parent
    // is hidden. Equality here means that the state differs from the one wanted.
    if (isHidden() == shown) {
        setVisible(shown);
    }
}

void GridRow::setDataLook(bool highlighted, bool isLast) {
    setFill(highlighted ? QColor::fromRgba(theme::stepRowNavy) : QColor());
    setLine(isLast ? QColor() : QColor::fromRgba(theme::rowLine));
}

void GridRow::paintEvent(QPaintEvent*) {
    // Rows with neither fill nor line skip creating a painter.
    if (!_fill.isValid() && !_line.isValid()) {
        return;
    }
    QPainter painter(this);
    if (_fill.isValid()) {
        painter.fillRect(rect(), _fill);
    }
    if (_line.isValid()) {
        // The last pixel row is height() - 1, so a 30 pixel row has its bottom line at y = 29. It
        // is painted after the fill, which would otherwise cover it.
        const int y = _edge == Edge::Top ? 0 : height() - 1;
        painter.fillRect(0, y, width(), 1, _line);
    }
}
