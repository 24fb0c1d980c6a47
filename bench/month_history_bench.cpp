// SPDX-License-Identifier: GPL-3.0-or-later
// The two reads the dashboard makes over and over, the reload of the shown month and the list of
// months, in a file holding one month and in one holding a hundred years of months; a verified
// backup of each, and the look for other programs' changes that runs before every job. The jobs
// go through the database worker, so the calling thread only waits: wall time is what counts.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <array>
#include <map>
#include <memory>

#include "database/app_database.h"
#include "database/month_dao.h"
#include "database/outside_changes.h"
#include "database/statements.h"
#include "database/tables.h"

using namespace Qt::StringLiterals;

namespace {

// A file of `monthCount` consecutive months ending with December 2025, the month shown.
struct History {
    QTemporaryDir dir;
    AppDatabase db{dir.filePath(u"tally_nest.sqlite"_s)};
    MonthDao months{db, [] { return QDateTime(QDate(2025, 12, 14), QTime(9, 0)); }};
    qint64 shownPlanId = 0;
};

QDateTime midnight(QDate date) {
    return QDateTime(date, QTime(0, 0));
}

// One month as a household keeps it: 3 paychecks of 8 items, 15 bills, 4 payment rules,
// 6 payouts (3 in each section) and 5 misc items. Returns the plan's id.
qint64 writeMonth(SQLite::Database& db, QDate first, std::optional<qint64> clonedFrom) {
    static const std::array<QString, 8> itemNames = {
        u"Groceries"_s, u"Fuel"_s, u"Pharmacy"_s,     u"Phone top-up"_s,
        u"Haircut"_s,   u"Gift"_s, u"Transit pass"_s, u"Hardware store"_s};
    static const std::array<QString, 15> billNames = {
        u"Rent"_s,           u"Electricity"_s,   u"Water"_s,      u"Internet"_s,
        u"Mobile phone"_s,   u"Car insurance"_s, u"Car loan"_s,   u"Student loan"_s,
        u"Visa card"_s,      u"Store card"_s,    u"Streaming"_s,  u"Gym"_s,
        u"Home insurance"_s, u"Personal loan"_s, u"Council tax"_s};

    auto plan = MonthPlansCompanion::insert(first.year(), first.month());
    plan.openingBalanceCents = 184250;
    plan.eatingOutBudgetCents = 20000;
    plan.clonedFromId = clonedFrom;
    const qint64 planId = insertRow(db, tables::monthPlans, plan);

    const std::array<int, 3> payDays = {1, 15, 28};
    for (int p = 0; p < 3; ++p) {
        const QDateTime payDate = midnight(first.addDays(payDays[p] - 1));
        const qint64 paycheckId =
            insertRow(db, tables::paycheckDefinitions,
                      PaycheckDefinitionsCompanion::insert(planId, p + 1, payDate, 215000, p + 1));
        for (int i = 0; i < 8; ++i) {
            auto item = PayPeriodItemsCompanion::insert(paycheckId, itemNames[i], 1250 + 733 * i,
                                                        payDate.addDays(i), i);
            if (i % 3 == 0) {
                item.comment = std::optional<QString>(u"split with Sam"_s);
            }
            item.isPaid = i < 5;
            insertRow(db, tables::payPeriodItems, item);
        }
    }

    QList<qint64> loanBills;
    for (int b = 0; b < 15; ++b) {
        auto bill = BillDefinitionsCompanion::insert(planId, billNames[b], 1 + (b * 7) % 28,
                                                     4500 + 2600 * b, b);
        if (b % 4 == 1) {
            bill.subtitle = std::optional<QString>(u"account ending 4821"_s);
        }
        bill.isAutoPay = b % 2 == 0;
        bill.isPaid = b < 6;
        bill.priority = b % 3;
        if (b >= 6 && b <= 9) {
            bill.outstandingBalanceCents = std::optional<qint64>(125000 * b);
            bill.balanceType = std::optional<qint64>(b % 4);
        }
        if (b == 13) {
            bill.amountOverrideCents = std::optional<qint64>(61000);
        }
        const qint64 billId = insertRow(db, tables::billDefinitions, bill);
        if (b >= 6 && b <= 9) {
            loanBills.append(billId);
        }
    }

    for (int r = 0; r < loanBills.size(); ++r) {
        auto rule = PaymentRulesCompanion::insert(planId, loanBills[r], r % 4, r % 3, r);
        rule.minimumAmountCents = std::optional<qint64>(5000);
        rule.multiplier = std::optional<double>(1.5);
        insertRow(db, tables::paymentRules, rule);
    }

    for (int o = 0; o < 6; ++o) {
        auto payout = PayoutsCompanion::insert(planId, o % 2, u"Event %1"_s.arg(o), 7500 + 1000 * o,
                                               midnight(first.addDays(3 * o)), o / 2);
        payout.comment = std::optional<QString>(u"booked"_s);
        insertRow(db, tables::payouts, payout);
    }

    for (int m = 0; m < 5; ++m) {
        auto misc = MiscItemsCompanion::insert(planId, u"Coffee and snacks"_s, 450 + 100 * m, m);
        misc.isRecurring = m < 3;
        insertRow(db, tables::miscItems, misc);
    }
    return planId;
}

std::unique_ptr<History> makeHistory(int monthCount) {
    auto history = std::make_unique<History>();
    history->shownPlanId = history->db
                               .transaction([monthCount](SQLite::Database& db) {
                                   const QDate last(2025, 12, 1);
                                   std::optional<qint64> previous;
                                   for (int back = monthCount - 1; back >= 0; --back) {
                                       previous = writeMonth(db, last.addMonths(-back), previous);
                                   }
                                   return *previous;
                               })
                               .result();
    return history;
}

// Files are written once per size and shared by the benchmarks of that size.
std::map<int, std::unique_ptr<History>> histories;

History& historyOf(int monthCount) {
    auto& history = histories[monthCount];
    if (!history) {
        history = makeHistory(monthCount);
    }
    return *history;
}

// The reload that follows every edit.
void BM_ReloadShownMonth(benchmark::State& state) {
    History& history = historyOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const MonthData data = history.months.loadMonthData(history.shownPlanId).result();
        benchmark::DoNotOptimize(data.paychecks.size());
    }
}
BENCHMARK(BM_ReloadShownMonth)
    ->ArgName("months")
    ->Arg(1)
    ->Arg(1200)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The list of months behind the month grid, as its watch delivers it on the calling thread.
