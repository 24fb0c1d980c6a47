// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/text/labels.h"

#include "ui/common/cells/figure_label.h"
#include "ui/common/theme.h"

// Builds text labels and recolours widgets through their palettes. The makeLabel() overloads and
// makeAmountLabel() create a label, set its font and leave the colour to setTextColour();
// styleLabel() does the same to a label that already exists and returns it, so calls can be
// nested.
QLabel* makeLabel(const QString& text, QRgb colour, double pointSize, QWidget* parent,
                  QFont::Weight weight) {
    return styleLabel(new QLabel(text, parent), colour, pointSize, weight);
}

QLabel* styleLabel(QLabel* label, QRgb colour, double pointSize, QFont::Weight weight) {
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    label->setFont(font);
    setTextColour(label, colour);
    return label;
}

QLabel* makeLabel(const QString& text, QRgb colour, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    setTextColour(label, colour);
    return label;
}

QLabel* makeAmountLabel(QRgb colour, double pointSize, QWidget* parent, QFont::Weight weight) {
    auto* label = new FigureLabel(parent);
    label->setFont(theme::amountFont(pointSize, weight));
    setTextColour(label, colour);
    return label;
}

void setTextColour(QWidget* widget, QRgb colour) {
    QPalette palette = widget->palette();
    // Without a colour group, setColor() sets active, inactive and disabled alike, so a disabled
    // widget keeps this colour too.
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    palette.setColor(QPalette::Text, QColor::fromRgba(colour));
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(colour));
    widget->setPalette(palette);
}
