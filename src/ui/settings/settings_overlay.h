// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class SettingsDialog;

// The modal barrier over the screen that holds the dialog: dims what lies behind, keeps the
// pointer and Tab from reaching it, and closes on a click outside the dialog or on Escape. It
// covers only that screen, so the window's message bar above it stays readable. It sizes the
// dialog to 760 wide (less on a narrow window) with 60 to the sides and 40 to the top and
// bottom, and deletes itself once closed.
class SettingsOverlay : public QWidget {
    Q_OBJECT

public:
    SettingsOverlay(QWidget* screen, SettingsDialog* dialog);

    SettingsDialog* dialog() const { return _dialog; }
    // Closes without the refresh callback, as a click outside does.
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void _place();

    SettingsDialog* _dialog;
    QPointer<QWidget> _previousFocus;
    bool _closing = false;
};
