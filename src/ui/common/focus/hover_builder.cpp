// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/focus/hover_builder.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <utility>

HoverBuilder::HoverBuilder(QWidget* watched, std::function<void(bool active)> builder)
    : QObject(watched), _watched(watched) {
    setObjectName(QStringLiteral("hoverBuilder"));
    watched->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { _onFocusChanged(now); });
    _hovered = watched->underMouse();
    _focused = _holds(QApplication::focusWidget());
    setBuilder(std::move(builder));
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
