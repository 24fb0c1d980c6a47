// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/balance_figure.h"

#include <QAccessible>
#include <QPainter>
#include <QStyle>

#include "money/money_format.h"
#include "ui/common/cells/figure_accessible.h"
#include "ui/common/text/labels.h"
#include "ui/common/text/shown_text.h"
#include "ui/common/theme.h"
#include "ui/ledger/ledger_style.h"

// Draws one amount of cents in a cell of fixed size and puts off work when the amount changes.
// setCents stores the value and drops the cached text, and text() formats it again once painting,
// a size hint or an announcement asks. Until the first setCents the text is empty.
BalanceFigure::BalanceFigure(QWidget* parent) : QWidget(parent) {
    installFigureAccessible<BalanceFigure>();
    setObjectName(QStringLiteral("balanceCell"));
    setFont(theme::amountFont(ledger::bodyPoints));
    setFixedSize(ledger::balanceWidth(), ledger::rowHeight - 2);
}

void BalanceFigure::setCents(qint64 cents) {
    if (_cents == cents) {
        return;
    }
    const QColor colour = ledger::balanceColour(cents);
    // The colour is set for the first value and then only when it differs from the last one's.
    if (!_cents || ledger::balanceColour(*_cents) != colour) {
        setTextColour(this, colour.rgba());
    }
    const std::optional<qint64> before = std::exchange(_cents, cents);
    // The old text must go before text() is called below, or the announcement would give the old
    // balance as the new one.
    _text.reset();
    if (QAccessible::isActive()) {
        announceShownText(this, before ? money::formatCents(*before) : QString(), text());
    }
    // A figure out of view marked for a repaint costs Qt a walk over its siblings when the window
    // is drawn, for nothing: coming into view, it is painted whole anyway.
    if (_isInView()) {
        update();
    }
}

const QString& BalanceFigure::text() const {
    if (!_text) {
        _text = _cents ? money::formatCents(*_cents) : QString();
    }
    return *_text;
}

QSize BalanceFigure::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()), fontMetrics().height()};
}

void BalanceFigure::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          text(), QPalette::WindowText);
}

bool BalanceFigure::_isInView() const {
    QRect shown = rect();
    // Each step moves the rectangle into the parent's coordinates and clips it there: a figure at
    // y 900 in a parent 600 high ends up empty. A widget without a parent is a window, so
    // parentWidget() is not null inside the loop.
    for (const QWidget* widget = this; !widget->isWindow(); widget = widget->parentWidget()) {
        shown.translate(widget->pos());
        shown &= widget->parentWidget()->rect();
        if (shown.isEmpty()) {
            return false;
        }
    }
    return true;
}
