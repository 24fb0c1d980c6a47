// SPDX-License-Identifier: GPL-3.0-or-later
// One edit of a pay-period item's charge through the whole loop the program runs (the charge
// cell's save action writes the amount, the dashboard reloads and reassembles the month, and
// the ledger updates its rows in place, lays out and paints), and one press of Tab, each in an
// ordinary month (3 paychecks of 8 items, 15 bills) and in a large one (40 paychecks of 25 items,
// 150 bills). A focus change between two plain line edits is the floor of any Tab press. All
// of them run in this one program, so that each figure reads as a ratio to the others of the
// same run, whatever else the machine is doing.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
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

struct MonthShape {
    int paychecks;
    int itemsPerPaycheck;
    int bills;
};

// The benchmarks' argument picks the month.
constexpr std::array<MonthShape, 2> shapes{{{3, 8, 15}, {40, 25, 150}}};
constexpr std::array<const char*, 2> shapeNames{"ordinary", "large"};

struct MonthOnScreen {
    QTemporaryDir dir;
    AppDatabase db{dir.filePath(u"tally_nest.sqlite"_s)};
    QSettings prefs{dir.filePath(u"tally-nest.conf"_s), QSettings::IniFormat};
    Clock clock = [] { return QDateTime(QDate(2026, 3, 14), QTime(9, 0)); };
    MonthDao months{db, clock};
    qint64 paycheckId = 0;
    qint64 itemId = 0;
    std::unique_ptr<DashboardScreen> screen;
};

std::array<std::unique_ptr<MonthOnScreen>, 2> onScreen;

