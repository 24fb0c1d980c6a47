#pragma once

#include <QHash>
#include <QList>
#include <QVBoxLayout>
#include <QWidget>

// Row widgets of one list, kept by row id across reloads: a row that still exists keeps its
// widget (and with it an edit in progress and the focus), a new id gets a new widget, a
// vanished id loses its widget, and the layout follows the order of the data.
template <typename Row>
class KeyedRows {
public:
    explicit KeyedRows(QVBoxLayout* layout) : _layout(layout) {}

    // `create(id)` makes the widget of a new row; `update(row, index)` fills every row.
    template <typename Create, typename Update>
    void reconcile(const QList<qint64>& ids, Create create, Update update) {
        QHash<qint64, Row*> kept;
        kept.reserve(ids.size());
        QList<Row*> order;
        order.reserve(ids.size());
        for (qsizetype i = 0; i < ids.size(); ++i) {
            Row* row = _rows.take(ids[i]);
            if (row == nullptr) {
                row = create(ids[i]);
            }
            kept.insert(ids[i], row);
            order.append(row);
            update(*row, i);
        }
        for (Row* gone : std::as_const(_rows)) {
            delete gone;
        }
        _rows = std::move(kept);
        if (order != _order) {
            for (Row* row : std::as_const(order)) {
                _layout->removeWidget(row);
            }
            for (Row* row : std::as_const(order)) {
                _layout->addWidget(row);
            }
            _order = std::move(order);
        }
    }

    Row* row(qint64 id) const { return _rows.value(id); }
    // In the order of the data.
    const QList<Row*>& rows() const { return _order; }

private:
    QVBoxLayout* _layout;
    QHash<qint64, Row*> _rows;
    QList<Row*> _order;
};
