// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/month_clone.h"

#include <QHash>
#include <limits>
#include <stdexcept>

#include "database/companions.h"
#include "database/dao_support.h"
#include "database/month_data_reader.h"
#include "database/statements.h"
#include "database/table_layouts.h"
#include "database/tables.h"

using dao_support::selectRows;
using namespace Qt::StringLiterals;

namespace {

// Takes the row of a lookup by id. An empty result becomes an exception with `missing` as its
// text, because first() may not be called on an empty list; thrown inside the clone's transaction,
// it also ends the clone.
template <typename Record>
Record onlyRow(const QList<Record>& rows, const char* missing) {
    if (rows.isEmpty()) {
        throw std::runtime_error(missing);
    }
    return rows.first();
}

// The new ids the copies name: the new month's, and each copied bill's and paycheck's by its
// old id.
struct NewIds {
    // Stays 0 until insertPlan has run; copyOf writes it into the month column of the copies, so
    // the plan has to be inserted before them.
    qint64 month = 0;
    // Filled by copyBills. copyRules skips a rule whose bill is not in here, so running it earlier
    // would drop the rules without an error.
    QHash<qint64, qint64> bills;
    QHash<qint64, qint64> paychecks;
};

// The zero of a field's type; text is empty, not null, which a column that is not nullable refuses.
template <typename Field>
Field zeroOf() {
    // A default QString is null, so text needs a branch of its own; for a number Field{} is 0, for
    // a bool false.
    if constexpr (std::is_same_v<Field, QString>) {
        return QString(u""_s);
    } else {
        return Field{};
    }
}

// Throws rather than falling back to the old id, which would tie the new month's row to a row of
// the source month. The exception undoes the whole clone.
qint64 mapped(const QHash<qint64, qint64>& ids, qint64 oldId) {
    const auto found = ids.constFind(oldId);
    if (found == ids.cend()) {
        throw std::logic_error("a copied row names a row that was not copied");
    }
    return *found;
}

// The copy of one row as its layout says: every column copied but those reset or mapped.
template <typename Record>
typename TableLayout<Record>::Companion copyOf(const Record& row, const NewIds& ids) {
    typename TableLayout<Record>::Companion copy;
    // The generic lambda is compiled for each type of field, while `kind` is only known at run
    // time, so every case has to compile for text, dates and numbers alike.
    TableLayout<Record>::forEachColumn([&](const ColumnInfo& info, auto field, auto slot) {
        using Field = FieldType<decltype(field)>;
        switch (info.kind) {
            case ColumnKind::value:
                copy.*slot = row.*field;
                break;
            case ColumnKind::resetOnClone:
                // An absent slot takes the column's default, NULL where it may be null.
                if (requiredOnInsert<Field>(info)) {
                    copy.*slot = zeroOf<Field>();
                }
                break;
            // The slot stays absent, so the insert gives the copy an id of its own instead of
            // colliding with the source row's.
            case ColumnKind::rowId:
                break;
            case ColumnKind::monthId:
            case ColumnKind::billId:
            case ColumnKind::paycheckId:
                // Ids can only be assigned where the field is a qint64; without this test the case
                // would not compile for the other types. A field of another type is left absent.
                if constexpr (std::is_same_v<Field, qint64>) {
                    copy.*slot = info.kind == ColumnKind::monthId ? ids.month
                                 : info.kind == ColumnKind::billId
                                     ? mapped(ids.bills, row.*field)
                                     : mapped(ids.paychecks, row.*field);
                }
                break;
        }
    });
    return copy;
}

// Builds the plan by hand rather than through copyOf: what is not set here takes its default and
// does not follow the source.
qint64 insertPlan(SQLite::Database& db, const MonthPlan& source, const AppSetting& settings,
                  qint64 targetMonth, qint64 targetYear, qint64 openingBalanceCents) {
    MonthPlansCompanion plan = MonthPlansCompanion::insert(targetYear, targetMonth);
    plan.openingBalanceCents = openingBalanceCents;
    plan.bufferAmountCents = settings.defaultBufferCents;
    plan.eatingOutBudgetCents = source.eatingOutBudgetCents;
    plan.clonedFromId = std::optional<qint64>(source.id);
    return insertRow(db, tables::monthPlans, plan);
}

void copyBills(SQLite::Database& db, qint64 sourceId, const MonthStart& start, NewIds& ids) {
    const auto bills = selectRows(
        db, R"(SELECT * FROM "bill_definitions" WHERE "month_plan_id" = ? ORDER BY "sort_order";)",
        {sourceId}, &readBillDefinition);
    for (const BillDefinition& bill : bills) {
        BillDefinitionsCompanion copy = copyOf(bill, ids);
        // A lookup by find tells a balance of 0 from no entry: with an entry of 0 the copy starts
        // at 0, without one it keeps what copyOf gave it.
        const auto lowered = start.outstandingBalances.constFind(bill.id);
        if (lowered != start.outstandingBalances.cend()) {
            copy.outstandingBalanceCents = std::optional<qint64>(*lowered);
        }
        // If bill 7 is inserted as 31, the map holds 7 -> 31, and copyRules then writes 31 into
        // the copy of a rule that names bill 7.
        ids.bills.insert(bill.id, insertRow(db, tables::billDefinitions, copy));
    }
}

void copyRules(SQLite::Database& db, qint64 sourceId, const NewIds& ids) {
    const auto rules = selectPaymentRules(db, sourceId);
    for (const PaymentRule& rule : rules) {
        // Tested before copyOf, since mapped() would throw for such a rule and one stray row would
        // stop the whole clone.
        if (!ids.bills.contains(rule.billDefinitionId)) {
            continue;  // the rule names no bill of the month being copied
        }
        insertRow(db, tables::paymentRules, copyOf(rule, ids));
    }
}

void copyPaychecks(SQLite::Database& db, qint64 sourceId, const MonthStart& start, NewIds& ids) {
    const auto paychecks = selectRows(
        db,
        R"(SELECT * FROM "paycheck_definitions" WHERE "month_plan_id" = ? ORDER BY "sort_order";)",
        {sourceId}, &readPaycheckDefinition);
    for (const PaycheckDefinition& paycheck : paychecks) {
        PaycheckDefinitionsCompanion copy = copyOf(paycheck, ids);
        // A paycheck without an entry keeps the source's date unchanged, old month included.
        copy.date = start.paycheckDays.value(paycheck.id, paycheck.date);
        // The new id has to be in the map before the loop below, where copyOf looks it up for each
        // item of this paycheck.
        ids.paychecks.insert(paycheck.id, insertRow(db, tables::paycheckDefinitions, copy));
        const auto items = selectRows(
            db,
            R"(SELECT * FROM "pay_period_items" WHERE "paycheck_id" = ? ORDER BY "sort_order";)",
            {paycheck.id}, &readPayPeriodItem);
        for (const PayPeriodItem& item : items) {
            PayPeriodItemsCompanion itemCopy = copyOf(item, ids);
            itemCopy.date = start.itemDays.value(item.id, item.date);
            // As with the balances, an entry of 0 differs from none: without one the amount stays
            // as copyOf left it.
            const auto kept = start.itemAmounts.constFind(item.id);
            if (kept != start.itemAmounts.cend()) {
                itemCopy.amountCents = *kept;
            }
            insertRow(db, tables::payPeriodItems, itemCopy);
        }
    }
}

void copyRecurringMiscItems(SQLite::Database& db, qint64 sourceId, const NewIds& ids) {
    const auto items = selectRows(
        db, R"(SELECT * FROM "misc_items" WHERE "month_plan_id" = ? ORDER BY "sort_order";)",
        {sourceId}, &readMiscItem);
    for (const MiscItem& item : items) {
        if (item.isRecurring) {
            insertRow(db, tables::miscItems, copyOf(item, ids));
        }
    }
}

}  // namespace

