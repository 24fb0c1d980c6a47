// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dashboard/dashboard_screen.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "database/schema.h"
#include "database/tables.h"
#include "engine/debt_orders.h"
#include "engine/debt_projection.h"
#include "engine/month_totals.h"
#include "ui/balance_curve/balance_curve_band.h"
#include "ui/common/cards/card_frame.h"
#include "ui/common/focus/focus_home.h"
#include "ui/common/focus/focus_in_view.h"
#include "ui/common/focus/tab_order.h"
#include "ui/common/text/month_names.h"
#include "ui/common/text/month_path_text.h"
#include "ui/common/text/scroll_area_name.h"
#include "ui/common/text/spoken_notice.h"
#include "ui/common/when_done.h"
#include "ui/dashboard/after_first_paint.h"
#include "ui/dashboard/month_choice.h"
#include "ui/dashboard/spinner.h"
#include "ui/debt_plan/debt_plan_dialog.h"
#include "ui/debt_plan/debt_plan_text.h"
#include "ui/ledger/ledger_day_rows.h"
#include "ui/ledger/ledger_table.h"
#include "ui/print/print_preview.h"
#include "ui/print/save_month_dialog.h"
#include "ui/right_column/bills/bills_panel.h"
#include "ui/right_column/spending/luxury_card.h"
#include "ui/right_column/spending/misc_spend_card.h"
#include "ui/settings/settings_dialog.h"
#include "ui/top_bar/top_bar.h"
#include "ui/window/open_failure_page.h"

using namespace Qt::StringLiterals;

namespace {

// A part of the dashboard inside a card: navy, bordered, with rounded corners.
CardFrame* inCard(QWidget* part) {
    auto* card = new CardFrame;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(part);
    return card;
}

QWidget* centred(QWidget* child) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(child, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}

// The pages hold one page at a time and mean nothing to a screen reader, which names Qt's stacked
// widget a "layered pane" as the focus first enters the month: they read as a plain filler,
// which readers pass over.
QAccessibleInterface* pagesAccessibleFactory(const QString&, QObject* object) {
    if (object->objectName() == u"pages"_s && qobject_cast<QStackedWidget*>(object) != nullptr) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Client);
    }
    return nullptr;
}

}  // namespace

