// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/focus/hover_builder.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QMultiHash>
#include <algorithm>
#include <utility>

#include "ui/common/focus/tab_order.h"

// Tells a change of focus to the builders it concerns: those that held the focus, and those
// around the widget that has it now. A screen has a builder on every row; one that walked them
// all would make every press of Tab cost as much as the month is long.
class HoverBuilder::FocusWatch {
public:
    static FocusWatch& instance() {
        static FocusWatch watch;
        return watch;
    }

    quint64 add(HoverBuilder* builder) {
        // Connected to the application of the moment (a test program may make another).
        if (_application != qApp) {
            _application = qApp;
            QObject::connect(qApp, &QApplication::focusChanged, qApp,
                             [this](QWidget*, QWidget* now) { _tell(now); });
        }
        _byWatched.insert(builder->_watchedAtStart, builder);
        return ++_count;
    }
    void remove(HoverBuilder* builder, const QWidget* watched) {
        _byWatched.remove(watched, builder);
        _focused.removeOne(builder);
    }
    void setFocused(HoverBuilder* builder, bool focused) {
        _focused.removeOne(builder);
        if (focused) {
            _focused.append(builder);
        }
    }

private:
    void _tell(QWidget* now) {
        QList<HoverBuilder*> concerned = _focused;
        for (const QWidget* widget = now; widget != nullptr; widget = widget->parentWidget()) {
            for (HoverBuilder* builder : _byWatched.values(widget)) {
                if (!concerned.contains(builder)) {
                    concerned.append(builder);
                }
            }
        }
        // In the order they were made, as one connection each would be told.
        std::sort(concerned.begin(), concerned.end(),
                  [](const HoverBuilder* a, const HoverBuilder* b) { return a->_made < b->_made; });
        // A builder's action may delete others.
        QList<QPointer<HoverBuilder>> alive(concerned.begin(), concerned.end());
        for (const QPointer<HoverBuilder>& builder : std::as_const(alive)) {
            if (builder != nullptr) {
                builder->_onFocusChanged(now);
            }
        }
    }

    QMultiHash<const QWidget*, HoverBuilder*> _byWatched;
    QList<HoverBuilder*> _focused;
    quint64 _count = 0;
    QPointer<QCoreApplication> _application;
};

HoverBuilder::HoverBuilder(QWidget* watched, std::function<void(bool active)> builder)
    : QObject(watched), _watched(watched), _watchedAtStart(watched) {
    setObjectName(QStringLiteral("hoverBuilder"));
    watched->installEventFilter(this);
    _made = FocusWatch::instance().add(this);
    _hovered = watched->underMouse();
    _focused = _holds(QApplication::focusWidget());
    FocusWatch::instance().setFocused(this, _focused);
    setBuilder(std::move(builder));
}

HoverBuilder::~HoverBuilder() {
    FocusWatch::instance().remove(this, _watchedAtStart);
}

void HoverBuilder::setBuilder(std::function<void(bool active)> builder) {
    _builder = std::move(builder);
    if (_builder) {
        _builder(active());
    }
}

void HoverBuilder::showWhileActive(QWidget* control) {
    _shownWhileActive.append(control);
    control->setVisible(active());
}

bool HoverBuilder::revealForFocus(QWidget* control) {
    QList<HoverBuilder*> woken;
    for (QWidget* area = control; area != nullptr && !area->isWindow();
         area = area->parentWidget()) {
        for (HoverBuilder* builder :
             area->findChildren<HoverBuilder*>(Qt::FindDirectChildrenOnly)) {
            if (!builder->active()) {
                builder->_set(builder->_hovered, true);
                woken.append(builder);
            }
        }
    }
    if (control->isVisible()) {
        return true;
    }
    for (HoverBuilder* builder : std::as_const(woken)) {
        builder->_set(builder->_hovered, builder->_holds(QApplication::focusWidget()));
    }
    return false;
}

bool HoverBuilder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _watched) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
                return _passToControl(static_cast<QMouseEvent*>(event));
            case QEvent::Enter:
                _set(true, _focused);
                break;
            case QEvent::Leave:
                _set(false, _focused);
                break;
            default:
                break;
        }
    }
    return false;
}

bool HoverBuilder::_passToControl(QMouseEvent* event) {
    QWidget* control = nullptr;
    if (event->type() == QEvent::MouseButtonPress) {
        if (event->button() != Qt::LeftButton) {
            return false;
        }
        // The press is over the area, whether or not its arrival was announced. Its controls
        // show now; the layouts that make room for them are settled before the press is placed.
        _set(true, _focused);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        control = _controlAt(event->globalPosition());
        _pressedControl = control;
    } else if (event->button() == Qt::LeftButton) {
        control = std::exchange(_pressedControl, nullptr);
    }
    if (control == nullptr) {
        return false;
    }
    const QPointF place = control->mapFromGlobal(event->globalPosition());
    QMouseEvent passed(event->type(), place, control->mapTo(control->window(), place),
                       event->globalPosition(), event->button(), event->buttons(),
                       event->modifiers(), event->pointingDevice());
    passed.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(control, &passed);
    return true;
}

QWidget* HoverBuilder::_controlAt(const QPointF& globalPlace) const {
    for (const QPointer<QWidget>& control : _shownWhileActive) {
        if (control != nullptr && control->isVisible() &&
            control->rect().contains(control->mapFromGlobal(globalPlace).toPoint())) {
            return control;
        }
    }
    return nullptr;
}

void HoverBuilder::_onFocusChanged(QWidget* now) {
    _set(_hovered, _holds(now));
}

void HoverBuilder::_set(bool hovered, bool focused) {
    const bool wasActive = active();
    _hovered = hovered;
    if (focused != _focused) {
        FocusWatch::instance().setFocused(this, focused);
    }
    _focused = focused;
    if (active() == wasActive) {
        return;
    }
    const bool isActive = active();
    for (const QPointer<QWidget>& control : std::as_const(_shownWhileActive)) {
        if (control != nullptr) {
            control->setVisible(isActive);
        }
    }
    if (_builder) {
        _builder(isActive);
    }
    Q_EMIT activeChanged(isActive);
}

bool HoverBuilder::_holds(const QWidget* widget) const {
    // isAncestorOf stops at window borders, so a dialog opened from the area is not inside it.
    return widget != nullptr && _watched != nullptr &&
           (widget == _watched || _watched->isAncestorOf(widget));
}
