// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/top_bar/confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/text/labels.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace {

QPushButton* textButton(const QString& text, QRgb colour, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    setTextColour(button, colour);
    return button;
}

}  // namespace

// Lays out the title, the optional content and then the button row, which has to stay the last
// item because addAboveButtons() counts back from the end.
ConfirmDialog::ConfirmDialog(const QString& title, const QString& content,
                             const QString& confirmText, QRgb confirmColour, QWidget* parent)
    : QDialog(parent) {
    setObjectName(u"confirmDialog"_s);
    setWindowTitle(title);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    _layout = layout;
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(12);

    QLabel* titleLabel = makeLabel(title, theme::textPrimary, 13, this);
    titleLabel->setObjectName(u"confirmTitle"_s);
    layout->addWidget(titleLabel);

    // Without content no label is made, so no empty line or extra spacing appears between the
    // title and the buttons.
    if (!content.isEmpty()) {
        QLabel* contentLabel = makeLabel(content, theme::textLabel, 10, this);
        contentLabel->setObjectName(u"confirmContent"_s);
        layout->addWidget(contentLabel);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* no = textButton(u"No"_s, theme::textLabel, this);
    no->setObjectName(u"confirmNo"_s);
    QPushButton* yes = textButton(confirmText, confirmColour, this);
    yes->setObjectName(u"confirmYes"_s);
    buttons->addWidget(no);
    buttons->addWidget(yes);
    layout->addLayout(buttons);

    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    // Enter pressed outside the buttons answers "No", so confirming takes a deliberate choice.
    no->setDefault(true);
}

// The button row sits at index count - 1, and inserting there pushes it down by one. With a title
// and buttons the count is 2, so the first widget goes to index 1 and the next to index 2, which
// keeps the order of the calls.
void ConfirmDialog::addAboveButtons(QWidget* widget) {
    _layout->insertWidget(_layout->count() - 1, widget);
}

void ConfirmDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme::surfaceNavy));
}
