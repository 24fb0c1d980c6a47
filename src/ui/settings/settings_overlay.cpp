// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/settings_overlay.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/common/focus/focus_ring.h"
#include "ui/common/focus/tab_order.h"
#include "ui/settings/settings_dialog.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int dialogWidth = 760;
constexpr int overlaySideMargin = 60;
constexpr int overlayTopMargin = 40;

// The overlay is what holds the focus while the settings are open: screen readers must hear it
// as a dialog, so that they announce the settings as one when they open.
QAccessibleInterface* overlayAccessibleFactory(const QString&, QObject* object) {
    if (auto* overlay = qobject_cast<SettingsOverlay*>(object)) {
        return new QAccessibleWidget(overlay, QAccessible::Dialog);
    }
    return nullptr;
}

}  // namespace

SettingsOverlay::SettingsOverlay(QWidget* screen, SettingsDialog* dialog)
    : QWidget(screen), _dialog(dialog), _previousFocus(QApplication::focusWidget()) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&overlayAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(u"settingsOverlay"_s);
    setAccessibleName(u"Settings"_s);
    setFocusPolicy(Qt::StrongFocus);
    _dialog->setParent(this);
    screen->installEventFilter(this);
    connect(_dialog, &SettingsDialog::closeRequested, this, [this] { dismiss(); });
    connect(_dialog, &SettingsDialog::rebuilt, this, [this] { _place(); });
    setGeometry(screen->rect());
    _place();
}

void SettingsOverlay::dismiss() {
    if (_closing) {
        return;
    }
    _closing = true;
    parentWidget()->removeEventFilter(this);
    // Before hiding: hiding a focused widget would hand the focus to the next control.
    handFocusBack(*this, _previousFocus);
    hide();
    Q_EMIT closed();
    deleteLater();
}

void SettingsOverlay::_place() {
    const QRect area =
        rect().adjusted(overlaySideMargin, overlayTopMargin, -overlaySideMargin, -overlayTopMargin);
    const int width = std::min(dialogWidth, area.width());
    const int height = std::min(_dialog->naturalHeight(), area.height());
    _dialog->setGeometry(area.left() + (area.width() - width) / 2,
                         area.top() + (area.height() - height) / 2, width, height);
}

void SettingsOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void SettingsOverlay::mousePressEvent(QMouseEvent* event) {
    if (!_dialog->geometry().contains(event->position().toPoint())) {
        dismiss();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SettingsOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SettingsOverlay::eventFilter(QObject* watched, QEvent* event) {
    // Keeps covering the screen when it is resized.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        _place();
    }
    return QWidget::eventFilter(watched, event);
}

bool SettingsOverlay::focusNextPrevChild(bool next) {
    // Tab goes round the dialog's controls in reading order and never reaches the screen behind
    // the barrier.
    return focusNextInReadingOrder(_dialog, next);
}
