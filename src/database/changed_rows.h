// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace database_detail {

// The rows one connection changed, by table: the rowids its writes inserted, updated or deleted.
struct ChangedRows {
    // add() creates a table's entry together with its first rowid, which is why isEmpty() can look
    // at the tables alone.
    QHash<QString, QSet<qint64>> byTable;

    bool isEmpty() const { return byTable.isEmpty(); }
    // A rowid changed several times is held once.
    void add(const QString& table, qint64 rowid) { byTable[table].insert(rowid); }
    void unite(const ChangedRows& other) {
        for (auto it = other.byTable.cbegin(); it != other.byTable.cend(); ++it) {
            // Rowids {1, 2} united with {2, 3} give three rows; `other` stays as it was.
            byTable[it.key()].unite(it.value());
        }
    }
    QSet<QString> tables() const {
        QSet<QString> names;
        names.reserve(byTable.size());
        for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
            names.insert(it.key());
        }
        return names;
    }
    qsizetype rowCount() const {
        qsizetype count = 0;
        // Counted per table: rowid 5 in two tables makes two rows.
        for (const QSet<qint64>& rows : byTable) {
            count += rows.size();
        }
        return count;
    }
};

}  // namespace database_detail
