// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QRgb>
#include <QString>

// A small modal question with a "No" button and one confirming button in its own colour.
// It is opened window-modal without blocking; accepted() means the user confirmed.
class ConfirmDialog : public QDialog {
    Q_OBJECT

public:
    ConfirmDialog(const QString& title, const QString& content, const QString& confirmText,
                  QRgb confirmColour, QWidget* parent);

protected:
    // Adds a widget under the content, above the buttons.
    void addAboveButtons(QWidget* widget);
    void paintEvent(QPaintEvent* event) override;

private:
    class QVBoxLayout* _layout = nullptr;
};
