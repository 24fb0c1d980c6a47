// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;

// A strip across the top of the window that tells the user something went wrong, with a close
// button. Hidden until there is something to say; a new message replaces the one shown. Screen
// readers see an alert named by the message, and the window speaks it as it shows, without moving
// the focus.
class MessageBar : public QFrame {
    Q_OBJECT

public:
    explicit MessageBar(QWidget* parent = nullptr);

    void showMessage(const QString& text);
    QString text() const;

Q_SIGNALS:
    // A message showed: the window has it spoken (sayInWindow()).
    void shown(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _text = nullptr;
};
