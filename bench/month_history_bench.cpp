// SPDX-License-Identifier: GPL-3.0-or-later
// The two reads the dashboard makes over and over, the reload of the shown month and the list of
// months, in a file holding one month and in one holding a hundred years of months; a verified
// backup of each, and the look for other programs' changes that runs before every job. The jobs
// go through the database worker, so the calling thread only waits: wall time is what counts.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "database/app_database.h"
#include "database/month_dao.h"
#include "database/outside_changes.h"
#include "household_month.h"

using namespace Qt::StringLiterals;

namespace {

// A file of `monthCount` consecutive months ending with December 2025, the month shown.
struct History {
    QTemporaryDir dir;
    AppDatabase db{dir.filePath(u"tally_nest.sqlite"_s)};
    MonthDao months{db, [] { return QDateTime(QDate(2025, 12, 14), QTime(9, 0)); }};
    qint64 shownPlanId = 0;
};

std::unique_ptr<History> makeHistory(int monthCount) {
    auto history = std::make_unique<History>();
    history->shownPlanId = history->db
                               .transaction([monthCount](SQLite::Database& db) {
                                   const QDate last(2025, 12, 1);
                                   std::optional<qint64> previous;
                                   for (int back = monthCount - 1; back >= 0; --back) {
                                       previous =
                                           writeHouseholdMonth(db, last.addMonths(-back), previous);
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
