// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/ledger_context.h"

// The index holds positions in the caller's list, which is referenced and not copied: the list
// must outlive the lookup and keep its order. If a key occurs twice, the later line wins.
LineLookup::LineLookup(const QList<engine::BalanceEntry>& lines) : _lines(lines) {
    _index.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        _index.insert(lines[i].key, i);
    }
}

// Returns a copy of the line. No match gives nullopt, which EntryRow::setInputs takes as the
// signal to hide.
std::optional<engine::BalanceEntry> LineLookup::find(engine::LineKey key) const {
    const auto it = _index.constFind(key);
    if (it == _index.cend()) {
        return std::nullopt;
    }
    return _lines[*it];
}
