#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "database/app_database.h"
#include "database/recorded_change.h"
#include "ui/window/history_screen.h"

// The window's one history of changes: every change the database announces, newest last, with
// its name and the month that was on screen when it was made. Undo applies the newest change's
// inverse, redo the change again, each as one write on the database's worker; the history moves
// only once that write has committed, so a failed undo (reported like any failed write) leaves
// it where it was. It follows the file, not the screen: switching months keeps it, and a file
// opened again clears it.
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
    // Whether an undo or redo is on its way to the file.
    bool isBusy() const { return _busy; }

    // Each does nothing while another is on its way or when there is nothing to take.
    void undo();
    void redo();
    void clear();

Q_SIGNALS:
    // A new change removed rows: "Removed pay period #2".
    void removalRecorded(const QString& text);
    void undone(const QString& label);
    void redone(const QString& label);
    // What can be undone or redone changed.
    void changed();
    // An undo or redo could not even be sent to the file. (One the file refuses is reported
    // like any failed write.)
    void failed(const QString& reason);

private:
    struct Step {
        RecordedChange change;
        QString label;
        std::optional<qint64> shownMonth;
    };

    void _record(const RecordedChange& change);
    void _apply(qsizetype index, bool undoing);
    void _showResult(const Step& step, const RecordedChange& applied);

    AppDatabase& _db;
    HistoryScreen _screen;
    QList<Step> _steps;
    qsizetype _next = 0;  // steps before this index are done, the rest undone
    bool _busy = false;
    QList<RecordedChange> _arrivedWhileBusy;
    quint64 _generation = 0;  // counts clears
};
