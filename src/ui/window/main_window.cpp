// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/main_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "database/app_database.h"
#include "ui/common/text/spoken_notice.h"
#include "ui/common/when_done.h"
#include "ui/window/change_bar.h"
#include "ui/window/change_name.h"
#include "ui/window/failure_text.h"
#include "ui/window/message_bar.h"
#include "ui/window/undo_history.h"

using namespace Qt::StringLiterals;

namespace {

// Off unless asked for (QT_LOGGING_RULES="tallynest.window.info=true"): says when another start
// brought this window to the front, and how the window stood before and after.
Q_LOGGING_CATEGORY(windowLog, "tallynest.window", QtWarningMsg)

// The available area of every screen, the primary one first.
QList<QRect> availableScreenAreas() {
    QList<QRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) {
        areas.append(primary->availableGeometry());
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            areas.append(screen->availableGeometry());
        }
    }
    return areas;
}

}  // namespace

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
    _changeBar = new ChangeBar(frame);
    _changeBar->placeOver(home);
    const auto say = [this](const QString& text) { sayInWindow(this, text); };
    connect(_messageBar, &MessageBar::shown, this, say);
    connect(_changeBar, &ChangeBar::shown, this, say);
    setCentralWidget(frame);
}

void MainWindow::reportWriteFailures(AppDatabase& db) {
    connect(&db, &AppDatabase::writeFailed, this,
            [this](FailureCause cause, const QString& reason) {
                _messageBar->showMessage(saveFailureText(cause, reason));
            });
    // A write that goes through shows that what stopped the failed one has passed.
    connect(&db, &AppDatabase::writeSucceeded, _messageBar, &MessageBar::hide);
    connect(&db, &AppDatabase::backupFailed, this,
            [this](const QString& reason) { _messageBar->showMessage(backupFailureText(reason)); });
    connect(&db, &AppDatabase::changeMissedFile, this,
            [this, &db](const RecordedChange& change) { _offerToMakeAgain(db, change); });
}

void MainWindow::keepHistory(UndoHistory& history) {
    auto* undo = new QAction(u"Undo"_s, this);
    undo->setObjectName(u"undoAction"_s);
    undo->setShortcuts(QKeySequence::Undo);
    connect(undo, &QAction::triggered, &history, &UndoHistory::undo);
    addAction(undo);

    auto* redo = new QAction(u"Redo"_s, this);
    redo->setObjectName(u"redoAction"_s);
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // Both of the usual redo keys, whichever one the platform names.
    for (const QKeySequence& key : {QKeySequence(u"Ctrl+Shift+Z"_s), QKeySequence(u"Ctrl+Y"_s)}) {
        if (!redoKeys.contains(key)) {
            redoKeys.append(key);
        }
    }
    redo->setShortcuts(redoKeys);
    connect(redo, &QAction::triggered, &history, &UndoHistory::redo);
    addAction(redo);

    connect(&history, &UndoHistory::removalRecorded, this,
            [this, &history](const QString& text, quint64 serial) {
                // The button takes back this removal only, while nothing newer came after it.
                _changeBar->showRemoval(text, [&history, serial] { history.undoStep(serial); });
            });
    connect(&history, &UndoHistory::failed, this, [this](const QString& reason) {
        _messageBar->showMessage(u"Could not undo or redo: %1."_s.arg(reason));
    });
    connect(&history, &UndoHistory::stepDropped, _messageBar, &MessageBar::showMessage);
    connect(&history, &UndoHistory::undone, this,
            [this](const QString& label) { _changeBar->showNote(u"Undid: "_s + label); });
    connect(&history, &UndoHistory::redone, this,
            [this](const QString& label) { _changeBar->showNote(u"Redid: "_s + label); });
}

void MainWindow::_offerToMakeAgain(AppDatabase& db, const RecordedChange& change) {
    QString what;
    try {
        what = nameOfChange(change.rows()).label;
    } catch (const std::exception&) {
        what = u"change"_s;
    }
    _changeBar->showOffer(
        u"Your last change went to the file that was replaced: %1."_s.arg(what), u"Make it again"_s,
        [this, &db, change] {
            whenDone(
                db.makeAgain(change), this, [] {},
                [this](const std::exception& error) {
                    // Other failures are told as any failed write is.
                    if (dynamic_cast<const ChangeConflictError*>(&error) != nullptr) {
                        _messageBar->showMessage(
                            u"Could not make the change again: "_s
                            u"those rows differ in the budget file now."_s);
                    }
                });
        });
}

void MainWindow::offerUndoOfRestores(AppDatabase& db) {
    connect(&db, &AppDatabase::restored, this, [this, &db](const backups::BackupInfo& kept) {
        // A damaged file kept as it was is no budget to go back to.
        if (kept.damaged || kept.path.isEmpty()) {
            _changeBar->showNote(u"Restored the backup."_s);
            return;
        }
        _changeBar->showRemoval(
            u"Restored the backup; the budget as it was is kept"_s, [this, &db, path = kept.path] {
                whenDone(
                    db.restore(path), this, [](const backups::BackupInfo&) {},
                    [this](const std::exception& error) {
                        _messageBar->showMessage(u"Could not undo the restore: %1"_s.arg(
                            QString::fromUtf8(error.what())));
                    });
            });
    });
}

void MainWindow::showMonthName(const QString& month) {
    _monthName = month;
    setWindowTitle(_monthName.isEmpty() ? _title : _title + u" \u2014 "_s + _monthName);
}

void MainWindow::showWith(const WindowOptions& stored) {
    _title = stored.title;
    showMonthName(_monthName);
    setMinimumSize(stored.minimumSize);
    // With the platform window created, the frame it adds around the content is known on the
    // platforms that tell it before the window is mapped.
    winId();
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const WindowOptions options = fitToScreens(stored, availableScreenAreas(), frame);

    resize(options.size);
    if (options.center) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frameRect(QPoint(0, 0), options.size.grownBy(frame));
            frameRect.moveCenter(screen->availableGeometry().center());
            move(frameRect.topLeft());
        }
    } else if (options.position) {
        move(*options.position);
    }
    show();
    activateWindow();
    raise();
    _shown = true;
    if (options.corrected) {
        // The values that failed are not read again at the next start.
        _saveWindowGeometry();
    }
}

void MainWindow::bringToFront() {
    const QString before = _stateText();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    const auto report = [this, before] {
        qCInfo(windowLog).noquote()
            << u"Brought to the front (before: %1; after: %2)"_s.arg(before, _stateText());
    };
    // The platform grants activation later, if at all: the log waits for its answer.
    QWindow* window = windowHandle();
    if (window == nullptr || window->isActive()) {
        report();
        return;
    }
    connect(window, &QWindow::activeChanged, this, report, Qt::SingleShotConnection);
}

QString MainWindow::_stateText() const {
    const QWindow* window = windowHandle();
    const bool active = window != nullptr && window->isActive();
    return QStringList{isVisible() ? u"visible"_s : u"hidden"_s,
                       isMinimized() ? u"minimized"_s : u"not minimized"_s,
                       active ? u"active"_s : u"inactive"_s}
        .join(u", "_s);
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
