// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "database/month_dao.h"
#include "database/records.h"
#include "ui/common/cards/list_card.h"
#include "ui/common/keyed_rows.h"

class MiscRow;

// The "MISC SPEND" card: the month's small spending items not tied to a pay period, in their
// stored order, with the total of the enabled ones. Rows are kept by item id across reloads; a
// new item opens with its description in the editor.
class MiscSpendCard : public ListCard {
    Q_OBJECT

public:
    MiscSpendCard(MonthDao monthDao, std::function<void()> onDataChanged,
                  QWidget* parent = nullptr);

    void setInputs(const QList<MiscItem>& items, qint64 monthPlanId);

    MiscRow* row(qint64 itemId) const { return _rows.row(itemId); }
    const QList<MiscRow*>& rows() const { return _rows.rows(); }

private:
    void _addItem();
    void _deleteItem(qint64 itemId);
    void _clearNewItem();

    MonthDao _monthDao;
    std::function<void()> _onDataChanged;
    qint64 _monthPlanId = 0;
    // The item just added here, until it has been shown with its description in the editor.
    std::optional<qint64> _newItemId;
    KeyedRows<MiscRow> _rows;
};