DashboardScreen::DashboardScreen(AppDatabase& db, QSettings& prefs, Clock clock, QWidget* parent)
    : QWidget(parent), _db(db), _prefs(prefs), _monthDao(db, clock), _settingsDao(db) {
    setObjectName(u"dashboard"_s);
    // The month is read on the worker while the widgets are built, so that it is there for the
    // window's first frame; what it delivers waits for the event loop.
    _choice = new MonthChoice(
        _db, _monthDao, _prefs,
        {.shownMonth = [this] { return _currentMonthId; },
         .show = [this](qint64 id,
                        std::optional<MonthData> loaded) { _showMonth(id, std::move(loaded)); },
         .refresh = [this] { refresh(); },
         .showFailure = [this](const std::exception& error) { _showFailure(error); }},
        this);
    _choice->start();
    // The remembered month is most likely the one shown: its rules are read with it.
    if (const std::optional<qint64> remembered = _choice->rememberedMonth()) {
        _watchRules(*remembered);
    }
    _monthDao.watchAllMonths(this,
                             [this](const QList<MonthListEntry>& months) { _onMonths(months); });

    new FocusHome(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    static const bool pagesFactoryInstalled = [] {
        QAccessible::installFactory(&pagesAccessibleFactory);
        return true;
    }();
    Q_UNUSED(pagesFactoryInstalled);
    _pages = new QStackedWidget(this);
    _pages->setObjectName(u"pages"_s);
    outer->addWidget(_pages);

    _spinnerPage = centred(new Spinner);
    _pages->addWidget(_spinnerPage);

    _contentPage = _buildContent(clock);
    _pages->addWidget(_contentPage);
    // The day's first backup waits until the month is on the screen.
    new AfterFirstPaint(_contentPage, [this] { _db.backUpDayStartIfDue(); });

    _pages->setCurrentWidget(_spinnerPage);

    auto* debtPlan = new QAction(u"Debt plan"_s, this);
    debtPlan->setObjectName(u"debtPlanAction"_s);
    debtPlan->setShortcut(QKeySequence(u"Ctrl+Shift+D"_s));
    // The window's, whichever of its parts has the focus.
    debtPlan->setShortcutContext(Qt::WindowShortcut);
    connect(debtPlan, &QAction::triggered, this, [this] { openDebtPlan(); });
    addAction(debtPlan);

    // The window reports a failed write; the screen shows again what the file really holds.
    connect(&_db, &AppDatabase::writeFailed, this, [this] { refresh(); });
    _followOutsideChanges();
}

DashboardScreen::~DashboardScreen() {
    // An open cell saves when it loses the focus, and a save calls back into this screen: let
    // that happen while the screen is still whole, not while its widgets are being torn down.
    if (QWidget* focused = QApplication::focusWidget();
        focused != nullptr && isAncestorOf(focused)) {
        focused->clearFocus();
    }
}

QWidget* DashboardScreen::_buildContent(const Clock& clock) {
    auto* page = new QWidget;
    auto* content = new QVBoxLayout(page);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    const auto refreshAction = [this] { refresh(); };
    _topBar = new TopBar(
        _monthDao, clock,
        {.onSwitchMonth = [this](qint64 id) { switchMonth(id); },
         .onCloneMonth = [this](const MonthListEntry& source,
                                const CloneOptions& options) { cloneToNextMonth(source, options); },
         .loadCarryOver =
             [this](qint64 sourceId) {
                 return loadFromCloneSource(_db, sourceId, &engine::carryOverOf);
             },
         .onDeleteMonth = [this](qint64 id) { deleteMonth(id); },
         .onOpenSettings = [this] { _openSettings(); },
         .onOpenDebtPlan = [this] { openDebtPlan(); },
         .onDataChanged = refreshAction,
         .onPrint =
             [this] {
                 if (_computed) {
                     showPrintPreview(this, *_computed);
                 }
             },
         .onSavePdf = [this] { _saveMonth(sheet::MonthFileFormat::pdf); },
         .onExportCsv = [this] { _saveMonth(sheet::MonthFileFormat::csv); }},
        _prefs);
    content->addWidget(_topBar);
    _curve = new BalanceCurveBand(_prefs);
    content->addWidget(_curve);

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
    connect(_curve, &BalanceCurveBand::dayClicked, this, [this](int day) {
        if (_computed) {
            focusFirstRowOnDay(*_ledger, _computed->data, day);
        }
    });

    _billsPanel = new BillsPanel(_monthDao, refreshAction);
    _luxuryCard = new LuxuryCard(_monthDao, refreshAction);
    _miscSpendCard = new MiscSpendCard(_monthDao, refreshAction);
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 12, 12, 12);
    columnLayout->setSpacing(12);
    const QList<QWidget*> cards{_billsPanel, _luxuryCard, _miscSpendCard};
    for (QWidget* part : cards) {
        columnLayout->addWidget(inCard(part));
    }
    columnLayout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"rightColumn"_s);
    setScrollAreaName(scroll, u"Bills and spending"_s);
    // Tab goes to the controls inside, not to the scrolling frame.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(column);
    keepFocusInView(scroll);
    row->addWidget(scroll, 4);
    content->addLayout(row, 1);
    return page;
}

void DashboardScreen::switchMonth(qint64 monthPlanId) {
    _choice->switchTo(monthPlanId);
}

void DashboardScreen::cloneToNextMonth(const MonthListEntry& source, const CloneOptions& options) {
    _choice->cloneAfter(source, options);
}

void DashboardScreen::deleteMonth(qint64 monthPlanId) {
    _choice->remove(monthPlanId, _months);
}

