// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QRgb>

// A plain text label in a palette colour at the given point size.
QLabel* makeLabel(const QString& text, QRgb colour, double pointSize, QWidget* parent,
                  QFont::Weight weight = QFont::Normal);

// Gives a label of any kind the look makeLabel() gives; returns it.
QLabel* styleLabel(QLabel* label, QRgb colour, double pointSize,
                   QFont::Weight weight = QFont::Normal);

// A plain text label in a palette colour and the given font.
QLabel* makeLabel(const QString& text, QRgb colour, const QFont& font, QWidget* parent);

// An empty figure label (figure_label.h) for amounts, in the amount font.
QLabel* makeAmountLabel(QRgb colour, double pointSize, QWidget* parent,
                        QFont::Weight weight = QFont::Normal);

// Changes the text colour of a label or a button.
void setTextColour(QWidget* widget, QRgb colour);
