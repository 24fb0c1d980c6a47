// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/text/spoken_notice.h"

#include <QAccessibleWidget>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* noticeProperty = "tallyNestNotice";

// Returning null leaves the object to Qt's other factories, so only widgets marked by
// giveNoticeRole() get the notification role.
QAccessibleInterface* noticeFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->property(noticeProperty).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    return nullptr;
}

}  // namespace

void giveNoticeRole(QWidget* widget) {
    // A static local is initialised once, so the factory is installed once however many widgets
    // are marked.
    static const bool installed = [] {
        QAccessible::installFactory(&noticeFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(noticeProperty, true);
}

void showNotice(QWidget* widget) {
    if (!widget->isVisible()) {
        widget->show();  // readers hear it as it shows
        return;
    }
    if (!QAccessible::isActive()) {
        return;
    }
    // Shown anew: readers speak a notification as it becomes showing.
    QAccessibleEvent hidden(widget, QAccessible::ObjectHide);
    // Only the events are sent, hide before show; the widget itself stays visible throughout.
    QAccessible::updateAccessibility(&hidden);
    QAccessibleEvent shown(widget, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void sayInWindow(QWidget* from, const QString& words) {
    QWidget* window = from->window();
    // Looks among direct children only, so the notice of a dialog nested in this window is not
    // taken for the window's own.
    auto* notice = window->findChild<SpokenNotice*>(QString(), Qt::FindDirectChildrenOnly);
    if (notice == nullptr) {
        notice = new SpokenNotice(window);
    }
    notice->say(words);
}

void sayNewWordOfFocused(QWidget* control, const QString& before, const QString& after) {
    if (before != after && control->hasFocus()) {
        sayInWindow(control, control->accessibleName() + u": "_s + after);
    }
}

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent) {
    giveNoticeRole(this);
    setObjectName(u"spokenNotice"_s);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // One pixel in the corner: shown, so that readers speak it, and nothing to see.
    setGeometry(0, 0, 1, 1);
    // Hidden explicitly, so that showing the parent does not show it too; the first showNotice()
    // does.
    hide();
    _timer.setSingleShot(true);
    _timer.setInterval(delay);
    connect(&_timer, &QTimer::timeout, this, &SpokenNotice::_speak);
}

void SpokenNotice::say(const QString& words) {
    // Words already waiting are not queued twice. Each new entry restarts the timer, so speech
    // comes 500 ms after the last addition, not the first.
    if (!words.isEmpty() && !_waiting.contains(words)) {
        _waiting.append(words);
        _timer.start();
    }
}

void SpokenNotice::_speak() {
    QString sentences;
    // The exchange empties the queue before anything is spoken, so words said by a slot of
    // spoken() start a new batch.
    for (const QString& words : std::exchange(_waiting, {})) {
        if (!sentences.isEmpty()) {
            // Words ending in a full stop get just a space, others a stop and a space: "Saved" and
            // "Net balance" become "Saved. Net balance".
            sentences += sentences.endsWith(u'.') ? u" "_s : u". "_s;
        }
        sentences += words;
    }
    // The name must be in place before showNotice(), since readers take it as the notice shows.
    setAccessibleName(sentences);
    raise();
    showNotice(this);
    Q_EMIT spoken(sentences);
}