CloneSource selectCloneSource(SQLite::Database& db, qint64 sourceMonthPlanId) {
    return {selectMonthData(db, sourceMonthPlanId), selectPaymentRules(db, sourceMonthPlanId)};
}

QFuture<qint64> cloneMonth(AppDatabase& db, qint64 sourceMonthPlanId, qint64 targetMonth,
                           qint64 targetYear, PlanMonthStart plan) {
    // The job runs on the worker, possibly after this call has returned, so it captures its
    // arguments and `plan` by value.
    return db.transaction([=](SQLite::Database& connection) {
        // Checked inside the job, so that a month such as 13 fails the future like any other
        // error. The upper limit on the year keeps the casts to int below from changing its value.
        if (targetMonth < 1 || targetMonth > 12 || targetYear < 1 ||
            targetYear > std::numeric_limits<int>::max()) {
            throw std::invalid_argument("the target is not a calendar month");
        }
        const MonthPlan source =
            onlyRow(selectRows(connection, R"(SELECT * FROM "month_plans" WHERE "id" = ?;)",
                               {sourceMonthPlanId}, &readMonthPlan),
                    "the month to clone does not exist");
        const AppSetting settings =
            onlyRow(selectRows(connection, R"(SELECT * FROM "app_settings" WHERE "id" = ?;)", {1},
                               &readAppSetting),
                    "the settings row is missing");
        // Worked out before the first insert, so `plan` sees the file without the new month. An
        // empty `plan` may not be called; the default start means an opening balance of 0 and
        // copies that keep their dates.
        const MonthStart start =
            plan ? plan(selectCloneSource(connection, sourceMonthPlanId),
                        static_cast<int>(targetYear), static_cast<int>(targetMonth))
                 : MonthStart{};
        NewIds ids;
        // The order matters from here on: the plan's id goes into the copies, and the bills' ids
        // have to be known before the rules.
        ids.month = insertPlan(connection, source, settings, targetMonth, targetYear,
                               start.openingBalanceCents);
        copyBills(connection, sourceMonthPlanId, start, ids);
        copyRules(connection, sourceMonthPlanId, ids);
        copyPaychecks(connection, sourceMonthPlanId, start, ids);
        copyRecurringMiscItems(connection, sourceMonthPlanId, ids);
        return ids.month;
    });
}
