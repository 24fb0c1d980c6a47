// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextEdit>

// Read-only, selectable plain text that wraps anywhere when a word (a long file path, say) is
// wider than the widget, and is always as tall as its text, so no line is ever cut off.
class WrappingText : public QTextEdit {
    Q_OBJECT

public:
    WrappingText(QRgb colour, double pointSize, QWidget* parent = nullptr);
};
