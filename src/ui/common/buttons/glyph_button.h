// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/buttons/tap_button.h"

// A button drawn as one glyph, such as the settings gear or the cross that closes a dialog:
// textLabel at rest, textPrimary under the pointer.
class GlyphButton : public TapButton {
    Q_OBJECT

public:
    GlyphButton(const QString& glyph, double pointSize, std::function<void()> onTap,
                QWidget* parent = nullptr);

    void setGlyph(const QString& glyph);
    QColor currentColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _glyph;
};
