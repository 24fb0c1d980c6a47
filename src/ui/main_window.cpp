/*
 * Stacks a message bar above the home widget, reports failed database writes in that bar and keeps
 * the window's position and size in the preferences. Failures reach the bar only once
 * reportWriteFailures has connected the database. showWith applies the starting geometry and then
 * sets _shown; from there on, each move or resize event saves both values. The preferences are
 * held by reference and must outlive the window.
 */
#include "ui/main_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "database/app_database.h"
#include "ui/failure_text.h"
#include "ui/message_bar.h"

MainWindow::MainWindow(QSettings& prefs, QWidget* home, QWidget* parent)
    : QMainWindow(parent), _prefs(prefs) {
    setObjectName(QStringLiteral("mainWindow"));
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _messageBar = new MessageBar(frame);
    layout->addWidget(_messageBar);
    layout->addWidget(home, 1);
    setCentralWidget(frame);
}

void MainWindow::reportWriteFailures(const AppDatabase& db) {
    connect(&db, &AppDatabase::writeFailed, this,
            [this](FailureCause cause, const QString& reason) {
                _messageBar->showMessage(saveFailureText(cause, reason));
            });
}

void MainWindow::showWith(const WindowOptions& options) {
    setWindowTitle(options.title);
    setMinimumSize(options.minimumSize);
    resize(options.size);
    if (options.center) {
        // Centring uses the area free of task bars and docks: a width of 800 in 1920 starts at
        // 560. Without a screen the window is not moved.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(0, 0), options.size);
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    } else if (options.position) {
        move(*options.position);
    }
    show();
    activateWindow();
    raise();
    _shown = true;
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    _saveWindowGeometry();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    _saveWindowGeometry();
}

void MainWindow::_saveWindowGeometry() {
    // Geometry set up before the window is shown is the restored one, not a user's move.
    if (_shown) {
        saveWindowGeometry(_prefs, pos(), size());
    }
}
