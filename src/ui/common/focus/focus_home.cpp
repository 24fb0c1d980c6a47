// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/focus/focus_home.h"

#include <QEvent>
#include <QWidget>

FocusHome::FocusHome(QWidget* home) : QObject(home), _home(home) {
    setObjectName(QStringLiteral("focusHome"));
    home->installEventFilter(this);
}

bool FocusHome::eventFilter(QObject* watched, QEvent* event) {
    // The window tells its widgets it is active before it looks for a focus widget.
    if (watched == _home &&
        (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)) {
        _settleIfHomeless();
    }
    return false;
}

void FocusHome::_settleIfHomeless() {
    if (_home->isVisible() && _home->window()->focusWidget() == nullptr) {
        _home->setFocus(Qt::ActiveWindowFocusReason);
    }
}
