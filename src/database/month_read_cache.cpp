// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/month_read_cache.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>

#include "database/dao_support.h"
#include "database/month_data_reader.h"
#include "database/statements.h"
#include "database/tables.h"

using namespace Qt::StringLiterals;

namespace database_detail {

namespace {

// Keeps the month last read and answers the next read by fetching just the rows changed since.
// readMonthData() asks the cache set for the calling thread, or reads the whole month where none
// is set. Between reads, follow() gathers the changed ids; read() checks that the kept month still
// fits the connection, the plan and the data version, then _catchUp() hands the ids to a
// MonthPatch table by table. A failed check leads to a whole read, and an exception drops the kept
// month. Patched lists must end in the whole read's order.
thread_local MonthReadCache* servingCache = nullptr;

// Past this many changed rows (a month cloned, deleted, or a restore's worth of undo), a whole
// read costs about the same and is simpler to trust.
constexpr qsizetype mostRowsFollowed = 64;

// SQLite moves this number when another connection commits, not when this one does. The
// connection's own commits therefore have to arrive through follow().
long long dataVersion(SQLite::Database& db) {
    SQLite::Statement query(db, "PRAGMA data_version;");
    query.executeStep();
    return query.getColumn(0).getInt64();
}

// None means the row no longer exists, which the patch steps treat as a deletion. The table name
// is put into the text because SQL cannot bind a name; the id is bound.
template <typename Record>
std::optional<Record> selectById(SQLite::Database& db, QStringView table, qint64 id,
                                 Record (*read)(const SQLite::Statement&, const QString&,
                                                StoredDates*)) {
    const QByteArray sql = (u"SELECT * FROM "_s + quoted(table) + u" WHERE \"id\" = ?;"_s).toUtf8();
    const QList<Record> rows = dao_support::selectRows(db, sql.constData(), {id}, read);
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return rows.first();
}

// The month's order of each list, as the whole read's ORDER BY gives it.
template <typename Record>
void sortBySortOrder(QList<Record>& rows) {
    // The id settles equal sort orders, which std::sort alone would leave in an unspecified order:
    // (2, id 9), (1, id 7), (1, id 4) becomes ids 4, 7, 9.
    std::sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        return std::pair(a.sortOrder, a.id) < std::pair(b.sortOrder, b.id);
    });
}

// The due day outweighs the sort order: a bill due on day 5 with sort order 3 comes before one due
// on day 10 with sort order 1.
void sortBills(QList<BillDefinition>& bills) {
    std::sort(bills.begin(), bills.end(), [](const BillDefinition& a, const BillDefinition& b) {
        return std::tuple(a.dueDay, a.sortOrder, a.id) < std::tuple(b.dueDay, b.sortOrder, b.id);
    });
}

template <typename Record>
bool removeById(QList<Record>& rows, qint64 id) {
    return rows.removeIf([id](const Record& row) { return row.id == id; }) > 0;
}

// The rows of `table` that the connection changed, in no order.
QList<qint64> changedIn(const ChangedRows& changed, QStringView table) {
    // A table without changes gives an empty list, which leaves its patch step with nothing to do.
    const auto found = changed.byTable.constFind(table.toString());
    return found == changed.byTable.cend() ? QList<qint64>() : found->values();
}

// Edits the kept month in place. Steps look up the current row by id and compare its parent with
// what the month holds, so inserts, updates, deletes and moves need no telling apart. A throw can
// leave the month half patched; MonthReadCache::read() then discards it.
class MonthPatch {
public:
    MonthPatch(SQLite::Database& db, MonthData& month) : _db(db), _month(month) {}

    // False when the plan's own row is gone: the whole read that follows then throws for the
    // missing plan. Changes to other months' plans are ignored.
    bool plan(const QList<qint64>& ids) {
        if (!ids.contains(_month.plan.id)) {
            return true;
        }
        const auto plan = selectById(_db, tables::monthPlans, _month.plan.id, &readMonthPlan);
        if (!plan) {
            return false;
        }
        _month.plan = *plan;
        return true;
    }

    void paychecks(const QList<qint64>& ids) {
        for (const qint64 id : ids) {
            const auto row =
                selectById(_db, tables::paycheckDefinitions, id, &readPaycheckDefinition);
            const auto at = std::find_if(
                _month.paychecks.begin(), _month.paychecks.end(),
                [id](const PaycheckWithItems& period) { return period.paycheck.id == id; });
            const bool belongs = row && row->monthPlanId == _month.plan.id;
            if (at != _month.paychecks.end() && belongs) {
                // Only the paycheck's own columns are replaced; its items stay and are brought up
                // to date by items().
                at->paycheck = *row;
            } else if (at != _month.paychecks.end()) {
                _month.paychecks.erase(at);
            } else if (belongs) {
                // A paycheck new to this month brings its items along, as they may not be among
                // the changed rows.
                _month.paychecks.append({*row, itemsOf(id)});
            }
        }
        if (!ids.isEmpty()) {
            std::sort(_month.paychecks.begin(), _month.paychecks.end(),
                      [](const PaycheckWithItems& a, const PaycheckWithItems& b) {
                          return std::pair(a.paycheck.sortOrder, a.paycheck.id) <
                                 std::pair(b.paycheck.sortOrder, b.paycheck.id);
                      });
        }
    }

