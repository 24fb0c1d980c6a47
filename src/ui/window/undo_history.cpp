#include "ui/window/undo_history.h"

#include <utility>

#include "database/tables.h"
#include "ui/common/when_done.h"
#include "ui/window/change_name.h"

using namespace Qt::StringLiterals;

UndoHistory::UndoHistory(AppDatabase& db, HistoryScreen screen, QObject* parent)
    : QObject(parent), _db(db), _screen(std::move(screen)) {
    connect(&_db, &AppDatabase::changeRecorded, this, &UndoHistory::_record);
    connect(&_db, &AppDatabase::fileReopened, this, &UndoHistory::clear);
}

bool UndoHistory::canUndo() const {
    return !_busy && _next > 0;
}

bool UndoHistory::canRedo() const {
    return !_busy && _next < _steps.size();
}

void UndoHistory::undo() {
    if (canUndo()) {
        _apply(_next - 1, true);
    }
}

void UndoHistory::redo() {
    if (canRedo()) {
        _apply(_next, false);
    }
}

void UndoHistory::clear() {
    _steps.clear();
    _next = 0;
    _arrivedWhileBusy.clear();
    // An undo on its way no longer moves anything.
    ++_generation;
    Q_EMIT changed();
}

void UndoHistory::_record(const RecordedChange& change) {
    if (_busy) {
        // Joins the history once the undo or redo on its way has moved it.
        _arrivedWhileBusy.append(change);
        return;
    }
    ChangeName name;
    try {
        name = nameOfChange(change.rows());
    } catch (const std::exception&) {
        name.label = u"change"_s;
    }
    // A new change ends what could be redone.
    _steps.remove(_next, _steps.size() - _next);
    _steps.append({change, name.label, _screen.shownMonth()});
    if (_steps.size() > depth) {
        _steps.removeFirst();
    }
    _next = _steps.size();
    Q_EMIT changed();
    if (name.isRemoval) {
        Q_EMIT removalRecorded(name.removalText);
    }
}

void UndoHistory::_apply(qsizetype index, bool undoing) {
    const Step step = _steps[index];
    std::optional<RecordedChange> applied;
    try {
        applied = undoing ? step.change.inverse() : step.change;
    } catch (const std::exception& error) {
        Q_EMIT failed(QString::fromUtf8(error.what()));
        return;
    }
    _busy = true;
    Q_EMIT changed();
    const quint64 generation = _generation;
    const auto settle = [this] {
        _busy = false;
        Q_EMIT changed();
        for (const RecordedChange& change : std::exchange(_arrivedWhileBusy, {})) {
            _record(change);
        }
    };
    whenDone(
        _db.applyChange(*applied), this,
        [this, step, applied = *applied, undoing, settle, generation] {
            if (generation != _generation) {
                settle();
                return;
            }
            _next += undoing ? -1 : 1;
            settle();
            _showResult(step, applied);
            if (undoing) {
                Q_EMIT undone(step.label);
            } else {
                Q_EMIT redone(step.label);
            }
        },
        settle);
}

// The screen shows what came back: a month brought back, else the month the change was made on;
// when the month on screen goes away, the one shown before the change, or a neighbour.
void UndoHistory::_showResult(const Step& step, const RecordedChange& applied) {
    std::optional<qint64> insertedMonth;
    QList<qint64> deletedMonths;
    for (const RowChange& row : applied.rows()) {
        if (row.table != tables::monthPlans) {
            continue;
        }
        if (row.kind == RowChange::Kind::inserted) {
            insertedMonth = row.id;
        } else if (row.kind == RowChange::Kind::deleted) {
            deletedMonths.append(row.id);
        }
    }
    if (insertedMonth) {
        _screen.show(*insertedMonth);
        return;
    }
    const std::optional<qint64> shown = _screen.shownMonth();
    const std::optional<qint64> madeOn =
        step.shownMonth && !deletedMonths.contains(*step.shownMonth) ? step.shownMonth
                                                                     : std::nullopt;
    if (shown && deletedMonths.contains(*shown)) {
        if (madeOn) {
            _screen.show(*madeOn);
        } else {
            _screen.leave(*shown);
        }
    } else if (madeOn && madeOn != shown) {
        _screen.show(*madeOn);
    } else {
        _screen.refresh();
    }
}
