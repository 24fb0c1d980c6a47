// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// Makes a widget that is no control the resting place of its window's keyboard focus. A window
// that becomes active while no widget of it holds focus hands the focus to the first control of
// its Tab chain, which would light up that control's row as if the user were working there;
// with a home, the focus rests on the home instead, and the first Tab goes to the first control.
// Owned by the home.
class FocusHome : public QObject {
    Q_OBJECT

public:
    explicit FocusHome(QWidget* home);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _settleIfHomeless();

    QWidget* _home;
};
