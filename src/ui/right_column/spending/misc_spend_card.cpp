// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/right_column/spending/misc_spend_card.h"

#include <QLabel>
#include <QTimer>

#include "engine/month_totals.h"
#include "money/money_format.h"
#include "ui/common/cards/card_header.h"
#include "ui/common/cells/figure_label.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"
#include "ui/common/when_done.h"
#include "ui/right_column/spending/misc_row.h"

using namespace Qt::StringLiterals;

// Keeps the item rows in step with the stored items, and adds and deletes items. Both actions
// write to the database first and ask for a reload on completion, which is expected to end in
// setInputs, where rows are matched to item ids. _addItem leaves the new id in _newItemId so that
// setInputs can open that row for editing; _clearNewItem then ends the request. setInputs has to
// supply the month before an item is added, as _monthPlanId starts at 0.
MiscSpendCard::MiscSpendCard(MonthDao monthDao, std::function<void()> onDataChanged,
                             QWidget* parent)
    : ListCard(
          u"MISC SPEND"_s, u"No misc items this month."_s, u"Add misc item"_s,
          [this] { _addItem(); }, parent),
      _monthDao(std::move(monthDao)),
      _onDataChanged(std::move(onDataChanged)),
      _rows(rowsLayout()) {
    setObjectName(u"miscSpendCard"_s);
    QLabel* total = header()->figure();
    total->setObjectName(u"miscTotal"_s);
    total->setAccessibleName(u"Misc total"_s);
    total->setFont(theme::amountFont(9));
    setTextColour(total, theme::textPrimary);
}

void MiscSpendCard::setInputs(const QList<MiscItem>& items, qint64 monthPlanId) {
    _monthPlanId = monthPlanId;
    setFigure(header()->figure(), money::formatCents(engine::enabledMiscSpendCents(items)));
    setEmpty(items.isEmpty());

    QList<qint64> ids;
    for (const MiscItem& item : items) {
        ids.append(item.id);
    }
    // Stays false while the new item is not in the list, so _newItemId is kept for a later call
    // that does contain it.
    bool newItemShown = false;
    _rows.reconcile(
        ids,
        [this](qint64 id) {
            return new MiscRow(id, _monthDao, _onDataChanged, [this, id] { _deleteItem(id); });
        },
        [&](MiscRow& row, qsizetype i) {
            // While _newItemId is empty this comparison is false for every id, so no row asks for
            // focus.
            const bool isNew = items[i].id == _newItemId;
            newItemShown = newItemShown || isNew;
            row.setInputs(items[i], isNew, i == items.size() - 1);
        });
    if (newItemShown) {
        // The row has opened its description in the editor; later rebuilds must not open it
        // again.
        QTimer::singleShot(0, this, [this] { _clearNewItem(); });
    }
}

void MiscSpendCard::_clearNewItem() {
    _newItemId.reset();
    for (MiscRow* row : _rows.rows()) {
        row->setAutofocus(false);
    }
}

void MiscSpendCard::_addItem() {
    whenDone(_monthDao.addMiscItem(_monthPlanId, RowPlace::afterLast()), this, [this](qint64 id) {
        // Set before the reload is requested, because the rebuild it leads to looks for this id.
        _newItemId = id;
        _onDataChanged();
    });
}

void MiscSpendCard::_deleteItem(qint64 itemId) {
    whenDone(_monthDao.deleteMiscItem(itemId), this, [this](qint64) { _onDataChanged(); });
}
