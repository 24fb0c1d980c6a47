// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>
#include <QSettings>
#include <QWidget>
#include <exception>
#include <optional>

#include "database/app_database.h"
#include "database/clock.h"
#include "database/month_dao.h"
#include "database/settings_dao.h"
#include "engine/debt_plan.h"
#include "engine/month_assembler.h"
#include "engine/month_start.h"
#include "sheet/month_file.h"
#include "ui/window/history_screen.h"

class BalanceCurveBand;
class DebtPlanDialog;
class OpenFailurePage;
class QStackedWidget;
class TopBar;
class LedgerTable;
class BillsPanel;
class LuxuryCard;
class MiscSpendCard;
class MonthChoice;

// The application's one screen. It shows the month its month choice picks, watches the months and
// the month's payment rules, reloads and recomputes the month on every change, and hands the
// results to the top bar, the balance curve, the ledger, the bills panel and the cards. It also
// switches, clones and deletes months.
class DashboardScreen : public QWidget {
    Q_OBJECT

public:
    DashboardScreen(AppDatabase& db, QSettings& prefs, Clock clock = systemClock(),
                    QWidget* parent = nullptr);
    ~DashboardScreen() override;

    std::optional<qint64> currentMonthId() const { return _currentMonthId; }
    // The month on screen, once its first load has arrived.
    const std::optional<engine::ComputedMonth>& computed() const { return _computed; }
    // The shown month's debts projected month by month, recomputed with the month.
    const engine::DebtPlan& debtPlan() const { return _debtPlan; }
    // Opens the debt plan (Ctrl+Shift+D, or from the outstanding balances), or raises it.
    void openDebtPlan();
    DebtPlanDialog* debtPlanDialog() const;
    qint64 netBalanceCents() const { return _netBalanceCents; }

    // Reloads and recomputes the shown month; every part calls it after a write. While a load
    // is on its way, the requests that arrive join into one more load after it.
    void refresh();

    // The month operations of the top bar, decided by the month choice.
    void switchMonth(qint64 monthPlanId);
    void cloneToNextMonth(const MonthListEntry& source, const CloneOptions& options = {});
    void deleteMonth(qint64 monthPlanId);

    // What the window's undo history needs to show the month an undo or redo touched.
    HistoryScreen historyScreen();

Q_SIGNALS:
    // A load of the shown month was applied to the screen.
    void monthShown();
    // Another month is shown: "December 2026".
    void monthNamed(const QString& name);

protected:
    // Tab follows the reading order of the window: the top bar, the ledger, then the column on
    // the right, whatever order their rows were made in.
    bool focusNextPrevChild(bool next) override;
    // Coming to the front, the window looks at once for changes other programs made.
    void changeEvent(QEvent* event) override;

private:
    QWidget* _buildContent(const Clock& clock);
    void _openSettings();
    void _saveMonth(sheet::MonthFileFormat format);
    void _useDebtOrder(engine::DebtOrder order);

    // Shows the month: with data that were just loaded for it, or by loading them.
    void _showMonth(qint64 monthPlanId, std::optional<MonthData> loaded = std::nullopt);
    void _watchRules(qint64 monthPlanId);
    void _onMonths(const QList<MonthListEntry>& months);
    void _onRules(const QList<PaymentRule>& rules);
    void _startLoad();
    void _render();
    void _showFailure(const std::exception& error);
    OpenFailurePage& _failurePageBuilt();
    // What the shown month calls a row ("pay period 1", "Groceries"); empty when not shown.
    QString _nameOf(QStringView table, qint64 id) const;
    // Tells screen readers which month is shown when it changed, and what an edit moved when
    // the month's answers changed.
    void _tell(const MonthData& data);
    void _followOutsideChanges();

    AppDatabase& _db;
    QSettings& _prefs;
    MonthDao _monthDao;
    SettingsDao _settingsDao;

    MonthChoice* _choice = nullptr;

    std::optional<qint64> _currentMonthId;
    bool _loading = true;
    QList<MonthListEntry> _months;
    bool _monthsArrived = false;
    QList<PaymentRule> _rules;
    bool _rulesArrived = false;
    QObject* _rulesWatch = nullptr;
    qint64 _rulesMonthId = 0;
    engine::DebtPlan _debtPlan;
    // The month and the file generation the plan was worked out from: "Use this order" names
    // that month's rules and is written to that file only.
    qint64 _debtPlanMonthId = 0;
    quint64 _debtPlanGeneration = 0;
    QPointer<DebtPlanDialog> _debtPlanDialog;
    // The newest data loaded for the shown month, and the generation of the file it was read from.
    std::optional<MonthData> _data;
    quint64 _dataGeneration = 0;
    // Each load gets a number; only the newest one may reach the screen.
    quint64 _loadNumber = 0;
    bool _loadInFlight = false;
    bool _reloadWanted = false;
    std::optional<engine::ComputedMonth> _computed;
    qint64 _netBalanceCents = 0;

    QStackedWidget* _pages = nullptr;
    QWidget* _spinnerPage = nullptr;
    QWidget* _contentPage = nullptr;
    OpenFailurePage* _failurePage = nullptr;
    TopBar* _topBar = nullptr;
    BalanceCurveBand* _curve = nullptr;
    LedgerTable* _ledger = nullptr;
    BillsPanel* _billsPanel = nullptr;
    LuxuryCard* _luxuryCard = nullptr;
    MiscSpendCard* _miscSpendCard = nullptr;
    // The month and the answers screen readers were last told of.
    std::optional<qint64> _toldMonth;
    QString _toldAnswers;
};
