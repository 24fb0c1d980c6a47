// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/top_bar/outstanding_overlay.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "money/money_format.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/cells/rate_cell.h"
#include "ui/common/text/labels.h"
#include "ui/common/text/shown_text.h"
#include "ui/common/theme.h"
#include "ui/common/when_done.h"
#include "ui/top_bar/elided_label.h"

using namespace Qt::StringLiterals;

namespace {

// Builds the floating panel that lists outstanding bills and lets each be given another balance
// type or rate. showOutstandingOverlay creates an overlay child that covers the window, and its
// constructor fills a fixed-width panel with one billRow per bill. A chip tap writes through the
// MonthDao, and the finished write runs the `changed` callback, which notifies the caller and then
// dismisses. Rate edits notify without closing. Outside presses, Escape, focus moving elsewhere
// and the debt plan button also end in dismiss, which returns focus before hiding and deferring
// deletion.
constexpr double rateChipFontSize = 8;

// The panel's own painting: navy with a grey border and rounded corners.
class OutstandingPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(theme::borderGrey), 1));
        painter.setBrush(QColor::fromRgba(theme::surfaceNavy));
        // The 1-wide pen is centred on the path, so the half-unit inset keeps the whole stroke
        // inside the widget: at width 340 the path runs from 0.5 to 339.5 and the line covers 0 to
        // 340.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// A row with a thin divider line along its bottom.
class DividedRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1),
                         QColor::fromRgba(theme::dividerIndigo));
    }
};

// Shared by TypeChip's sizeHint and paintEvent, so the text is measured with the same font
// settings it is drawn with.
QFont chipFont(bool selected) {
    QFont font;
    font.setPointSizeF(rateChipFontSize);
    font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    return font;
}

// `context` outlives the panel, so a write that finishes after the panel closed still reloads.
QWidget* billRow(const BillDefinition& bill, const MonthDao& monthDao,
                 const std::function<void()>& onTypeChanged,
                 const std::function<void()>& onRateSaved, QObject* context, QWidget* parent) {
    auto* row = new DividedRow(parent);
    row->setObjectName(u"outstandingBill%1"_s.arg(bill.id));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(0);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    // Name and subtitle share the width the chips leave; the name has the first claim.
    auto* names = new QHBoxLayout;
    names->setSpacing(6);
    auto* name = new ElidedLabel(bill.name, row);
    name->setObjectName(u"outstandingName"_s);
    names->addWidget(styleLabel(name, theme::textPrimary, 10));
    if (bill.subtitle) {
        auto* subtitle = new ElidedLabel(*bill.subtitle, row);
        subtitle->setObjectName(u"outstandingSubtitle"_s);
        styleLabel(subtitle, theme::textDim, 9);
        // Read back after styleLabel so that italic is added to the font the label has by then,
        // not to a default one.
        QFont italic = subtitle->font();
        italic.setItalic(true);
        subtitle->setFont(italic);
        // Ignored makes the layout disregard the subtitle's own width hint, so it only gets what
        // the name leaves over and is the one to shrink first.
        subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        names->addWidget(subtitle, 1);
    } else {
        // Without a subtitle the stretch takes the spare width and keeps the name at the left.
        names->addStretch(1);
    }
    left->addLayout(names);
    QLabel* balance = makeAmountLabel(theme::warnAmber, 9, row);
    balance->setObjectName(u"outstandingBalance"_s);
    // A bill without a balance is shown as zero cents.
    balance->setText(money::formatCents(bill.outstandingBalanceCents.value_or(0)));
    balance->setAccessibleName(u"Balance, "_s + bill.name);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(8);
    figures->addWidget(balance);
    // The callback goes in as it is, without a dismiss around it, so the panel stays open after a
    // rate is saved.
    auto* rate = new RateCell(bill.id, bill.name, bill.interestRateBasisPoints, monthDao,
                              onRateSaved, context, row);
    rate->setObjectName(u"outstandingRate"_s);
    figures->addWidget(rate);
    figures->addStretch(1);
    left->addLayout(figures);
    layout->addLayout(left, 1);

    const auto current = balanceTypeOf(bill.balanceType);
    // Copied out because the tap happens long after this function returns, when the `bill`
    // reference may no longer be valid. The closure below holds its DAO and callback by value for
    // the same reason.
    const qint64 billId = bill.id;
    for (const BalanceTypeLabel type : allBalanceTypes) {
        // Puts the gap between chips but not before the first; this relies on code 0 coming first
        // in allBalanceTypes.
        if (balanceTypeCode(type) > 0) {
            layout->addSpacing(4);
        }
        // The write finishes before the dashboard reloads and the panel closes.
        auto onTap = [monthDao, billId, type, onTypeChanged, context] {
            BillDefinitionsCompanion change;
            change.balanceType = std::optional<qint64>(balanceTypeCode(type));
            // The callback hangs on `context`, which is the window, and not on the row, which is
            // deleted with the panel.
            whenDone(monthDao.updateBill(billId, change), context,
                     [onTypeChanged](qint64) { onTypeChanged(); });
        };
        auto* chip = new TypeChip(type, current == type, onTap, row);
        // Read out of the row's layout, a chip must say whose balance it is ("Credit, Visa
        // $1,000.00").
        chip->setAccessibleName(
            u"%1, %2 %3"_s.arg(balanceTypeLabel(type), bill.name, balance->text()));
        layout->addWidget(chip, 0, Qt::AlignVCenter);
    }
    return row;
}

}  // namespace

