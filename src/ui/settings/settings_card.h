// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "ui/common/cards/card_frame.h"

class QHBoxLayout;
class QVBoxLayout;

// The frame of each section of the settings dialog: a navy card with a caption, an optional
// line under it and an optional control at the right end of the caption line, then the body.
class SettingsCard : public CardFrame {
    Q_OBJECT

public:
    SettingsCard(const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr);

    // Puts a control at the right end of the caption line.
    void setTrailing(QWidget* control);

    // Where the section puts its content, under the caption.
    QVBoxLayout* body() const { return _body; }

private:
    QHBoxLayout* _header = nullptr;
    QVBoxLayout* _body = nullptr;
};
