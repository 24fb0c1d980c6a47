// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/change_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/common/buttons/remove_button.h"
#include "ui/common/focus/hover_builder.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"
#include "ui/window/alert_role.h"

using namespace Qt::StringLiterals;

ChangeBar::ChangeBar(QWidget* parent, std::chrono::milliseconds shownFor) : QFrame(parent) {
    giveAlertRole(this);
    setObjectName(u"changeBar"_s);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, 10, 6);
    layout->setSpacing(12);

    _text = makeLabel({}, theme::textPrimary, 10, this);
    _text->setObjectName(u"changeBarText"_s);
    layout->addWidget(_text, 1);

    _action = new QPushButton(u"Undo"_s, this);
    _action->setObjectName(u"changeBarUndo"_s);
    connect(_action, &QPushButton::clicked, this, [this] {
        hide();
        if (_run) {
            _run();
        }
    });
    layout->addWidget(_action);

    auto* close = new RemoveButton([this] { hide(); }, this);
    close->setObjectName(u"changeBarClose"_s);
    close->setAccessibleName(u"Close message"_s);
    layout->addWidget(close, 0, Qt::AlignVCenter);

    _hideTimer.setSingleShot(true);
    _hideTimer.setInterval(shownFor);
    connect(&_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    hide();
    _use = new HoverBuilder(this, [this](bool inUse) { _hideLater(inUse); });
}

void ChangeBar::placeOver(QWidget* content) {
    _content = content;
    content->installEventFilter(this);
    _place();
}

bool ChangeBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _content && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        _place();
    }
    return false;
}

void ChangeBar::_place() {
    if (_content == nullptr) {
        return;
    }
    setGeometry(
        QRect(_content->geometry().topLeft(), QSize(_content->width(), sizeHint().height())));
    raise();
}

void ChangeBar::_hideLater(bool inUse) {
    if (inUse) {
        _hideTimer.stop();
    } else if (isVisible()) {
        _hideTimer.start();
    }
}

void ChangeBar::showRemoval(const QString& text, std::function<void()> undo) {
    showOffer(text, u"Undo"_s, std::move(undo));
}

void ChangeBar::showOffer(const QString& text, const QString& button,
                          std::function<void()> action) {
    _run = std::move(action);
    _action->setText(button);
    _action->setAccessibleName(button + u": "_s + text);
    _action->show();
    _show(text);
}

void ChangeBar::showNote(const QString& text) {
    _run = nullptr;
    _action->hide();
    _show(text);
}

QString ChangeBar::text() const {
    return _text->text();
}

void ChangeBar::_show(const QString& text) {
    _text->setText(text);
    setAccessibleName(text);
    _place();
    show();
    _hideLater(_use->active());
    announceAlert(this);
    Q_EMIT shown(text);
}

void ChangeBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::withOpacity(theme::infoBlue, 0.2));
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(theme::infoBlue));
}