HistoryScreen DashboardScreen::historyScreen() {
    return {.shownMonth = [this] { return _currentMonthId; },
            .show = [this](qint64 id) { switchMonth(id); },
            .leave = [this](qint64 id) { _choice->leave(id, _months); },
            .refresh = [this] { refresh(); },
            .nameOf = [this](QStringView table, qint64 id) { return _nameOf(table, id); }};
}

QString DashboardScreen::_nameOf(QStringView table, qint64 id) const {
    if (!_data) {
        return {};
    }
    const auto named = [id](const auto& rows, const auto& name) -> QString {
        for (const auto& row : rows) {
            if (row.id == id) {
                return name(row);
            }
        }
        return {};
    };
    const auto description = [](const auto& row) { return row.description; };
    if (table == tables::paycheckDefinitions || table == tables::payPeriodItems) {
        for (const PaycheckWithItems& period : _data->paychecks) {
            if (period.paycheck.id == id && table == tables::paycheckDefinitions) {
                return u"pay period %1"_s.arg(period.paycheck.sequence);
            }
            if (table == tables::payPeriodItems) {
                if (QString name = named(period.items, description); !name.isEmpty()) {
                    return name;
                }
            }
        }
    } else if (table == tables::billDefinitions) {
        return named(_data->bills, [](const BillDefinition& bill) {
            return bill.nameOverride.value_or(bill.name);
        });
    } else if (table == tables::payouts) {
        const QString name = named(_data->importantPayouts, description);
        return name.isEmpty() ? named(_data->notablePayouts, description) : name;
    } else if (table == tables::miscItems) {
        return named(_data->miscItems, description);
    }
    return {};
}

bool DashboardScreen::focusNextPrevChild(bool next) {
    return focusNextInReadingOrder(window(), next) || QWidget::focusNextPrevChild(next);
}

void DashboardScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        _db.checkForOutsideChanges();
    }
}

void DashboardScreen::_followOutsideChanges() {
    connect(&_db, &AppDatabase::changedElsewhere, this, [this] { refresh(); });
    // Another file at the path is a new start: the month is chosen again from what it holds,
    // and nothing loaded from the file before reaches the screen.
    connect(&_db, &AppDatabase::fileReopened, this, [this] {
        _computed.reset();
        // Nothing read from the old file is computed again, and the plan of its month, whose
        // rates and order name the old file's rows, closes rather than act on the new one.
        _data.reset();
        if (_debtPlanDialog) {
            _debtPlanDialog->close();
        }
        _toldMonth.reset();
        _loading = true;
        ++_loadNumber;
        _loadInFlight = false;
        _choice->start();
    });
    connect(&_db, &AppDatabase::fileLost, this, [this] {
        _computed.reset();
        _showFailure(FileMovedError());
    });
}

void DashboardScreen::_saveMonth(sheet::MonthFileFormat format) {
    if (_computed) {
        saveMonthWithDialog(this, *_computed, format, _prefs);
    }
}

DebtPlanDialog* DashboardScreen::debtPlanDialog() const {
    return _debtPlanDialog;
}

void DashboardScreen::openDebtPlan() {
    if (!_computed) {
        return;
    }
    if (!_debtPlanDialog) {
        _debtPlanDialog = new DebtPlanDialog(
            _monthDao,
            {.onUseOrder = [this](engine::DebtOrder order) { _useDebtOrder(order); },
             .onRateSaved = [this] { refresh(); },
             .writeContext = this},
            this);
        _debtPlanDialog->setAttribute(Qt::WA_DeleteOnClose);
        _debtPlanDialog->setInputs(_debtPlan, _computed->data.plan);
    }
    _debtPlanDialog->show();
    _debtPlanDialog->raise();
    _debtPlanDialog->activateWindow();
}

