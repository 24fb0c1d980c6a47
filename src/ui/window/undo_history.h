// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "database/app_database.h"
#include "database/recorded_change.h"
#include "ui/window/history_screen.h"

// The window's one history of changes: every change the database announces, newest last, with
// its name, the month that was on screen when it was made and the file it was made in. Undo
// applies the newest change's inverse, redo the change again, each as one write on the
// database's worker, on the file the change was made in only; the history moves only once that
// write has committed, so a failed undo (reported like any failed write) leaves it where it was.
// A step the file refuses because its rows were changed since (by another program) is dropped
// with a word, so that the steps below stay within reach.
//
// An undo or redo asked for while a recorded write is on its way waits for it to land: Ctrl+Z
// right after a change that a lock holds takes back that change, not the one before. It follows
// the file, not the screen: switching months keeps it, and a file opened again clears it.
class UndoHistory : public QObject {
    Q_OBJECT

public:
    // The oldest changes beyond this many are forgotten.
    static constexpr qsizetype depth = 500;

    UndoHistory(AppDatabase& db, HistoryScreen screen, QObject* parent = nullptr);

    bool canUndo() const;
    bool canRedo() const;
    // The changes that can be undone, and those that can be redone.
    qsizetype undoCount() const { return _next; }
    qsizetype redoCount() const { return _steps.size() - _next; }
    // Whether an undo or redo is on its way to the file or waits to be sent.
    bool isBusy() const { return _busy || !_requests.isEmpty(); }

    // Each is served in turn once the writes on their way have landed, and does nothing when
    // there is nothing to take by then.
    void undo();
    void redo();
    // Undoes the step with this serial number (from removalRecorded) only while it is the
    // newest one done.
    void undoStep(quint64 serial);
    void clear();

Q_SIGNALS:
    // A new change removed rows: "Removed pay period #2"; `serial` names its step.
    void removalRecorded(const QString& text, quint64 serial);
    void undone(const QString& label);
    void redone(const QString& label);
    // What can be undone or redone changed.
    void changed();
    // An undo or redo could not even be sent to the file. (One the file refuses for another
    // cause is reported like any failed write.)
    void failed(const QString& reason);
    // The file no longer holds the rows of a step as it left them: the step is gone from the
    // history. "Books was changed elsewhere; that step was dropped."
    void stepDropped(const QString& text);

private:
    struct Step {
        quint64 serial = 0;
        RecordedChange change;
        QString label;
        QString subject;
        std::optional<qint64> shownMonth;
        quint64 generation = 0;
    };
    struct Request {
        bool undoing = true;
        // Only this step, when given.
        std::optional<quint64> serial;
    };

    void _record(const RecordedChange& change, quint64 generation);
    void _serve();
    void _apply(const Step& step, bool undoing);
    void _settle();
    void _drop(quint64 serial);
    qsizetype _indexOf(quint64 serial) const;
    void _showResult(const Step& step, const RecordedChange& applied);

    AppDatabase& _db;
    HistoryScreen _screen;
    QList<Step> _steps;
    qsizetype _next = 0;  // steps before this index are done, the rest undone
    quint64 _lastSerial = 0;
    bool _busy = false;
    QList<Request> _requests;
    QList<std::pair<RecordedChange, quint64>> _arrivedWhileBusy;
};
