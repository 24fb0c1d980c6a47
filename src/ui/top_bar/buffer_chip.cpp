// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/top_bar/buffer_chip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "engine/saturating.h"
#include "money/money_format.h"
#include "ui/common/cells/figure_label.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/text/labels.h"
#include "ui/common/text/shown_text.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double chipFontSize = 10;

// Bundles the cell's amount, save action and colour, because setAmounts() replaces them together
// whenever the figures change.
InlineEditCell::Config amountCell(qint64 cents, std::function<void(qint64)> onSaved, QRgb colour) {
    return InlineEditCell::cents(cents, std::move(onSaved), theme::amountFont(chipFontSize),
                                 QColor::fromRgba(colour), Qt::AlignLeft);
}

}  // namespace

BufferChip::BufferChip(SaveAction onSave, QWidget* parent)
    : QWidget(parent), _onSave(std::move(onSave)) {
    setObjectName(u"bufferChip"_s);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(0);

    // The cell starts at 0 with an empty save action; setAmounts() supplies the real amount and
    // the month to save to.
    _amount = new InlineEditCell(amountCell(0, {}, theme::accentGreen), this);
    _amount->setObjectName(u"bufferAmount"_s);
    _amount->setAccessibleName(u"Buffer"_s);
    layout->addWidget(_amount);

    _status = makeAmountLabel(theme::accentGreen, chipFontSize, this);
    _status->setObjectName(u"bufferStatus"_s);
    _status->setAccessibleName(u"Buffer status"_s);
    explain(_status,
            u"OK while the net balance covers the buffer you keep aside, LOW when it "
            u"does not; the figure is the net balance minus the buffer."_s);
    layout->addSpacing(4);
    layout->addWidget(_status);
}

// Status and difference come from the same two figures. A balance of 15000 against a buffer of
// 20000 is LOW with a difference of -5000; equal figures are OK with a difference of 0. The
// subtraction saturates, so extreme amounts stop at the limit instead of wrapping to the other
// sign.
void BufferChip::setAmounts(qint64 monthPlanId, qint64 bufferCents, qint64 netBalanceCents) {
    _ok = netBalanceCents >= bufferCents;
    const QRgb colour = _ok ? theme::accentGreen : theme::warnAmber;
    const qint64 difference = engine::satSub(netBalanceCents, bufferCents);
    // Only the OK case adds a sign here, since a LOW difference is already negative.
    setFigure(_status,
              u"BUFFER: %1 (%2%3)"_s.arg(_ok ? u"OK"_s : u"LOW"_s, _ok ? u"+"_s : QString(),
                                         money::formatCents(difference)));
    setTextColour(_status, colour);
    // The month is bound into the save: the cell keeps the action it was opened with.
    _amount->setConfig(amountCell(
        bufferCents, [onSave = _onSave, monthPlanId](qint64 cents) { onSave(monthPlanId, cents); },
        colour));
    // The tint is painted from _ok, so a changed status needs a repaint of the chip itself as well
    // as new label colours.
    update();
}

void BufferChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::withOpacity(_ok ? theme::accentGreen : theme::warnAmber, 0.15));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
}
