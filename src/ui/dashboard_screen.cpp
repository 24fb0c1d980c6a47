/*
 * Chooses the month on screen, loads it, computes it and hands the results to the dashboard's
 * parts. A choice ends in _showMonth, which sets the month id, renews the watch on its payment
 * rules and calls refresh. refresh loads the month's data, and _apply computes from them and fills
 * the parts. Writes, failed writes and both watches come back through refresh, so the parts are
 * filled in one place. The spinner page stays up until a first load is applied or the failure page
 * replaces it.
 */
#include "ui/dashboard_screen.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "engine/month_cloner.h"
#include "engine/month_totals.h"
#include "ui/dashboard_parts.h"
#include "ui/open_failure_page.h"
#include "ui/settings/settings_dialog.h"
#include "ui/top_bar.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/spinner.h"

using namespace Qt::StringLiterals;

namespace {

const QString selectedMonthKey = u"selectedMonthId"_s;

// A part of the dashboard inside a card: navy, bordered, with rounded corners.
CardFrame* inCard(QWidget* part) {
    // Card and layout start without a parent widget of their own choosing: the layout that later
    // takes the card adopts it. The margin of 1 keeps the part from covering the card's edge.
    auto* card = new CardFrame;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(part);
    return card;
}

// Equal stretches above and below centre the child vertically, and the alignment keeps it at its
// own size instead of filling the page's width.
QWidget* centred(QWidget* child) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(child, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}

}  // namespace

// The order matters: the pages and parts must exist before the watches and the first month choice
// start, because their results end in _apply and _showFailure, which use those widgets.
DashboardScreen::DashboardScreen(AppDatabase& db, QSettings& prefs, Clock clock, QWidget* parent)
    : QWidget(parent), _db(db), _prefs(prefs), _monthDao(db, clock), _settingsDao(db) {
    setObjectName(u"dashboard"_s);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget(this);
    outer->addWidget(_pages);

    _spinnerPage = centred(new Spinner);
    _pages->addWidget(_spinnerPage);

    // The callback puts the spinner back before choosing again, so the old failure is not on
    // screen while the new attempt runs.
    _failurePage = new OpenFailurePage([this] {
        _pages->setCurrentWidget(_spinnerPage);
        _initCurrentMonth();
    });
    _pages->addWidget(_failurePage);

    _contentPage = _buildContent(clock);
    _pages->addWidget(_contentPage);

    _pages->setCurrentWidget(_spinnerPage);

    // The window reports a failed write; the screen shows again what the file really holds.
    connect(&_db, &AppDatabase::writeFailed, this, [this] { refresh(); });
    // A list that arrives before a month is chosen is just stored, since refresh returns early
    // then. The top bar gets it with the next applied load.
    _monthDao.watchAllMonths(this, [this](const QList<MonthListEntry>& months) {
        _months = months;
        refresh();
    });
    _initCurrentMonth();
}

QWidget* DashboardScreen::_buildContent(const Clock& clock) {
    auto* page = new QWidget;
    auto* content = new QVBoxLayout(page);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    // One callback serves all the parts: after a write, each asks for a reload of the whole month,
    // not just of its own data.
    const auto refreshAction = [this] { refresh(); };
    _topBar = new TopBar(_monthDao, clock,
                         {.onSwitchMonth = [this](qint64 id) { switchMonth(id); },
                          .onCloneMonth = [this] { cloneToNextMonth(); },
                          .onDeleteMonth = [this](qint64 id) { deleteMonth(id); },
                          .onOpenSettings = [this] { _openSettings(); },
                          .onDataChanged = refreshAction});
    content->addWidget(_topBar);

    // The ledger keeps to the top left of its side, the cards scroll on the other: 6 to 4.
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    _ledger = new LedgerTable(_monthDao, refreshAction);
    CardFrame* ledgerCard = inCard(_ledger);
    ledgerCard->setObjectName(u"ledgerCard"_s);
    auto* ledgerColumn = new QVBoxLayout;
    ledgerColumn->setContentsMargins(12, 12, 12, 12);
    ledgerColumn->addWidget(ledgerCard, 0, Qt::AlignTop);
    ledgerColumn->addStretch(1);
    row->addLayout(ledgerColumn, 6);

    _billsPanel = new BillsPanel(_monthDao, refreshAction);
    _luxuryCard = new LuxuryCard(_monthDao, refreshAction);
    _miscSpendCard = new MiscSpendCard(_monthDao, refreshAction);
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    // The left margin is 0 because the ledger's column already leaves 12 on its right.
    columnLayout->setContentsMargins(0, 12, 12, 12);
    columnLayout->setSpacing(12);
    const QList<QWidget*> cards{_billsPanel, _luxuryCard, _miscSpendCard};
    for (QWidget* part : cards) {
        columnLayout->addWidget(inCard(part));
    }
    columnLayout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"rightColumn"_s);
    // The column follows the width of the scroll area, which matters because the horizontal bar is
    // switched off and could not reveal anything cut off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(column);
    row->addWidget(scroll, 4);
    content->addLayout(row, 1);
    return page;
}

