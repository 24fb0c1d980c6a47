// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBoxLayout>
#include <QHash>
#include <QList>
#include <QWidget>

#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/focus/keyboard_place.h"

// The rows of a list part, kept by row id. A row widget lives as long as its row exists, so an
// edit in progress and keyboard focus survive every reload; only the rows of vanished ids go.
template <typename Row>
class KeyedRows {
public:
    // The rows are placed in `layout`, which holds nothing else.
    explicit KeyedRows(QBoxLayout* layout) : _layout(layout) {}

    // Brings the rows in line with `ids`: existing rows stay, a new id gets the row that `make`
    // creates, and the layout order follows `ids`. Then `update(row, index)` gives each row its
    // data, with the position of its id, and rows of ids no longer listed are deleted. A row's
    // update can start a reload that comes back here at once (an editor hidden while open saves,
    // and a finished write calls back without waiting); this call then stops updating, since the
    // newer one has brought every row up to date.
    template <typename Make, typename Update>
    void reconcile(const QList<qint64>& ids, Make make, Update update) {
        const quint64 generation = ++_generation;
        QHash<qint64, Row*> kept;
        QList<Row*> ordered;
        for (const qint64 id : ids) {
            if (kept.contains(id)) {
                continue;
            }
            Row* row = _rows.take(id);
            if (row == nullptr) {
                row = make(id);
            }
            kept.insert(id, row);
            ordered.append(row);
        }
        const QList<Row*> vanished = _rows.values();
        const QList<Row*> before = _ordered;
        _rows = kept;
        if (ordered != _ordered) {
            for (Row* row : std::as_const(ordered)) {
                _layout->removeWidget(row);
            }
            for (qsizetype i = 0; i < ordered.size(); ++i) {
                _layout->insertWidget(static_cast<int>(i), ordered[i]);
                ordered[i]->show();
            }
        }
        _ordered = ordered;

        for (qsizetype i = 0; i < ids.size() && generation == _generation; ++i) {
            update(*kept.value(ids[i]), i);
        }
        for (Row* row : vanished) {
            if (holdsFocus(*row)) {
                keepKeyboardPlace(*row, rowTakingPlace(before, row, [&](Row* other) {
                    return ordered.contains(other);
                }));
            }
            // Text being typed into the row is saved first (its row was bound into the save):
            // a row that goes because the screen moved on to another month loses no edit.
            for (InlineEditCell* cell : row->template findChildren<InlineEditCell*>()) {
                cell->finishEditing();
            }
            // Deleted, not hidden first: hiding would hand the focus on to the next control. A
            // row deleted with the focus just takes it along, quietly. Later, because the row
            // may be the one whose control asked for its removal.
            _layout->removeWidget(row);
            row->deleteLater();
        }
    }

    Row* row(qint64 id) const { return _rows.value(id); }
    const QList<Row*>& rows() const { return _ordered; }

private:
    QBoxLayout* _layout;
    QHash<qint64, Row*> _rows;
    QList<Row*> _ordered;
    quint64 _generation = 0;
};