void spinUntil(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The month's paychecks, items and bills, written in one transaction.
void fill(MonthOnScreen& month, MonthShape shape) {
    const qint64 planId = month.months.getOrCreateCurrentMonth().result().id;
    const auto ids =
        month.db
            .transaction([planId, shape](SQLite::Database& db) {
                qint64 paycheck = 0;
                qint64 item = 0;
                for (int p = 0; p < shape.paychecks; ++p) {
                    const QDateTime payday = QDate(2026, 3, 1 + p % 28).startOfDay();
                    paycheck = insertRow(
                        db, tables::paycheckDefinitions,
                        PaycheckDefinitionsCompanion::insert(planId, p + 1, payday, 250000, p + 1));
                    for (int i = 0; i < shape.itemsPerPaycheck; ++i) {
                        auto change =
                            PayPeriodItemsCompanion::insert(paycheck, u"Item %1.%2"_s.arg(p).arg(i),
                                                            4250 + i, payday.addDays(i % 3), i);
                        change.comment = std::optional<QString>(u"weekly"_s);
                        item = insertRow(db, tables::payPeriodItems, change);
                    }
                }
                for (int b = 0; b < shape.bills; ++b) {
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

std::unique_ptr<MonthOnScreen> showMonth(MonthShape shape) {
    auto month = std::make_unique<MonthOnScreen>();
    fill(*month, shape);
    month->screen = std::make_unique<DashboardScreen>(month->db, month->prefs, month->clock);
    month->screen->resize(1280, 800);
    month->screen->show();
    spinUntil([&] {
        auto* ledger = month->screen->findChild<LedgerTable*>();
        return ledger->blocks().size() == shape.paychecks &&
               ledger->billRows().size() == shape.bills;
    });
    QCoreApplication::sendPostedEvents();
    return month;
}

// The benchmark's month, in front as the user's window is, with the others hidden.
MonthOnScreen& front(benchmark::State& state) {
    const auto index = static_cast<std::size_t>(state.range(0));
    for (std::size_t i = 0; i < onScreen.size(); ++i) {
        onScreen[i]->screen->setVisible(i == index);
    }
    MonthOnScreen& month = *onScreen[index];
    month.screen->activateWindow();
    spinUntil([&] { return QApplication::activeWindow() == month.screen.get(); });
    QCoreApplication::sendPostedEvents();
    state.counters["rows"] = static_cast<double>(
        shapes[index].paychecks * shapes[index].itemsPerPaycheck + shapes[index].bills);
    return month;
}

void bothMonths(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("month")->Arg(0)->Arg(1);
}

void BM_EditItemChargeThroughTheWholeLoop(benchmark::State& state) {
    MonthOnScreen& month = front(state);
    LedgerTable* ledger = month.screen->findChild<LedgerTable*>();
    // Every repetition runs this function anew: the amount alternates across them.
    static std::array<qint64, 2> cents{1000, 1000};
    qint64& amount = cents[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        EntryRow* row = ledger->block(month.paycheckId)->itemRow(month.itemId);
        InlineEditCell* charge = row->chargeCell();
        amount = amount == 1000 ? 2000 : 1000;
        const QString expected = money::formatCharge(-amount);
        // What Enter in the charge cell runs.
        charge->config().onSave(money::amountEditText(amount));
        spinUntil([&] { return charge->displayText() == expected; });
        // The layout and painting that the new figures ask for.
        QCoreApplication::sendPostedEvents();
    }
}
// The CPU column is the UI thread's time.
BENCHMARK(BM_EditItemChargeThroughTheWholeLoop)
    ->Apply(bothMonths)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(41)
    ->ReportAggregatesOnly(true);
// The same loop with the CPU column counting every thread of the process, the database
// worker's included: the figure that other programs on the machine cannot inflate.
BENCHMARK(BM_EditItemChargeThroughTheWholeLoop)
    ->Name("BM_EditItemChargeThroughTheWholeLoop/process_cpu")
    ->Apply(bothMonths)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(41)
    ->ReportAggregatesOnly(true);

// Two computed months that differ in one item's charge, for the shares of the loop below.
std::array<engine::ComputedMonth, 2> twoEditedMonths(const MonthOnScreen& month) {
    const engine::ComputedMonth& shown = *month.screen->computed();
    const QList<PaymentRule> noRules;
    std::array<engine::ComputedMonth, 2> months;
    for (qsizetype i = 0; i < 2; ++i) {
        MonthData data = shown.data;
        data.paychecks.last().items.last().amountCents = 3000 + i;
        months[i] = engine::assembleMonth(data, noRules);
    }
    return months;
}

// The assembly's share: the month's figures computed anew from loaded data.
void BM_AssembleTheMonth(benchmark::State& state) {
    const MonthOnScreen& month = front(state);
    const MonthData data = month.screen->computed()->data;
    const QList<PaymentRule> noRules;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::assembleMonth(data, noRules));
    }
}
BENCHMARK(BM_AssembleTheMonth)->Apply(bothMonths)->Unit(benchmark::kMillisecond);

// The ledger's own share of that loop: a new computed month with one charge changed, shown
// by updating the rows in place, then laid out and painted.
void BM_LedgerShowsAnEditedMonth(benchmark::State& state) {
    const MonthOnScreen& month = front(state);
    LedgerTable* ledger = month.screen->findChild<LedgerTable*>();
    const auto months = twoEditedMonths(month);
    std::size_t next = 0;
    for (auto _ : state) {
        ledger->setInputs(months[next]);
        QCoreApplication::sendPostedEvents();
        next = 1 - next;
    }
}
BENCHMARK(BM_LedgerShowsAnEditedMonth)->Apply(bothMonths)->Unit(benchmark::kMillisecond);

// The bills panel's share: the same month again, whose bills did not change.
void BM_BillsPanelShowsAnEditedMonth(benchmark::State& state) {
    const MonthOnScreen& month = front(state);
    BillsPanel* panel = month.screen->findChild<BillsPanel*>();
    const auto months = twoEditedMonths(month);
    std::size_t next = 0;
    for (auto _ : state) {
        const engine::ComputedMonth& shown = months[next];
        panel->setInputs(shown.data.bills, shown.data.plan.id, shown.solverResult);
        QCoreApplication::sendPostedEvents();
        next = 1 - next;
    }
}
BENCHMARK(BM_BillsPanelShowsAnEditedMonth)->Apply(bothMonths)->Unit(benchmark::kMillisecond);

// The worker's share: the write of one charge and the reload of the month, waited for here.
void BM_WriteAndReloadTheMonth(benchmark::State& state) {
    MonthOnScreen& month = front(state);
    const qint64 planId = month.screen->computed()->data.plan.id;
    qint64 cents = 1000;
    for (auto _ : state) {
        cents = cents == 1000 ? 2000 : 1000;
        month.months.updatePayPeriodItem(month.itemId, {.amountCents = cents}).waitForFinished();
        benchmark::DoNotOptimize(month.months.loadMonthData(planId).result());
    }
}
BENCHMARK(BM_WriteAndReloadTheMonth)
    ->Apply(bothMonths)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One press of Tab in the month: the focus moved from an item's charge to the next control of
// the screen in reading order (then back, with Shift+Tab), with what the screen does on a
// change of focus, and the layout and painting that follow.
void BM_TabToTheNextControl(benchmark::State& state) {
    MonthOnScreen& month = front(state);
    LedgerTable* ledger = month.screen->findChild<LedgerTable*>();
    ledger->block(month.paycheckId)
        ->itemRow(month.itemId)
        ->chargeCell()
        ->setFocus(Qt::TabFocusReason);
    QCoreApplication::sendPostedEvents();
    bool forward = true;
    for (auto _ : state) {
        focusNextInReadingOrder(month.screen.get(), forward);
        // The layout and painting that the move asks for.
        QCoreApplication::sendPostedEvents();
        forward = !forward;
    }
}
BENCHMARK(BM_TabToTheNextControl)->Apply(bothMonths)->Unit(benchmark::kMicrosecond);

// The floor: the focus moved between two plain line edits in a window of their own.
void BM_FocusBetweenTwoPlainLineEdits(benchmark::State& state) {
    for (const auto& month : onScreen) {
        month->screen->hide();
    }
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    std::array<QLineEdit*, 2> edits{new QLineEdit, new QLineEdit};
    for (QLineEdit* edit : edits) {
        layout->addWidget(edit);
    }
    window.show();
    window.activateWindow();
    spinUntil([&] { return QApplication::activeWindow() == &window; });
    QCoreApplication::sendPostedEvents();
    std::size_t next = 0;
    for (auto _ : state) {
        edits[next]->setFocus(next == 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        QCoreApplication::sendPostedEvents();
        next = 1 - next;
    }
}
BENCHMARK(BM_FocusBetweenTwoPlainLineEdits)->Unit(benchmark::kMicrosecond);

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
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        onScreen[i] = showMonth(shapes[i]);
        benchmark::AddCustomContext(
            u"month %1"_s.arg(i).toStdString(),
            u"%1: %2 paychecks of %3 items, %4 bills"_s.arg(QLatin1StringView(shapeNames[i]))
                .arg(shapes[i].paychecks)
                .arg(shapes[i].itemsPerPaycheck)
                .arg(shapes[i].bills)
                .toStdString());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& month : onScreen) {
        month.reset();
    }
    return 0;
}