TypeChip::TypeChip(BalanceTypeLabel type, bool selected, std::function<void()> onTap,
                   QWidget* parent)
    : TapButton(std::move(onTap), parent), _type(type), _selected(selected) {
    setObjectName(u"typeChip"_s + balanceTypeLabel(type));
    setAccessibleName(balanceTypeLabel(type));
    const QString word = balanceTypeLabel(type).toLower();
    explain(this, selected ? u"This balance counts as %1."_s.arg(word)
                           : u"Click: count this balance as %1."_s.arg(word));
    // Inside the constructor this virtual call resolves to TypeChip's own sizeHint, which needs
    // `_type`, already set by the initializer list.
    setFixedSize(sizeHint());
}

// Measures with the selected, heavier font whatever the state, so a chip has the same size
// selected or not. The padding is 5 at each side and 3 above and below: a word 34 wide and 12 high
// gives 44 by 18.
QSize TypeChip::sizeHint() const {
    const QFontMetrics metrics(chipFont(true));
    return {metrics.horizontalAdvance(balanceTypeLabel(_type)) + 10, metrics.height() + 6};
}

void TypeChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_selected) {
        painter.setPen(QPen(theme::withOpacity(theme::warnAmber, 0.5), 1));
        painter.setBrush(theme::withOpacity(theme::warnAmber, 0.15));
    } else {
        // An unselected chip also brightens its border while the focus ring shows; a selected one
        // keeps its amber border.
        painter.setPen(
            QPen(QColor::fromRgba(showsFocusRing() ? theme::textPrimary : theme::borderGrey), 1));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, 4, 4);
    painter.setFont(chipFont(_selected));
    painter.setPen(QColor::fromRgba(_selected ? theme::warnAmber : theme::textDim));
    painter.drawText(box, Qt::AlignCenter, balanceTypeLabel(_type));
    // Painted last so that the ring lies over the chip's fill and text.
    paintFocusRing(painter);
}