void DashboardScreen::_useDebtOrder(engine::DebtOrder order) {
    if (!_computed) {
        return;
    }
    // The rules watch brings the new order back, and the month and the plan follow it.
    whenDone(
        _settingsDao.orderRemainingBalanceRules(
            _debtPlanMonthId, engine::billsInOrder(order, _debtPlan.debts), _debtPlanGeneration),
        this, [](qint64) {});
}

void DashboardScreen::_openSettings() {
    if (_computed) {
        showSettingsModal(this, _db, _computed->data, [this] { refresh(); });
    }
}

void DashboardScreen::_showMonth(qint64 monthPlanId, std::optional<MonthData> loaded) {
    const bool changed = _currentMonthId != monthPlanId;
    _currentMonthId = monthPlanId;
    _loading = false;
    if (changed) {
        _data.reset();
        _watchRules(monthPlanId);
    }
    if (loaded) {
        // Newer than any load still on its way.
        ++_loadNumber;
        _loadInFlight = false;
        _reloadWanted = false;
        _data = std::move(loaded);
        // What the worker posted before the data, a new file's announcement among it, has been
        // delivered: the generation now is the one the data were read from.
        _dataGeneration = _db.fileGeneration();
        _render();
    } else if (changed) {
        _startLoad();
    } else {
        refresh();
    }
}

void DashboardScreen::_watchRules(qint64 monthPlanId) {
    if (_rulesWatch != nullptr && _rulesMonthId == monthPlanId) {
        return;
    }
    // The rules of the new month replace the old ones; nothing is computed before they arrive.
    _rulesMonthId = monthPlanId;
    delete _rulesWatch;
    _rules.clear();
    _rulesArrived = false;
    _rulesWatch = _settingsDao.watchPaymentRules(
        monthPlanId, this, [this](const QList<PaymentRule>& rules) { _onRules(rules); });
}

void DashboardScreen::_onMonths(const QList<MonthListEntry>& months) {
    const bool sameMonths = _monthsArrived && months == _months;
    _months = months;
    _monthsArrived = true;
    _render();
    // The list delivers again after every write to a plan. The same months again mean that a
    // plan's own values changed (buffer, opening balance, eating-out budget): the shown month
    // is loaded again. A month started or deleted leaves the shown one as it was.
    if (sameMonths) {
        refresh();
    }
}

void DashboardScreen::_onRules(const QList<PaymentRule>& rules) {
    // The watch delivers again after a write to any month's rules. The rules are no part of the
    // loaded data: a change of this month's is recomputed from the data at hand.
    if (_rulesArrived && rules == _rules) {
        return;
    }
    _rules = rules;
    _rulesArrived = true;
    _render();
}

void DashboardScreen::refresh() {
    if (_loading || !_currentMonthId) {
        return;
    }
    if (_loadInFlight) {
        _reloadWanted = true;
        return;
    }
    _startLoad();
}

void DashboardScreen::_startLoad() {
    const quint64 number = ++_loadNumber;
    _loadInFlight = true;
    _reloadWanted = false;
    // The load is built for the file announced now, and fails in any other.
    const quint64 generation = _db.fileGeneration();
    const auto show = [this, number, generation](const MonthData& data) {
        if (number != _loadNumber) {
            return;
        }
        _loadInFlight = false;
        _data = data;
        _dataGeneration = generation;
        _render();
        // Requests that arrived while this load was on its way may need newer data: one more
        // load serves them all.
        if (_reloadWanted) {
            _startLoad();
        }
    };
    whenDone(_monthDao.loadMonthData(*_currentMonthId), this, show,
             [this, number](const std::exception& error) {
                 if (number != _loadNumber) {
                     return;
                 }
                 _loadInFlight = false;
                 // A month that never loaded would leave the spinner turning forever.
                 _showFailure(error);
                 if (_reloadWanted) {
                     _startLoad();
                 }
             });
}

