// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/paid_box.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

#include "ui/common/theme.h"
#include "ui/ledger/ledger_style.h"

using namespace Qt::StringLiterals;

namespace {

// Side of the painted square and of the minimum size; paintEvent centres it in whatever size the
// widget has.
constexpr int boxSize = 18;

// Reads as Qt reads a check box (role, name, state, rectangle and the toggle action are those of
// Qt's own), with the row's words as the description.
class PaidBoxAccessible : public QAccessibleWidget {
public:
    explicit PaidBoxAccessible(PaidBox* box) : QAccessibleWidget(box, QAccessible::CheckBox) {}

    // The row's words replace the description only when there are some, and the button's text
    // stands in for a missing name. Other requests, and an empty description, go to Qt's own
    // answer.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) {
            if (QString words = box()->heardAfter(); !words.isEmpty()) {
                return words;
            }
        }
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return box()->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = box()->isChecked();
        state.pressed = box()->isDown();
        return state;
    }

    QRect rect() const override { return box()->isVisible() ? box()->clickRect() : QRect(); }

    // A disabled box does not list the toggle, and doAction refuses any action on it, so the two
    // must keep the same condition.
    QStringList actionNames() const override {
        const QStringList own = QAccessibleWidget::actionNames();
        return widget()->isEnabled() ? QStringList{toggleAction()} + own : own;
    }

    void doAction(const QString& actionName) override {
        if (!widget()->isEnabled()) {
            return;
        }
        if (actionName == toggleAction()) {
            box()->toggle();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The cast holds because the factory builds this interface only for an object that
    // qobject_cast has confirmed as a PaidBox.
    PaidBox* box() const { return static_cast<PaidBox*>(widget()); }
};

// Qt offers objects of other classes here too; returning null lets it go on to the next factory.
QAccessibleInterface* paidBoxAccessibleFactory(const QString&, QObject* object) {
    if (auto* box = qobject_cast<PaidBox*>(object)) {
        return new PaidBoxAccessible(box);
    }
    return nullptr;
}

}  // namespace

PaidBox::PaidBox(std::function<void(bool)> onChanged, QWidget* parent)
    : StoredCheckBox(parent), _onChanged(std::move(onChanged)) {
    // The initialiser of a local static runs once, with the first PaidBox; later boxes find the
    // factory installed.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&paidBoxAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(u"paidBox"_s);
    // Negating isChecked() is right only while a click does not turn the box first: an unpaid box
    // reports true. If the base class toggled before clicked(), this would report the old state.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_onChanged) {
            _onChanged(!isChecked());
        }
    });
}

// setChecked does not emit clicked(), so showing a reloaded value never reports a change back
// through _onChanged.
void PaidBox::setValue(bool paid) {
    if (paid != isChecked()) {
        setChecked(paid);
    }
}

// The style answers in the widget's own coordinates; adding the global position of its top-left
// corner turns them into screen coordinates.
QRect PaidBox::clickRect() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()
        ->subElementRect(QStyle::SE_CheckBoxClickRect, &option, this)
        .translated(mapToGlobal(QPoint(0, 0)));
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
    // Dividing by 2.0 keeps the half pixel: a width of 31 puts the left edge at 6.5.
    const QRectF box(QPointF((width() - boxSize) / 2.0, (height() - boxSize) / 2.0),
                     QSizeF(boxSize, boxSize));
    const QColor green = QColor::fromRgba(theme::accentGreen);
    // The inset is half the pen's width, so the stroke ends exactly at the square's edge: an
    // outline of 16.5 plus 0.75 on either side makes 18.
    const QRectF outline = box.adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(QPen(isChecked() ? green : QColor::fromRgba(theme::textDim), 1.5));
    painter.setBrush(isChecked() ? QBrush(green) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(outline, 3, 3);
    if (isChecked()) {
        // Measured from the square's corner, the tick runs from (4.5, 9.5) down to (7.5, 13) and
        // up to (14, 5).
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
