// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/cells/figure_label.h"

#include "ui/common/cells/figure_accessible.h"
#include "ui/common/text/shown_text.h"

// The first label built registers the accessible factory for the type; setFigure() keeps the old
// text before replacing it, because the announcement needs both, and unchanged text announces
// nothing.
FigureLabel::FigureLabel(QWidget* parent) : QLabel(parent) {
    installFigureAccessible<FigureLabel>();
}

void setFigure(QLabel* label, const QString& text) {
    const QString before = label->text();
    if (before == text) {
        return;
    }
    label->setText(text);
    announceShownText(label, before, text);
}
