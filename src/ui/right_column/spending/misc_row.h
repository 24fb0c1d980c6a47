// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "database/month_dao.h"
#include "database/records.h"
#include "ui/common/cards/lined_row.h"

class EnabledBox;
class HoverBuilder;
class InlineEditCell;
class QGraphicsOpacityEffect;
class RemoveButton;
class TagButton;

// One item of the misc spend card: enabled box, description, recurring or one-time tag, note,
// amount and remove control. Every edit writes only its own column through
// MonthDao.updateMiscItem and then asks the dashboard to reload. A disabled item is drawn at
// half opacity and counts for nothing.
class MiscRow : public LinedRow {
    Q_OBJECT

public:
    MiscRow(qint64 itemId, MonthDao monthDao, std::function<void()> onDataChanged,
            std::function<void()> onDelete, QWidget* parent = nullptr);
    ~MiscRow() override;

    void setInputs(const MiscItem& item, bool autofocus, bool isLast);
    void setAutofocus(bool autofocus);

    qint64 itemId() const { return _itemId; }
    bool isActive() const;
    // The row is drawn at half opacity.
    bool isDimmed() const;

private:
    void _write(const MiscItemsCompanion& change);
    void _showActive(bool active);
    void _nameControls();

    const qint64 _itemId;
    MonthDao _monthDao;
    std::function<void()> _onDataChanged;
    MiscItem _item;

    EnabledBox* _enabled = nullptr;
    InlineEditCell* _description = nullptr;
    TagButton* _kind = nullptr;
    InlineEditCell* _note = nullptr;
    InlineEditCell* _amount = nullptr;
    RemoveButton* _remove = nullptr;
    QGraphicsOpacityEffect* _dim = nullptr;
    HoverBuilder* _hover = nullptr;
};
