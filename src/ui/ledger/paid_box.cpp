// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/paid_box.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/common/theme.h"
#include "ui/ledger/ledger_style.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int boxSize = 18;

}  // namespace

PaidBox::PaidBox(std::function<void(bool)> onChanged, QWidget* parent)
    : StoredCheckBox(parent), _onChanged(std::move(onChanged)) {
    setObjectName(u"paidBox"_s);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_onChanged) {
            _onChanged(!isChecked());
        }
    });
}

void PaidBox::setValue(bool paid) {
    if (paid != isChecked()) {
        setChecked(paid);
    }
}

QSize PaidBox::sizeHint() const {
    return {ledger::markWidth, ledger::rowHeight};
}

QSize PaidBox::minimumSizeHint() const {
    return {boxSize, boxSize};
}

void PaidBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF((width() - boxSize) / 2.0, (height() - boxSize) / 2.0),
                     QSizeF(boxSize, boxSize));
    const QColor green = QColor::fromRgba(theme::accentGreen);
    const QRectF outline = box.adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(QPen(isChecked() ? green : QColor::fromRgba(theme::textDim), 1.5));
    painter.setBrush(isChecked() ? QBrush(green) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(outline, 3, 3);
    if (isChecked()) {
        QPainterPath tick;
        tick.moveTo(box.left() + 4.5, box.center().y() + 0.5);
        tick.lineTo(box.left() + 7.5, box.bottom() - 5);
        tick.lineTo(box.right() - 4, box.top() + 5);
        painter.setPen(QPen(QColor::fromRgba(theme::surfaceNavy), 2.0, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    paintFocusRing(painter, box);
}