void DashboardScreen::_render() {
    if (!_data || !_rulesArrived) {
        return;
    }
    const MonthData& data = *_data;
    _computed = engine::assembleMonth(data, _rules);
    const engine::ComputedMonth& computed = *_computed;
    _debtPlan = engine::projectDebts(data, _rules);
    _debtPlanMonthId = data.plan.id;
    _debtPlanGeneration = _dataGeneration;
    if (_debtPlanDialog) {
        _debtPlanDialog->setInputs(_debtPlan, data.plan);
    }

    const qint64 miscSpendCents = engine::enabledMiscSpendCents(data);
    _netBalanceCents = engine::netOfSpending(computed.balance.remainingCents, data);

    _topBar->setInputs({.netBalanceCents = _netBalanceCents,
                        .bufferCents = data.plan.bufferAmountCents,
                        .plan = data.plan,
                        .months = _months,
                        .bills = data.bills,
                        .path = computed.path,
                        .debtSummary = debt_text::plannedSummary(_debtPlan, data.plan)});
    _curve->setInputs(computed.path, data.plan.month, data.plan.bufferAmountCents);
    _ledger->setInputs(computed);
    _billsPanel->setInputs(data.bills, data.plan.id, computed.solverResult);
    _luxuryCard->setInputs(computed.balance.remainingCents, data.plan.eatingOutBudgetCents,
                           miscSpendCents, data.plan.id);
    _miscSpendCard->setInputs(data.miscItems, data.plan.id);
    _pages->setCurrentWidget(_contentPage);
    _tell(data);
    Q_EMIT monthShown();
}

void DashboardScreen::_tell(const MonthData& data) {
    const QString answers = monthAnswersText(_netBalanceCents, _computed->path, data.plan.month,
                                             data.plan.bufferAmountCents);
    if (_toldMonth != data.plan.id) {
        const QString month =
            fullMonthName(data.plan.month) + u' ' + QString::number(data.plan.year);
        // The first month is named by the window as it opens.
        if (_toldMonth) {
            sayInWindow(this, month + u": "_s + answers);
        }
        _toldMonth = data.plan.id;
        Q_EMIT monthNamed(month);
    } else if (answers != _toldAnswers) {
        // Loads follow writes: a keystroke moves nothing, nor does an edit that leaves the
        // answers as they were.
        sayInWindow(this, answers);
    }
    _toldAnswers = answers;
}

// Built the first time a file cannot be opened: most starts never need it.
OpenFailurePage& DashboardScreen::_failurePageBuilt() {
    if (_failurePage != nullptr) {
        return *_failurePage;
    }
    _failurePage = new OpenFailurePage(
        [this] {
            _pages->setCurrentWidget(_spinnerPage);
            _choice->start();
        },
        // The restored file opens as a new start (fileReopened); a refusal is shown on the page.
        [this](const backups::BackupInfo& backup) {
            whenDone(
                _db.restore(backup.path), this, [](const backups::BackupInfo&) {},
                [this](const std::exception& error) {
                    _failurePage->showFailure(failureCause(error), _db.filePath(),
                                              QString::fromUtf8(error.what()));
                });
        });
    _pages->addWidget(_failurePage);
    return *_failurePage;
}

void DashboardScreen::_showFailure(const std::exception& error) {
    // Once a month is on screen, a failure leaves it there, as for any other failed action.
    if (_computed) {
        return;
    }
    const FailureCause cause = failureCause(error);
    // A job made for the file before another was opened: the new one is being shown instead.
    if (cause == FailureCause::replaced) {
        return;
    }
    OpenFailurePage& page = _failurePageBuilt();
    page.showFailure(cause, _db.filePath(), QString::fromUtf8(error.what()));
    _pages->setCurrentWidget(&page);
    // A file that cannot be read may be put right from a backup; a held or missing one is not
    // damaged.
    if (cause == FailureCause::other) {
        whenDone(_db.listBackups(), this, [this](const QList<backups::BackupInfo>& listed) {
            for (const auto& backup : listed) {
                if (backup.version > 0 && backup.version <= schema::currentVersion) {
                    _failurePageBuilt().offerBackup(backup);
                    return;
                }
            }
        });
    }
}
