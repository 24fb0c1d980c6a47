// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSettings>
#include <QWidget>
#include <array>
#include <functional>

#include "database/clock.h"
#include "database/month_dao.h"
#include "database/month_list_entry.h"
#include "database/records.h"
#include "engine/carry_over.h"
#include "engine/month_path.h"
#include "engine/month_start.h"

class QBoxLayout;
class QGridLayout;
class QLabel;
class InlineEditCell;
class MonthSquare;
class BufferChip;
class OutstandingBlock;
class YearArrow;

// What the dashboard hands the top bar on every reload.
struct TopBarInputs {
    qint64 netBalanceCents = 0;
    qint64 bufferCents = 0;
    MonthPlan plan;
    QList<MonthListEntry> months;
    QList<BillDefinition> bills;
    engine::MonthPath path;
    // The outstanding block's tooltip and description: "debt-free in Apr 2029 as planned".
    QString debtSummary;

    bool operator==(const TopBarInputs&) const = default;
};

// The dashboard's operations that the top bar triggers.
struct TopBarActions {
    std::function<void(qint64 monthPlanId)> onSwitchMonth;
    // Start the month after `source`, the last month of the shown year.
    std::function<void(const MonthListEntry& source, const CloneOptions& options)> onCloneMonth;
    // What the month may hand over to the one after it, for the confirmation.
    std::function<QFuture<engine::CarryOver>(qint64 sourceMonthPlanId)> loadCarryOver;
    std::function<void(qint64 monthPlanId)> onDeleteMonth;
    std::function<void()> onOpenSettings;
    std::function<void()> onOpenDebtPlan;
    std::function<void()> onDataChanged;
    // The More menu's items: print the month, save it as a PDF, export it as CSV.
    std::function<void()> onPrint;
    std::function<void()> onSavePdf;
    std::function<void()> onExportCsv;
};

// The strip across the top of the dashboard: net balance, buffer status, the month's lowest
// point, outstanding totals,
// the month title with arrows to the nearest month of an earlier or later year, the month grid,
// the More menu and the settings button.
class TopBar : public QWidget {
    Q_OBJECT

public:
    TopBar(MonthDao monthDao, Clock clock, TopBarActions actions, QSettings& prefs,
           QWidget* parent = nullptr);

    void setInputs(const TopBarInputs& inputs);

    // The bills whose outstanding balance is at least one cent, in bill order.
    static QList<BillDefinition> outstandingBills(const QList<BillDefinition>& bills);
    // Outstanding totals indexed by balance type code 0 to 3, absent for a type without an
    // outstanding bill (a null type counts as 0; other codes count nowhere).
    static std::array<std::optional<qint64>, 4> outstandingTotals(
        const QList<BillDefinition>& bills);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The shown month as an entry of the month list.
    MonthListEntry _shownEntry() const;
    void _buildMonthGrid();
    void _showLowestPoint();
    // Beside the buffer chip where the bar has room for both, under it where it has not.
    void _placeLowestPoint();
    void _showYearArrows();
    bool _isFutureMonth(const MonthListEntry& month) const;
    void _confirmClone();
    void _openCloneDialog(const MonthListEntry& source, const engine::CarryOver& carried);
    void _confirmDelete(const MonthListEntry& month);
    void _showOutstandingOverlay();
    void _saveBuffer(qint64 monthPlanId, qint64 cents);

    MonthDao _monthDao;
    Clock _clock;
    TopBarActions _actions;
    QSettings& _prefs;
    TopBarInputs _inputs;

    QLabel* _netBalance = nullptr;
    BufferChip* _bufferChip = nullptr;
    QLabel* _lowestPoint = nullptr;
    QBoxLayout* _balanceColumn = nullptr;
    QBoxLayout* _chipRow = nullptr;
    QWidget* _outstandingSlot = nullptr;
    OutstandingBlock* _outstanding = nullptr;
    QLabel* _monthTitle = nullptr;
    YearArrow* _previousYear = nullptr;
    QLabel* _yearLabel = nullptr;
    YearArrow* _nextYear = nullptr;
    QGridLayout* _grid = nullptr;
    QHash<qint64, MonthSquare*> _monthSquares;
    MonthSquare* _addSquare = nullptr;
    QWidget* _settingsButton = nullptr;
};
