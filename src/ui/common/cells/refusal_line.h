// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPointer>

// One short line under a refused cell that says why ("Type an amount such as 1,250.00"). It lies
// over the window's content rather than in a layout, so no row moves when it comes or goes.
class RefusalLine : public QLabel {
    Q_OBJECT

public:
    // Shown under `anchor`, on `anchor`'s window; owned by that window.
    explicit RefusalLine(QWidget* anchor);

    // Shows the reason under the anchor (over it where the window has no room below).
    void showReason(const QString& why);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _place();

    QPointer<QWidget> _anchor;
};
