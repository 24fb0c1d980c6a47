// SPDX-License-Identifier: GPL-3.0-or-later
// One edit of a pay-period item's charge through the whole loop the program runs: the charge
// cell's save action writes the amount, the dashboard reloads and reassembles the month, and
// the ledger updates its rows in place, lays out and paints. The month is a large one: 40
// paychecks of 25 items and 150 bills.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <array>
#include <memory>

#include "database/app_database.h"
#include "database/month_dao.h"
#include "database/statements.h"
#include "database/tables.h"
#include "money/amount_text.h"
#include "money/money_format.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/focus/tab_order.h"
#include "ui/dashboard/dashboard_screen.h"
#include "ui/ledger/entry_row.h"
#include "ui/ledger/ledger_table.h"
#include "ui/ledger/pay_period_block.h"
#include "ui/right_column/bills/bills_panel.h"

using namespace Qt::StringLiterals;

namespace {

struct BigMonthOnScreen {
    QTemporaryDir dir;
    AppDatabase db{dir.filePath(u"tally_nest.sqlite"_s)};
    QSettings prefs{dir.filePath(u"tally-nest.conf"_s), QSettings::IniFormat};
    Clock clock = [] { return QDateTime(QDate(2026, 3, 14), QTime(9, 0)); };
    MonthDao months{db, clock};
    qint64 paycheckId = 0;
    qint64 itemId = 0;
    std::unique_ptr<DashboardScreen> screen;
};

std::unique_ptr<BigMonthOnScreen> big;

void spinUntil(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// 40 paychecks of 25 items and 150 bills, written in one transaction.
void fill(BigMonthOnScreen& month) {
    const qint64 planId = month.months.getOrCreateCurrentMonth().result().id;
    const auto ids =
        month.db
            .transaction([planId](SQLite::Database& db) {
                qint64 paycheck = 0;
                qint64 item = 0;
                for (int p = 0; p < 40; ++p) {
                    const QDateTime payday = QDate(2026, 3, 1 + p % 28).startOfDay();
                    paycheck = insertRow(
                        db, tables::paycheckDefinitions,
                        PaycheckDefinitionsCompanion::insert(planId, p + 1, payday, 250000, p + 1));
                    for (int i = 0; i < 25; ++i) {
                        auto change =
                            PayPeriodItemsCompanion::insert(paycheck, u"Item %1.%2"_s.arg(p).arg(i),
                                                            4250 + i, payday.addDays(i % 3), i);
                        change.comment = std::optional<QString>(u"weekly"_s);
                        item = insertRow(db, tables::payPeriodItems, change);
                    }
                }
                for (int b = 0; b < 150; ++b) {
                    auto bill = BillDefinitionsCompanion::insert(planId, u"Bill %1"_s.arg(b),
                                                                 1 + b % 28, 10000 + b, b);
                    bill.subtitle = std::optional<QString>(u"account"_s);
                    insertRow(db, tables::billDefinitions, bill);
                }
                return std::pair{paycheck, item};
            })
            .result();
    month.paycheckId = ids.first;
    month.itemId = ids.second;
    month.prefs.setValue(u"selectedMonthId"_s, planId);
}

void BM_EditItemChargeThroughTheWholeLoop(benchmark::State& state) {
    LedgerTable* ledger = big->screen->findChild<LedgerTable*>();
    // Every repetition runs this function anew: the amount alternates across them.
    static qint64 cents = 1000;
    for (auto _ : state) {
        EntryRow* row = ledger->block(big->paycheckId)->itemRow(big->itemId);
        InlineEditCell* charge = row->chargeCell();
        cents = cents == 1000 ? 2000 : 1000;
        const QString expected = money::formatCharge(-cents);
        // What Enter in the charge cell runs.
        charge->config().onSave(money::amountEditText(cents));
        spinUntil([&] { return charge->displayText() == expected; });
        // The layout and painting that the new figures ask for.
        QCoreApplication::sendPostedEvents();
    }
}
// The CPU column is the UI thread's time.
BENCHMARK(BM_EditItemChargeThroughTheWholeLoop)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(41)
    ->ReportAggregatesOnly(true);
// The same loop with the CPU column counting every thread of the process, the database
// worker's included: the figure that other programs on the machine cannot inflate.
BENCHMARK(BM_EditItemChargeThroughTheWholeLoop)
    ->Name("BM_EditItemChargeThroughTheWholeLoop/process_cpu")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(41)
    ->ReportAggregatesOnly(true);

// Two computed months that differ in one item's charge, for the shares of the loop below.
std::array<engine::ComputedMonth, 2> twoEditedMonths() {
    const engine::ComputedMonth& shown = *big->screen->computed();
    const QList<PaymentRule> noRules;
    std::array<engine::ComputedMonth, 2> months;
    for (qsizetype i = 0; i < 2; ++i) {
        MonthData data = shown.data;
        data.paychecks.last().items.last().amountCents = 3000 + i;
        months[i] = engine::assembleMonth(data, noRules);
    }
    return months;
}

// The ledger's own share of that loop: a new computed month with one charge changed, shown
// by updating the rows in place, then laid out and painted.
void BM_LedgerShowsAnEditedMonth(benchmark::State& state) {
    LedgerTable* ledger = big->screen->findChild<LedgerTable*>();
    const auto months = twoEditedMonths();
    std::size_t next = 0;
    for (auto _ : state) {
        ledger->setInputs(months[next]);
        QCoreApplication::sendPostedEvents();
        next = 1 - next;
    }
}
BENCHMARK(BM_LedgerShowsAnEditedMonth)->Unit(benchmark::kMillisecond);

// The bills panel's share: the same month again, whose 150 bills did not change.
void BM_BillsPanelShowsAnEditedMonth(benchmark::State& state) {
    BillsPanel* panel = big->screen->findChild<BillsPanel*>();
    const auto months = twoEditedMonths();
    std::size_t next = 0;
    for (auto _ : state) {
        const engine::ComputedMonth& month = months[next];
        panel->setInputs(month.data.bills, month.data.plan.id, month.solverResult);
        QCoreApplication::sendPostedEvents();
        next = 1 - next;
    }
}
BENCHMARK(BM_BillsPanelShowsAnEditedMonth)->Unit(benchmark::kMillisecond);

// The worker's share: the write of one charge and the reload of the month, waited for here.
void BM_WriteAndReloadTheMonth(benchmark::State& state) {
    const qint64 planId = big->screen->computed()->data.plan.id;
    qint64 cents = 1000;
    for (auto _ : state) {
        cents = cents == 1000 ? 2000 : 1000;
        big->months.updatePayPeriodItem(big->itemId, {.amountCents = cents}).waitForFinished();
        benchmark::DoNotOptimize(big->months.loadMonthData(planId).result());
    }
}
BENCHMARK(BM_WriteAndReloadTheMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

// One press of Tab in that month: the controls of the whole screen in reading order, and the
// focus moved to the next one (then back, with Shift+Tab).
void BM_TabToTheNextControl(benchmark::State& state) {
    LedgerTable* ledger = big->screen->findChild<LedgerTable*>();
    ledger->block(big->paycheckId)
        ->itemRow(big->itemId)
        ->chargeCell()
        ->setFocus(Qt::TabFocusReason);
    bool forward = true;
    for (auto _ : state) {
        focusNextInReadingOrder(big->screen.get(), forward);
        forward = !forward;
    }
}
BENCHMARK(BM_TabToTheNextControl)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    big = std::make_unique<BigMonthOnScreen>();
    fill(*big);
    big->screen = std::make_unique<DashboardScreen>(big->db, big->prefs, big->clock);
    big->screen->resize(1280, 800);
    big->screen->show();
    spinUntil([] {
        auto* ledger = big->screen->findChild<LedgerTable*>();
        return ledger->blocks().size() == 40 && ledger->billRows().size() == 150;
    });
    QCoreApplication::sendPostedEvents();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    big.reset();
    return 0;
}
