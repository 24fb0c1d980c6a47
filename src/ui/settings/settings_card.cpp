// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/settings_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/common/text/labels.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

SettingsCard::SettingsCard(const QString& title, const QString& subtitle, QWidget* parent)
    : CardFrame(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);

    _header = new QHBoxLayout;
    _header->setSpacing(8);
    auto* captions = new QVBoxLayout;
    captions->setSpacing(2);
    QLabel* titleLabel = makeLabel(title, theme::textDim, 9, this, QFont::DemiBold);
    titleLabel->setObjectName(u"cardTitle"_s);
    captions->addWidget(titleLabel);
    // Without a subtitle no label is made, so the title has no empty line under it.
    if (!subtitle.isEmpty()) {
        QLabel* subtitleLabel = makeLabel(subtitle, theme::textDim, 8.5, this);
        subtitleLabel->setObjectName(u"cardSubtitle"_s);
        captions->addWidget(subtitleLabel);
    }
    // The stretch of 1 gives the captions all the spare width, which pushes a trailing control to
    // the right end.
    _header->addLayout(captions, 1);
    layout->addLayout(_header);

    _body = new QVBoxLayout;
    // No spacing here: content that wants gaps brings its own.
    _body->setSpacing(0);
    layout->addLayout(_body);
}

// Each call appends to the caption line and replaces nothing, so a second control would stand
// beside the first.
void SettingsCard::setTrailing(QWidget* control) {
    _header->addWidget(control, 0, Qt::AlignRight | Qt::AlignTop);
}
