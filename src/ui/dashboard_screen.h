#pragma once

#include <QList>
#include <QSettings>
#include <QWidget>
#include <exception>
#include <optional>

#include "database/app_database.h"
#include "database/clock.h"
#include "database/month_dao.h"
#include "database/settings_dao.h"
#include "engine/month_assembler.h"

class OpenFailurePage;
class QStackedWidget;
class TopBar;
class LedgerTable;
class BillsPanel;
class LuxuryCard;
class MiscSpendCard;

// The application's one screen. It chooses the month to show (remembered under
// "selectedMonthId"), watches the months and the month's payment rules, reloads and recomputes
// the month on every change, and hands the results to the top bar, the ledger, the bills panel
// and the cards. It also switches, clones and deletes months.
class DashboardScreen : public QWidget {
    Q_OBJECT

public:
    DashboardScreen(AppDatabase& db, QSettings& prefs, Clock clock = systemClock(),
                    QWidget* parent = nullptr);

    std::optional<qint64> currentMonthId() const { return _currentMonthId; }
    // The month on screen, once its first load has arrived.
    const std::optional<engine::ComputedMonth>& computed() const { return _computed; }
    qint64 netBalanceCents() const { return _netBalanceCents; }

    // Reloads and recomputes the shown month; every part calls it after a write.
    void refresh();

    // The month operations of the top bar. Cloning starts the month after the shown one, or
    // only switches to it when it exists; deleting falls back to the month before it.
    void switchMonth(qint64 monthPlanId);
    void cloneToNextMonth();
    void deleteMonth(qint64 monthPlanId);

Q_SIGNALS:
    // A load of the shown month was applied to the screen.
    void monthShown();

private:
    QWidget* _buildContent(const Clock& clock);
    void _initCurrentMonth();
    void _useTodaysMonth();
    void _openSettings();

    void _showMonth(qint64 monthPlanId);
    void _saveSelectedMonth(qint64 monthPlanId);
    void _apply(const MonthData& data);
    void _showFailure(const std::exception& error);

    AppDatabase& _db;
    QSettings& _prefs;
    MonthDao _monthDao;
    SettingsDao _settingsDao;

    std::optional<qint64> _currentMonthId;
    bool _loading = true;
    QList<MonthListEntry> _months;
    QList<PaymentRule> _rules;
    QObject* _rulesWatch = nullptr;
    // Each load gets a number; only the newest one may reach the screen.
    quint64 _loadNumber = 0;
    std::optional<engine::ComputedMonth> _computed;
    qint64 _netBalanceCents = 0;

    QStackedWidget* _pages = nullptr;
    QWidget* _spinnerPage = nullptr;
    QWidget* _contentPage = nullptr;
    OpenFailurePage* _failurePage = nullptr;
    TopBar* _topBar = nullptr;
    LedgerTable* _ledger = nullptr;
    BillsPanel* _billsPanel = nullptr;
    LuxuryCard* _luxuryCard = nullptr;
    MiscSpendCard* _miscSpendCard = nullptr;
};
