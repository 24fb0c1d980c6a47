// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/message_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/common/buttons/remove_button.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"
#include "ui/window/alert_role.h"

using namespace Qt::StringLiterals;

// Builds the strip hidden, with a label and a close button. Each call of showMessage() fills the
// label, shows the frame, raises the alert and emits shown(). Closing only hides the strip, so
// text() still returns the last message afterwards.
MessageBar::MessageBar(QWidget* parent) : QFrame(parent) {
    giveAlertRole(this);
    setObjectName(u"messageBar"_s);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 10, 9);
    layout->setSpacing(12);

    _text = makeLabel({}, theme::textPrimary, 10, this);
    _text->setObjectName(u"messageBarText"_s);
    _text->setWordWrap(true);
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(_text, 1);

    auto* close = new RemoveButton([this] { hide(); }, this);
    close->setObjectName(u"messageBarClose"_s);
    close->setAccessibleName(u"Close message"_s);
    layout->addWidget(close, 0, Qt::AlignTop);

    hide();
}

// The accessible name is set before the alert is raised, so that the alert already carries the new
// message. A message that arrives while the bar is visible is announced again.
void MessageBar::showMessage(const QString& text) {
    _text->setText(text);
    setAccessibleName(text);
    show();
    announceAlert(this);
    Q_EMIT shown(text);
}

QString MessageBar::text() const {
    return _text->text();
}

void MessageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::withOpacity(theme::alertRed, 0.2));
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(theme::alertRed));
}
