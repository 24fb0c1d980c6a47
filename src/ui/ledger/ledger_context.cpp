#include "ui/ledger/ledger_context.h"

LineLookup::LineLookup(const QList<engine::BalanceEntry>& lines) : _lines(lines) {
    _first.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!_first.contains(lines[i].label)) {
            _first.insert(lines[i].label, i);
        }
    }
}

std::optional<engine::BalanceEntry> LineLookup::find(const QString& label) const {
    const auto it = _first.constFind(label);
    if (it == _first.cend()) {
        return std::nullopt;
    }
    return _lines[*it];
}