void DashboardScreen::_initCurrentMonth() {
    const QVariant saved = _prefs.value(selectedMonthKey);
    bool ok = false;
    const qint64 savedId = saved.toLongLong(&ok);
    // A missing value and one that is not a number both lead to today's month.
    if (!saved.isValid() || !ok) {
        _useTodaysMonth();
        return;
    }
    // The load only proves that the saved month still exists; a file another program holds
    // says nothing about that.
    _monthDao.loadMonthData(savedId)
        .then(this, [this, savedId](const MonthData&) { _showMonth(savedId); })
        .onFailed(this, [this](const std::exception& error) {
            // A locked file keeps the saved choice for another attempt. Other failures count as
            // the month being unavailable, and today's month then replaces the saved id.
            if (failureCause(error) == FailureCause::locked) {
                _showFailure(error);
            } else {
                _useTodaysMonth();
            }
        });
}

// Used when no saved month can be shown. The id is saved as well, so the next start finds this
// month directly.
void DashboardScreen::_useTodaysMonth() {
    _monthDao.getOrCreateCurrentMonth()
        .then(this,
              [this](const MonthPlan& plan) {
                  _showMonth(plan.id);
                  _saveSelectedMonth(plan.id);
              })
        .onFailed(this, [this](const std::exception& error) { _showFailure(error); });
}

void DashboardScreen::switchMonth(qint64 monthPlanId) {
    _showMonth(monthPlanId);
    _saveSelectedMonth(monthPlanId);
}

void DashboardScreen::cloneToNextMonth() {
    if (!_currentMonthId) {
        return;
    }
    // The id is copied because the user may switch months while the steps below run; the clone
    // still comes from the month shown at the call.
    const qint64 sourceId = *_currentMonthId;
    _monthDao.loadMonthData(sourceId).then(this, [this, sourceId](const MonthData& data) {
        // Month 12 of 2025 gives month 1 of 2026, while month 5 of 2025 gives month 6 of the same
        // year.
        const qint64 nextMonth = data.plan.month == 12 ? 1 : data.plan.month + 1;
        const qint64 nextYear = data.plan.month == 12 ? data.plan.year + 1 : data.plan.year;
        _monthDao.getMonth(nextYear, nextMonth)
            .then(this, [this, sourceId, nextMonth,
                         nextYear](const std::optional<MonthPlan>& existing) {
                if (existing) {
                    _showMonth(existing->id);
                    return;
                }
                cloneMonth(_db, sourceId, nextMonth, nextYear).then(this, [this](qint64 newId) {
                    _showMonth(newId);
                    _saveSelectedMonth(newId);
                });
            });
    });
}

void DashboardScreen::deleteMonth(qint64 monthPlanId) {
    // The successor is picked before the delete, while _months still holds the deleted entry. With
    // ids 7, 8, 9, deleting 8 finds index 1 and picks 7. Deleting 7 finds index 0 and picks the
    // first entry, which is 7 itself. A list with no other entry picks nothing.
    std::optional<qint64> next;
    const auto position =
        std::find_if(_months.cbegin(), _months.cend(),
                     [&](const MonthListEntry& m) { return m.id == monthPlanId; });
    const auto index = position - _months.cbegin();
    if (index >= 1 && position != _months.cend()) {
        next = _months[index - 1].id;
    } else if (_months.size() >= 2) {
        next = _months.first().id;
    }
    _monthDao.deleteMonth(monthPlanId).then(this, [this, monthPlanId, next] {
        // Picking the deleted month itself, or none, means there is no entry before it, so the
        // choice starts over as at startup.
        if (next && *next != monthPlanId) {
            _showMonth(*next);
        } else {
            _initCurrentMonth();
        }
    });
}

