#pragma once

#include <QApplication>
#include <QBoxLayout>
#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>

// The rows of a list part, kept by row id. A row widget lives as long as its row exists, so an
// edit in progress and keyboard focus survive every reload; only the rows of vanished ids go.
template <typename Row>
class KeyedRows {
public:
    // The rows are placed in `layout`, which holds nothing else.
    explicit KeyedRows(QBoxLayout* layout) : _layout(layout) {}

    // Brings the rows in line with `ids`: existing rows stay, a new id gets the row that `make`
    // creates, rows of ids no longer listed are deleted, and the layout order follows `ids`.
    void reconcile(const QList<qint64>& ids, const std::function<Row*(qint64)>& make) {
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
        for (Row* vanished : std::as_const(_rows)) {
            // Focus inside a vanished row goes nowhere, not on to whatever follows it.
            QWidget* focus = QApplication::focusWidget();
            if (focus != nullptr && vanished->isAncestorOf(focus)) {
                focus->clearFocus();
            }
            _layout->removeWidget(vanished);
            vanished->hide();
            // Later: the row may be the one whose control asked for its removal.
            vanished->deleteLater();
        }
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
    }

    Row* row(qint64 id) const { return _rows.value(id); }
    const QList<Row*>& rows() const { return _ordered; }

private:
    QBoxLayout* _layout;
    QHash<qint64, Row*> _rows;
    QList<Row*> _ordered;
};