    // Each paycheck is visited because an item can move between them. If item 7 goes from paycheck
    // 1 to paycheck 2, the first holds it and loses it, and the second does not hold it and gains
    // it.
    void items(const QList<qint64>& ids) {
        for (const qint64 id : ids) {
            const auto row = selectById(_db, tables::payPeriodItems, id, &readPayPeriodItem);
            for (PaycheckWithItems& period : _month.paychecks) {
                const bool holds = std::any_of(period.items.cbegin(), period.items.cend(),
                                               [id](const PayPeriodItem& i) { return i.id == id; });
                const bool belongs = row && row->paycheckId == period.paycheck.id;
                if (holds) {
                    // Taken out before the append below, so an updated item, or one just loaded
                    // with its paycheck, is not listed twice.
                    removeById(period.items, id);
                }
                if (belongs) {
                    period.items.append(*row);
                }
                if (holds || belongs) {
                    sortBySortOrder(period.items);
                }
            }
        }
    }

    void bills(const QList<qint64>& ids) {
        for (const qint64 id : ids) {
            const auto row = selectById(_db, tables::billDefinitions, id, &readBillDefinition);
            // Removed whatever became of the row; it returns only if it still exists and belongs
            // to this month.
            removeById(_month.bills, id);
            if (row && row->monthPlanId == _month.plan.id) {
                _month.bills.append(*row);
            }
        }
        if (!ids.isEmpty()) {
            sortBills(_month.bills);
        }
    }

    void payouts(const QList<qint64>& ids) {
        for (const qint64 id : ids) {
            const auto row = selectById(_db, tables::payouts, id, &readPayout);
            // Removed from both lists, since an update may have changed the position: from 0 to 1
            // moves a payout from important to notable.
            removeById(_month.importantPayouts, id);
            removeById(_month.notablePayouts, id);
            // Only the two known sections, as in a whole read.
            if (row && row->monthPlanId == _month.plan.id && row->position == 0) {
                _month.importantPayouts.append(*row);
            } else if (row && row->monthPlanId == _month.plan.id && row->position == 1) {
                _month.notablePayouts.append(*row);
            }
        }
        if (!ids.isEmpty()) {
            sortBySortOrder(_month.importantPayouts);
            sortBySortOrder(_month.notablePayouts);
        }
    }

    void miscItems(const QList<qint64>& ids) {
        for (const qint64 id : ids) {
            const auto row = selectById(_db, tables::miscItems, id, &readMiscItem);
            removeById(_month.miscItems, id);
            if (row && row->monthPlanId == _month.plan.id) {
                _month.miscItems.append(*row);
            }
        }
        if (!ids.isEmpty()) {
            sortBySortOrder(_month.miscItems);
        }
    }

private:
    QList<PayPeriodItem> itemsOf(qint64 paycheckId) {
        return dao_support::selectRows(_db, selectItemsOfPaycheckSql, {paycheckId},
                                       &readPayPeriodItem);
    }

    SQLite::Database& _db;
    MonthData& _month;
};

}  // namespace

// Only the pointer is kept, so this cache must outlive the reads on its thread.
void MonthReadCache::serveThisThread() {
    servingCache = this;
}

MonthReadCache* MonthReadCache::ofThisThread() {
    return servingCache;
}

MonthData MonthReadCache::read(SQLite::Database& db, qint64 monthPlanId) {
    try {
        // The order matters: the later tests use the kept month, and _catchUp() comes last because
        // it alters it.
        if (_month && _connection == db.getHandle() && _month->plan.id == monthPlanId &&
            dataVersion(db) == _dataVersion && _catchUp(db)) {
            _changed = {};
            // The caller gets a copy; its lists share their data with the kept month until a later
            // patch detaches them.
            return *_month;
        }
        return _readWhole(db, monthPlanId);
    } catch (...) {
        // Half brought up to date is no state to start from.
        forget();
        throw;
    }
}

MonthData MonthReadCache::_readWhole(SQLite::Database& db, qint64 monthPlanId) {
    forget();
    // Taken before the rows: a commit by another program during the read then shows as a moved
    // version next time, instead of going unnoticed.
    const long long version = dataVersion(db);
    MonthData month = selectMonthData(db, monthPlanId);
    // Set only once the read has succeeded, so a throw leaves the cache empty.
    _connection = db.getHandle();
    _dataVersion = version;
    _month = month;
    return month;
}

bool MonthReadCache::_catchUp(SQLite::Database& db) {
    if (_changed.isEmpty()) {
        return true;
    }
    // Exactly 64 changed rows are still followed; 65 lead to a whole read.
    if (_changed.rowCount() > mostRowsFollowed) {
        return false;
    }
    MonthPatch patch(db, *_month);
    if (!patch.plan(changedIn(_changed, tables::monthPlans))) {
        return false;
    }
    // Paychecks first: an item belongs to the month through its paycheck.
    patch.paychecks(changedIn(_changed, tables::paycheckDefinitions));
    patch.items(changedIn(_changed, tables::payPeriodItems));
    patch.bills(changedIn(_changed, tables::billDefinitions));
    patch.payouts(changedIn(_changed, tables::payouts));
    patch.miscItems(changedIn(_changed, tables::miscItems));
    return true;
}

void MonthReadCache::follow(const ChangedRows& changed) {
    // With no month kept the next read is a whole one anyway, so there is nothing to collect.
    if (_month) {
        _changed.unite(changed);
    }
}

void MonthReadCache::forget() {
    _connection = nullptr;
    _dataVersion = 0;
    _month.reset();
    _changed = {};
}

}  // namespace database_detail

MonthData readMonthData(SQLite::Database& db, qint64 monthPlanId) {
    if (auto* cache = database_detail::MonthReadCache::ofThisThread()) {
        return cache->read(db, monthPlanId);
    }
    return selectMonthData(db, monthPlanId);
}
