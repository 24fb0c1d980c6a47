// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/undo_history.h"

#include <algorithm>
#include <utility>

#include "database/tables.h"
#include "ui/common/when_done.h"
#include "ui/window/change_name.h"

using namespace Qt::StringLiterals;

UndoHistory::UndoHistory(AppDatabase& db, HistoryScreen screen, QObject* parent)
    : QObject(parent), _db(db), _screen(std::move(screen)) {
    connect(&_db, &AppDatabase::changeRecorded, this, &UndoHistory::_record);
    connect(&_db, &AppDatabase::fileReopened, this, &UndoHistory::clear);
    connect(&_db, &AppDatabase::recordedJobsSettled, this, &UndoHistory::_serve);
}

bool UndoHistory::canUndo() const {
    return !_busy && _next > 0;
}

bool UndoHistory::canRedo() const {
    return !_busy && _next < _steps.size();
}

void UndoHistory::undo() {
    _requests.append({.undoing = true, .serial = std::nullopt});
    _serve();
}

void UndoHistory::redo() {
    _requests.append({.undoing = false, .serial = std::nullopt});
    _serve();
}

void UndoHistory::undoStep(quint64 serial) {
    _requests.append({.undoing = true, .serial = serial});
    _serve();
}

void UndoHistory::clear() {
    // An undo on its way finds its step gone and moves nothing.
    _steps.clear();
    _next = 0;
    _arrivedWhileBusy.clear();
    _requests.clear();
    Q_EMIT changed();
}

void UndoHistory::_record(const RecordedChange& change, quint64 generation) {
    if (generation != _db.fileGeneration()) {
        return;  // made in a file that is no longer the one open
    }
    if (_busy) {
        // Joins the history once the undo or redo on its way has moved it.
        _arrivedWhileBusy.append({change, generation});
        return;
    }
    ChangeName name;
    try {
        name = nameOfChange(change.rows(), _screen.nameOf);
    } catch (const std::exception&) {
        name.label = u"change"_s;
        name.subject = u"The change"_s;
    }
    // A new change ends what could be redone.
    _steps.remove(_next, _steps.size() - _next);
    const quint64 serial = ++_lastSerial;
    _steps.append({.serial = serial,
                   .change = change,
                   .label = name.label,
                   .subject = name.subject,
                   .shownMonth = _screen.shownMonth(),
                   .generation = generation});
    if (_steps.size() > depth) {
        _steps.removeFirst();
    }
    _next = _steps.size();
    Q_EMIT changed();
    if (name.isRemoval) {
        Q_EMIT removalRecorded(name.removalText, serial);
    }
}

// Takes the requests in turn, each once the writes before it have landed: the step it chooses
// is then the newest the user made.
void UndoHistory::_serve() {
    while (!_busy && !_requests.isEmpty() && !_db.recordedJobsInFlight()) {
        const Request request = _requests.takeFirst();
        if (request.undoing && _next > 0) {
            const Step& step = _steps[_next - 1];
            if (!request.serial || *request.serial == step.serial) {
                _apply(step, true);
            }
        } else if (!request.undoing && _next < _steps.size()) {
            _apply(_steps[_next], false);
        }
    }
    Q_EMIT changed();
}

void UndoHistory::_apply(const Step& step, bool undoing) {
    std::optional<RecordedChange> applied;
    try {
        applied = undoing ? step.change.inverse() : step.change;
    } catch (const std::exception& error) {
        Q_EMIT failed(QString::fromUtf8(error.what()));
        return;
    }
    _busy = true;
    Q_EMIT changed();
    const quint64 serial = step.serial;
    whenDone(
        _db.applyChange(*applied, step.generation), this,
        [this, serial, applied = *applied, undoing] {
            const qsizetype index = _indexOf(serial);
            if (index < 0) {
                _settle();  // the history was cleared meanwhile
                return;
            }
            const Step step = _steps[index];
            _next += undoing ? -1 : 1;
            _settle();
            _showResult(step, applied);
            if (undoing) {
                Q_EMIT undone(step.label);
            } else {
                Q_EMIT redone(step.label);
            }
        },
        [this, serial](const std::exception& error) {
            if (dynamic_cast<const ChangeConflictError*>(&error) != nullptr) {
                _drop(serial);
            }
            _settle();
        });
}

void UndoHistory::_settle() {
    _busy = false;
    Q_EMIT changed();
    for (const auto& [change, generation] : std::exchange(_arrivedWhileBusy, {})) {
        _record(change, generation);
    }
    _serve();
}

// A step the file no longer fits would be refused at every try, and would keep every step
// below it out of reach.
void UndoHistory::_drop(quint64 serial) {
    const qsizetype index = _indexOf(serial);
    if (index < 0) {
        return;
    }
    const Step step = _steps.takeAt(index);
    if (index < _next) {
        --_next;
    }
    Q_EMIT changed();
    Q_EMIT stepDropped(u"%1 was changed elsewhere; that step was dropped."_s.arg(step.subject));
}

qsizetype UndoHistory::_indexOf(quint64 serial) const {
    const auto found = std::find_if(_steps.cbegin(), _steps.cend(),
                                    [serial](const Step& step) { return step.serial == serial; });
    return found == _steps.cend() ? -1 : found - _steps.cbegin();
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
