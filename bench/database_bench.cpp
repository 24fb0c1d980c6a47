// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a large month through the database worker, the write-then-reload round trip that
// every edit in the program makes, and what recording changes for undo costs there.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "database/app_database.h"
#include "database/month_dao.h"
#include "database/recorded_change.h"
#include "database/statements.h"
#include "database/tables.h"

using namespace Qt::StringLiterals;

namespace {

struct BigMonth {
    QTemporaryDir dir;
    AppDatabase db{dir.filePath(u"tally_nest.sqlite"_s)};
    MonthDao months{db, [] { return QDateTime(QDate(2025, 3, 14), QTime(9, 0)); }};
    qint64 planId = 0;
    qint64 someItemId = 0;
};

std::unique_ptr<BigMonth> bigMonth;

// 40 paychecks of 25 items, 150 bills, 60 payouts and 60 misc items, written in one transaction.
void fillBigMonth(BigMonth& month) {
    month.planId = month.months.getOrCreateCurrentMonth().result().id;
    const qint64 planId = month.planId;
    month.someItemId =
        month.db
            .transaction([planId](SQLite::Database& db) {
                const QDateTime date(QDate(2025, 3, 1), QTime(0, 0));
                qint64 itemId = 0;
                for (int p = 0; p < 40; ++p) {
                    const qint64 paycheck = insertRow(
                        db, tables::paycheckDefinitions,
                        PaycheckDefinitionsCompanion::insert(planId, p + 1, date, 250000, p + 1));
                    for (int i = 0; i < 25; ++i) {
                        auto item = PayPeriodItemsCompanion::insert(paycheck,
                                                                    u"Groceries and other things"_s,
                                                                    4250 + i, date.addDays(i), i);
                        item.comment = std::optional<QString>(u"weekly"_s);
                        itemId = insertRow(db, tables::payPeriodItems, item);
                    }
                }
                for (int b = 0; b < 150; ++b) {
                    auto bill = BillDefinitionsCompanion::insert(planId, u"Bill %1"_s.arg(b),
                                                                 1 + b % 28, 10000 + b, b);
                    bill.subtitle = std::optional<QString>(u"account"_s);
                    bill.outstandingBalanceCents = std::optional<qint64>(500000);
                    insertRow(db, tables::billDefinitions, bill);
                }
                for (int o = 0; o < 60; ++o) {
                    insertRow(db, tables::payouts,
                              PayoutsCompanion::insert(planId, o % 2, u"Event"_s, 7500, date, o));
                }
                for (int m = 0; m < 60; ++m) {
                    insertRow(db, tables::miscItems,
                              MiscItemsCompanion::insert(planId, u"Coffee"_s, 450, m));
                }
                return itemId;
            })
            .result();
}

void BM_LoadMonthData(benchmark::State& state) {
    for (auto _ : state) {
        const MonthData data = bigMonth->months.loadMonthData(bigMonth->planId).result();
        benchmark::DoNotOptimize(data.paychecks.size());
    }
}
BENCHMARK(BM_LoadMonthData)->UseRealTime()->Unit(benchmark::kMillisecond);

// One edit as the screens make it: update one item's amount, then reload the whole month.
void BM_WriteThenReload(benchmark::State& state) {
    qint64 amount = 0;
    for (auto _ : state) {
        PayPeriodItemsCompanion change;
        change.amountCents = ++amount;
        bigMonth->months.updatePayPeriodItem(bigMonth->someItemId, change).waitForFinished();
        const MonthData data = bigMonth->months.loadMonthData(bigMonth->planId).result();
        benchmark::DoNotOptimize(data.paychecks.size());
    }
}
BENCHMARK(BM_WriteThenReload)->UseRealTime()->Unit(benchmark::kMillisecond);

// The cost of the hop to the worker and back alone.
void BM_EmptyJobRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        bigMonth->db.run([](SQLite::Database&) { return 1; }).waitForFinished();
    }
}
BENCHMARK(BM_EmptyJobRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The disk's flush after each commit takes anything from 3 to 80 ms on a busy machine, which
// hides the cost of recording; the two write benchmarks below run without it, so that their
// difference is what recording adds.
class WithoutDiskFlush {
public:
    WithoutDiskFlush() {
        _previous = bigMonth->db
                        .run([](SQLite::Database& db) {
                            const int level = db.execAndGet("PRAGMA synchronous;").getInt();
                            db.exec("PRAGMA synchronous = OFF;");
                            return level;
                        })
                        .result();
    }
    ~WithoutDiskFlush() {
        bigMonth->db
            .run([level = _previous](SQLite::Database& db) {
                db.exec("PRAGMA synchronous = " + std::to_string(level) + ';');
            })
            .waitForFinished();
    }

private:
    int _previous = 2;
};

// One cell edit of the large month as the screens make it, its change recorded for undo ...
void BM_ItemWriteRecorded(benchmark::State& state) {
    const WithoutDiskFlush noFlush;
    qint64 amount = 0;
    for (auto _ : state) {
        PayPeriodItemsCompanion change;
        change.amountCents = ++amount;
        bigMonth->months.updatePayPeriodItem(bigMonth->someItemId, change).waitForFinished();
        state.PauseTiming();
        QCoreApplication::processEvents();  // hands the recorded change over, as the window does
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ItemWriteRecorded)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ... and the same statement left out of the history: the difference is the recording.
void BM_ItemWriteUnrecorded(benchmark::State& state) {
    const WithoutDiskFlush noFlush;
    qint64 amount = 0;
    const qint64 id = bigMonth->someItemId;
    for (auto _ : state) {
        PayPeriodItemsCompanion change;
        change.amountCents = ++amount;
        bigMonth->db
            .runUnrecorded([id, change](SQLite::Database& db) {
                return updateRow(db, tables::payPeriodItems, id, change);
            })
            .waitForFinished();
    }
}
BENCHMARK(BM_ItemWriteUnrecorded)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Undoing the delete of the whole large month: one job that puts every row back.
void BM_UndoMonthDelete(benchmark::State& state) {
    std::optional<RecordedChange> deleted;
    QObject receiver;
    QObject::connect(&bigMonth->db, &AppDatabase::changeRecorded, &receiver,
                     [&](const RecordedChange& change) { deleted = change; });
    bigMonth->months.deleteMonth(bigMonth->planId).waitForFinished();
    QCoreApplication::processEvents();
    if (!deleted) {
        state.SkipWithError("the month delete was not recorded");
        return;
    }
    const RecordedChange undo = deleted->inverse();
    for (auto _ : state) {
        bigMonth->db.applyChange(undo, bigMonth->db.fileGeneration()).waitForFinished();
        state.PauseTiming();
        bigMonth->db.applyChange(*deleted, bigMonth->db.fileGeneration()).waitForFinished();
        state.ResumeTiming();
    }
    // The month stays for the benchmarks after this one.
    bigMonth->db.applyChange(undo, bigMonth->db.fileGeneration()).waitForFinished();
    state.counters["rows"] = double(deleted->rows().size());
}
BENCHMARK(BM_UndoMonthDelete)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bigMonth = std::make_unique<BigMonth>();
    fillBigMonth(*bigMonth);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bigMonth.reset();
    return 0;
}
