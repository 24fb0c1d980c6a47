// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/buttons/tap_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QToolTip>
#include <optional>

#include "ui/common/text/shown_text.h"

using namespace Qt::StringLiterals;

namespace {

// Presents a TapButton to assistive technology as a push button that can be pressed, named for
// what a press does ("Add balance, Rent"); one whose press steps to its next word reads as a list
// showing that word: readers speak a list's name, role and shown words on the focus
// ("Status, Rent combo box. auto.").
class TapButtonAccessible : public QAccessibleWidget, public ShownTextInterface {
public:
    explicit TapButtonAccessible(TapButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::Role role() const override {
        return button()->readsAsChoice() ? QAccessible::ComboBox : QAccessible::Button;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // No value means that the button does not expand at all, which is different from being
        // collapsed.
        if (const auto expanded = button()->expanded()) {
            state.expandable = true;
            state.expanded = *expanded;
            state.collapsed = !*expanded;
        }
        return state;
    }

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        // A description of the button's own wins; only an empty one is filled with the name, as
        // the tooltip is in TapButton::event.
        if (t == QAccessible::Description && text.isEmpty() && button()->isExplainedByName()) {
            return QAccessibleWidget::text(QAccessible::Name);
        }
        return text;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Text is offered only while the button has words to show. The result travels as a void
        // pointer, so the cast must pick the text interface's own base; a plain this could point
        // at another part of the object.
        if (type == QAccessible::TextInterface && button()->shownWords()) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            // Straight to tap(), past the press and double click checks, which concern the mouse
            // alone.
            button()->tap();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

protected:
    QString shownText() const override { return button()->shownWords().value_or(QString()); }
    TextBox textBox() const override {
        return {button(), button()->rect(), button()->font(), Qt::AlignCenter};
    }

private:
    // The cast holds because the constructor takes nothing but a TapButton.
    TapButton* button() const { return static_cast<TapButton*>(widget()); }
};

QAccessibleInterface* tapButtonAccessibleFactory(const QString&, QObject* object) {
    // Qt offers objects of other classes here too; null leaves them to other factories.
    if (auto* button = qobject_cast<TapButton*>(object)) {
        return new TapButtonAccessible(button);
    }
    return nullptr;
}

void installAccessibleFactoryOnce() {
    // A static local is initialised once, so the first button installs the factory and later ones
    // do not add it again.
    static const bool installed = [] {
        QAccessible::installFactory(&tapButtonAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// When a click last added or removed a row, by the clock of the input events.
std::optional<quint64> lastRowClick;

bool soonAfterRowClick(quint64 timestamp) {
    const auto interval =
        static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // The time is shared by all buttons, since a change of rows can bring another button under the
    // pointer. With an interval of 400 and a last click at 1000, 1399 is soon after and 1400 is
    // not. An earlier timestamp is ruled out first, because the unsigned subtraction would wrap.
    return lastRowClick && timestamp >= *lastRowClick && timestamp - *lastRowClick < interval;
}

}  // namespace

TapButton::TapButton(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap)) {
    installAccessibleFactoryOnce();
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it, a click does not take focus away from an editor elsewhere.
    setFocusPolicy(Qt::TabFocus);
}

void TapButton::setOnTap(std::function<void()> onTap) {
    _onTap = std::move(onTap);
}

void TapButton::tap() {
    // Clicks, keys and assistive presses all end here, with the signal sent before the action
    // runs.
    Q_EMIT tapped();
    // A copy, so that the action may replace itself.
    const auto onTap = _onTap;
    if (onTap) {
        onTap();
    }
}

void TapButton::setExpanded(bool expanded) {
    if (_expanded == expanded) {
        return;
    }
    const bool wasExpandable = _expanded.has_value();
    // Stored before the event goes out, so that a reader asking for state() in answer gets the new
    // value.
    _expanded = expanded;
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        // Flags in this event name the states that changed, not those that now hold. Expanded and
        // collapsed change together; expandable changes only when the first value is set.
        changed.expandable = !wasExpandable;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void TapButton::explainByName() {
    _explainedByName = true;
}

bool TapButton::event(QEvent* event) {
    // A tooltip of the button's own is left to QWidget.
    if (event->type() == QEvent::ToolTip && _explainedByName && toolTip().isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), accessibleName(), this);
        return true;
    }
    return QWidget::event(event);
}

void TapButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    _hovered = true;
    update();
}

void TapButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    _hovered = false;
    update();
}

void TapButton::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A button that is shown again must neither look hovered nor act on a release because of what
    // happened before it was hidden.
    _hovered = false;
    _pressed = false;
}

void TapButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // A press soon after a row click is taken but not armed, so its release does nothing and a
    // quick second click cannot hit a row that has just moved under the pointer.
    _pressed = !(_oncePerClick && soonAfterRowClick(event->timestamp()));
}

void TapButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const bool wasPressed = _pressed;
    _pressed = false;
    // Releasing outside the button cancels the click.
    if (wasPressed && rect().contains(event->position().toPoint())) {
        if (_oncePerClick) {
            // Noted before tap(), because the action may change the rows, and the next press may
            // land on another button that compares its time with this one.
            lastRowClick = event->timestamp();
        }
        tap();
    }
}

void TapButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!_oncePerClick) {
        QWidget::mouseDoubleClickEvent(event);  // a second click like the first
        return;
    }
    // The second half of a double click: its release must not act.
    event->accept();
    _pressed = false;
}

void TapButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Repeats are left out, so a key held down acts once.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        event->accept();
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TapButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    _focusRing.focusIn(event->reason());
    update();
}

void TapButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    _focusRing.focusOut(event->reason());
    update();
}

void TapButton::paintFocusRing(QPainter& painter) const {
    paintFocusRing(painter, focusRingAlongEdge(*this), 3);
}

void TapButton::paintFocusRing(QPainter& painter, const QRectF& around, qreal radius) const {
    if (showsFocusRing()) {
        ::paintFocusRing(painter, around, radius);
    }
}