OutstandingOverlay::OutstandingOverlay(QWidget* window, QPoint panelPosition,
                                       const QList<BillDefinition>& bills, const MonthDao& monthDao,
                                       OutstandingActions actions)
    : QWidget(window), _previousFocus(QApplication::focusWidget()) {
    setObjectName(u"outstandingOverlay"_s);
    // The overlay holds focus while the panel is open: it reads as the panel.
    setAccessibleName(u"Outstanding balances"_s);
    // The overlay starts at the window's origin, so `panelPosition`, given in window coordinates,
    // holds inside the overlay unchanged.
    setGeometry(window->rect());
    setFocusPolicy(Qt::StrongFocus);
    // Lets eventFilter see the window's resizes; dismiss removes the filter again.
    window->installEventFilter(this);
    // Focus moving elsewhere in the window counts as a click outside the panel.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A null `now` means that no widget of the application has focus, as when the user
        // switches to another program, and the panel stays open then. The visibility test ignores
        // focus changes before the overlay is shown and after it is hidden.
        if (now != nullptr && now != this && !isAncestorOf(now) && isVisible()) {
            dismiss();
        }
    });

    _panel = new OutstandingPanel(this);
    _panel->setObjectName(u"outstandingPanel"_s);
    _panel->setFixedWidth(340);
    auto* shadow = new QGraphicsDropShadowEffect(_panel);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, 160));
    // The widget takes ownership of its effect, so the shadow is deleted with the panel.
    _panel->setGraphicsEffect(shadow);

    auto* layout = new QVBoxLayout(_panel);
    layout->setContentsMargins(0, 10, 0, 6);
    layout->setSpacing(0);
    auto* caption = makeLabel(u"OUTSTANDING BALANCES"_s, theme::textLabel, 9, _panel);
    caption->setContentsMargins(12, 0, 12, 8);
    layout->addWidget(caption);
    auto* divider = new QWidget(_panel);
    divider->setFixedHeight(1);
    // A plain QWidget does not fill itself with its palette's Window colour unless this is on;
    // without it the divider would be invisible.
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, QColor::fromRgba(theme::dividerIndigo));
    divider->setPalette(dividerPalette);
    layout->addWidget(divider);

    // Guarded because a write can finish after the overlay has been deleted, and because the
    // caller's callback may itself lead to its deletion. The callback still runs in that case;
    // only the dismiss is skipped.
    QPointer<OutstandingOverlay> self(this);
    const auto changed = [self, onTypeChanged = actions.onTypeChanged] {
        if (onTypeChanged) {
            onTypeChanged();
        }
        if (self) {
            self->dismiss();
        }
    };
    for (const BillDefinition& bill : bills) {
        layout->addWidget(billRow(bill, monthDao, changed, actions.onRateSaved, window, _panel));
    }
    auto* plan = new QPushButton(u"Debt plan\u2026"_s, _panel);
    plan->setObjectName(u"openDebtPlan"_s);
    plan->setAccessibleName(u"Open the debt plan"_s);
    plan->setToolTip(u"When will I be debt-free? (Ctrl+Shift+D)"_s);
    connect(plan, &QPushButton::clicked, this, [self, open = actions.onOpenDebtPlan] {
        // Closes first, so focus is handed back before the debt plan opens and takes it. Deletion
        // is only scheduled, so this closure is still alive when `open` runs.
        if (self) {
            self->dismiss();
        }
        if (open) {
            open();
        }
    });
    auto* planRow = new QHBoxLayout;
    planRow->setContentsMargins(10, 6, 10, 0);
    planRow->addStretch(1);
    planRow->addWidget(plan);
    layout->addLayout(planRow);
    // Runs after all rows are in, so the height follows the content while the width stays at 340.
    // No layout manages the panel within the overlay, hence the explicit size and position.
    _panel->adjustSize();
    _panel->move(panelPosition);
}

void OutstandingOverlay::dismiss() {
    // Removed at once because the object lives on until the event loop deletes it, and a resize in
    // between need not reach it.
    parentWidget()->removeEventFilter(this);
    // Focus goes back before the overlay hides: hiding a focused widget would hand focus to
    // the next control of the window, which would then show a focus ring nobody asked for.
    handFocusBack(*this, _previousFocus);
    hide();
    // Deferred because dismiss is often called from the overlay's own event handler or from a
    // child's click, which must return before the object goes away.
    deleteLater();
}

void OutstandingOverlay::mousePressEvent(QMouseEvent* event) {
    // Both the event position and the panel's geometry are in overlay coordinates. Returning
    // without the base handler leaves the press accepted, so the click that closes the panel does
    // not also reach the window beneath.
    if (!_panel->geometry().contains(event->position().toPoint())) {
        dismiss();
        return;
    }
    QWidget::mousePressEvent(event);
}

// Keys that a focused child leaves unhandled come up to the overlay, so Escape closes the panel
// from inside it too.
void OutstandingOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool OutstandingOverlay::eventFilter(QObject* watched, QEvent* event) {
    // Keeps covering the window when it is resized.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    // The resize is only observed, not consumed, so the window still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void showOutstandingOverlay(QWidget* topBar, const QList<BillDefinition>& bills,
                            const MonthDao& monthDao, OutstandingActions actions) {
    QWidget* window = topBar->window();
    // Mapping to the window first makes the offset right wherever the bar sits: a bar at (0, 30)
    // puts the panel at (180, 90).
    const QPoint panelPosition = topBar->mapTo(window, QPoint(0, 0)) + QPoint(180, 60);
    auto* overlay =
        new OutstandingOverlay(window, panelPosition, bills, monthDao, std::move(actions));
    // Shown before it is focused, since a hidden widget cannot take focus right away; raise puts
    // it above the window's other children.
    overlay->show();
    overlay->raise();
    overlay->setFocus();
}
