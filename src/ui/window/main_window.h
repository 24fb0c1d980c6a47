// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QSettings>

#include "ui/window/window_geometry.h"

class AppDatabase;
class RecordedChange;
class ChangeBar;
class MessageBar;
class UndoHistory;

// The application window: applies the start-up options and writes its position and size to the
// preference store after every move and resize. Above its home screen it keeps the message bar
// that reports writes the database could not make.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(QSettings& prefs, QWidget* home, QWidget* parent = nullptr);

    // Fits the stored options to the screens, sizes, centres or moves the window as they say,
    // then shows and focuses it. Corrected options are written back at once.
    void showWith(const WindowOptions& stored);

    // The window's title names the month shown: "tally-nest — December 2026".
    void showMonthName(const QString& month);

    // Restores the window from the task bar and puts it in front with the keyboard focus.
    void bringToFront();

    // Every failed write of `db` is shown in the message bar from now on, until a later write
    // succeeds.
    // A change that went to a file replaced at the path is told in the change bar, with an offer
    // to make it again in the file open now.
    void reportWriteFailures(AppDatabase& db);

    // Undo and Redo (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y) go to `history` wherever the focus is,
    // except in an open cell editor, which keeps them for its text. The change bar says what a
    // removal, an undo or a redo did, and offers to undo a removal.
    void keepHistory(UndoHistory& history);

    // After a backup is restored into `db`, the change bar offers "Undo" (restore), which puts
    // the copy kept of the file as it was back in its place.
    void offerUndoOfRestores(AppDatabase& db);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _saveWindowGeometry();
    void _offerToMakeAgain(AppDatabase& db, const RecordedChange& change);
    // "visible, not minimized, active" and the like, for the window log.
    QString _stateText() const;

    QSettings& _prefs;
    MessageBar* _messageBar = nullptr;
    ChangeBar* _changeBar = nullptr;
    bool _shown = false;
    QString _title;
    QString _monthName;
};