void DashboardScreen::_openSettings() {
    // The dialog needs a computed month, so the action does nothing until a first load has been
    // applied.
    if (_computed) {
        showSettingsModal(this, _computed->data, [this] { refresh(); });
    }
}

void DashboardScreen::_showMonth(qint64 monthPlanId) {
    // An empty optional differs from any id, so the first call also counts as a change. Showing
    // the same month again keeps its rules and watch and just reloads.
    const bool changed = _currentMonthId != monthPlanId;
    _currentMonthId = monthPlanId;
    // This lifts the guard in refresh, which until now ignored calls because no month had been
    // chosen.
    _loading = false;
    if (changed) {
        // The rules of the new month replace the old ones; until they arrive the list is empty.
        delete _rulesWatch;
        _rules.clear();
        // The rules arrive separately from the month's data, so a new month can be computed first
        // with no rules and again once they come.
        _rulesWatch = _settingsDao.watchPaymentRules(monthPlanId, this,
                                                     [this](const QList<PaymentRule>& rules) {
                                                         _rules = rules;
                                                         refresh();
                                                     });
    }
    refresh();
}

void DashboardScreen::_saveSelectedMonth(qint64 monthPlanId) {
    // Stored as a number, which _initCurrentMonth reads back with toLongLong.
    _prefs.setValue(selectedMonthKey, monthPlanId);
}

void DashboardScreen::refresh() {
    if (_loading || !_currentMonthId) {
        return;
    }
    // If load 5 starts while load 4 is running, _loadNumber is 5 and the result of 4 is dropped
    // whenever it arrives. This also keeps out a month the user has since left, as _showMonth
    // calls refresh.
    const quint64 number = ++_loadNumber;
    _monthDao.loadMonthData(*_currentMonthId)
        .then(this,
              [this, number](const MonthData& data) {
                  if (number == _loadNumber) {
                      _apply(data);
                  }
              })
        .onFailed(this, [this, number](const std::exception& error) {
            // A month that never loaded would leave the spinner turning forever.
            if (number == _loadNumber) {
                _showFailure(error);
            }
        });
}

void DashboardScreen::_apply(const MonthData& data) {
    // The rules are those held when the data arrive, not when the load began. The reference below
    // points into _computed and holds until the next assignment to it.
    _computed = engine::assembleMonth(data, _rules);
    const engine::ComputedMonth& computed = *_computed;

    const qint64 miscSpendCents = engine::enabledMiscSpendCents(data);
    _netBalanceCents = engine::netOfSpending(computed.balance.remainingCents, data);

    _topBar->setInputs({.netBalanceCents = _netBalanceCents,
                        .bufferCents = data.plan.bufferAmountCents,
                        .plan = data.plan,
                        .months = _months,
                        .bills = data.bills});
    _ledger->setInputs(computed);
    _billsPanel->setInputs(data.bills, data.plan.id, computed.solverResult);
    _luxuryCard->setInputs(computed.balance.remainingCents, data.plan.eatingOutBudgetCents,
                           miscSpendCents, data.plan.id);
    _miscSpendCard->setInputs(data.miscItems, data.plan.id);
    // The page is turned after the parts have their inputs, so the content does not appear half
    // filled. The signal comes last, when computed() and netBalanceCents() already match the
    // screen.
    _pages->setCurrentWidget(_contentPage);
    Q_EMIT monthShown();
}

void DashboardScreen::_showFailure(const std::exception& error) {
    // Once a month is on screen, a failure leaves it there, as for any other failed action.
    if (_computed) {
        return;
    }
    // This is reached before any month has been applied, so the failure page replaces the spinner
    // and not a usable month.
    _failurePage->showFailure(failureCause(error), _db.filePath(), QString::fromUtf8(error.what()));
    _pages->setCurrentWidget(_failurePage);
}