void BM_MonthList(benchmark::State& state) {
    History& history = historyOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QObject owner;
        QEventLoop loop;
        qsizetype delivered = 0;
        history.months.watchAllMonths(&owner, [&](const QList<MonthListEntry>& months) {
            delivered = months.size();
            loop.quit();
        });
        loop.exec();
        benchmark::DoNotOptimize(delivered);
    }
}
BENCHMARK(BM_MonthList)
    ->ArgName("months")
    ->Arg(1)
    ->Arg(1200)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// One verified backup: the copy, its integrity check and version read-back, and the pruning.
void BM_Backup(benchmark::State& state) {
    History& history = historyOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto taken = history.db.backUp().result();
        benchmark::DoNotOptimize(taken.sizeBytes);
    }
}
BENCHMARK(BM_Backup)->ArgName("months")->Arg(1)->Arg(1200)->UseRealTime()->Unit(
    benchmark::kMillisecond);

// One look for changes by other programs: the path's device and inode, and the data version.
void BM_OutsideChangeCheck(benchmark::State& state) {
    History& history = historyOf(1200);
    SQLite::Database connection(history.db.filePath().toStdString(), SQLite::OPEN_READWRITE);
    database_detail::OutsideChanges changes;
    changes.start(connection, history.db.filePath());
    for (auto _ : state) {
        benchmark::DoNotOptimize(changes.check());
    }
    changes.stop();
}
BENCHMARK(BM_OutsideChangeCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    histories.clear();
    return 0;
}
