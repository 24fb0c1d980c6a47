/*
 * Copies one month's plan into a new month inside a single transaction and, if asked, brings
 * forward figures computed from the source. The target is checked first, then the source plan and
 * the settings are read, then the carry-over is computed, and only then are rows written. The new
 * plan row goes in first because the copied rows hang on its id; bills come before rules, which
 * are rewritten with the old-to-new id map that copying the bills returns. The carry-over can also
 * be computed alone, without writing anything.
 */
#include "engine/month_cloner.h"

#include <QDate>
#include <QHash>
#include <limits>
#include <stdexcept>

#include "database/companions.h"
#include "database/dao_support.h"
#include "database/month_data_reader.h"
#include "database/statements.h"
#include "database/tables.h"

using dao_support::selectRows;

namespace {

// Turns a lookup by id into one record; an empty result throws, and inside cloneMonth that ends
// the transaction. Further rows would be ignored.
template <typename Record>
Record onlyRow(const QList<Record>& rows, const char* missing) {
    if (rows.isEmpty()) {
        throw std::runtime_error(missing);
    }
    return rows.first();
}

// Assembles the whole source month from its stored rows and derives the carry-over from the
// result. The rules are read in sort order because the solver applies them in the order given.
engine::CarryOver readCarryOver(SQLite::Database& db, qint64 sourceId) {
    const auto rules = selectRows(
        db, R"(SELECT * FROM "payment_rules" WHERE "month_plan_id" = ? ORDER BY "sort_order";)",
        {sourceId}, &readPaymentRule);
    return engine::carryOver(engine::assembleMonth(selectMonthData(db, sourceId), rules));
}

// The figures have three origins: the buffer comes from the current settings, the eating-out
// budget from the source month, and the opening balance from the caller.
qint64 insertPlan(SQLite::Database& db, const MonthPlan& source, const AppSetting& settings,
                  qint64 targetMonth, qint64 targetYear, qint64 openingBalanceCents) {
    MonthPlansCompanion plan = MonthPlansCompanion::insert(targetYear, targetMonth);
    plan.openingBalanceCents = openingBalanceCents;
    plan.bufferAmountCents = settings.defaultBufferCents;
    plan.eatingOutBudgetCents = source.eatingOutBudgetCents;
    plan.clonedFromId = std::optional<qint64>(source.id);
    return insertRow(db, tables::monthPlans, plan);
}

// Copies the bills and returns the new id of each copied bill by its old id. A bill found in
// loweredBalances starts with that outstanding balance.
QHash<qint64, qint64> copyBills(SQLite::Database& db, qint64 sourceId, qint64 newPlanId,
                                const QHash<qint64, qint64>& loweredBalances) {
    const auto bills = selectRows(
        db, R"(SELECT * FROM "bill_definitions" WHERE "month_plan_id" = ? ORDER BY "sort_order";)",
        {sourceId}, &readBillDefinition);
    QHash<qint64, qint64> newIds;
    for (const BillDefinition& bill : bills) {
        BillDefinitionsCompanion copy = BillDefinitionsCompanion::insert(
            newPlanId, bill.name, bill.dueDay, bill.defaultAmountCents, bill.sortOrder);
        copy.subtitle = bill.subtitle;
        copy.priority = bill.priority;
        copy.isAutoPay = bill.isAutoPay;
        copy.isFreeform = bill.isFreeform;
        // A lookup that misses leaves the stored balance, including an absent one; a hit of 0
        // counts as a balance of 0, since the test is on the iterator and not on the value.
        const auto lowered = loweredBalances.constFind(bill.id);
        copy.outstandingBalanceCents = lowered != loweredBalances.cend()
                                           ? std::optional<qint64>(*lowered)
                                           : bill.outstandingBalanceCents;
        copy.isOutside = bill.isOutside;
        copy.balanceType = bill.balanceType;
        copy.paymentMode = bill.paymentMode;
        // An empty optional is set explicitly, so the source month's override does not displace
        // the computed payment or the default in the new month.
        copy.amountOverrideCents = std::optional<qint64>();
        copy.isPaid = false;
        newIds.insert(bill.id, insertRow(db, tables::billDefinitions, copy));
    }
    return newIds;
}

// Rules refer to bills by id, so each is rewritten through newBillIds: with old bill 4 copied as
// 19, a rule for 4 becomes one for 19. The sort order is kept because the solver depends on it.
void copyRules(SQLite::Database& db, qint64 sourceId, qint64 newPlanId,
               const QHash<qint64, qint64>& newBillIds) {
    const auto rules = selectRows(
        db, R"(SELECT * FROM "payment_rules" WHERE "month_plan_id" = ? ORDER BY "sort_order";)",
        {sourceId}, &readPaymentRule);
    for (const PaymentRule& rule : rules) {
        const auto newBill = newBillIds.constFind(rule.billDefinitionId);
        if (newBill == newBillIds.cend()) {
            continue;  // the rule names no bill of the month being copied
        }
        PaymentRulesCompanion copy = PaymentRulesCompanion::insert(
            newPlanId, *newBill, rule.mathSource, rule.ruleType, rule.sortOrder);
        copy.minimumAmountCents = rule.minimumAmountCents;
        copy.multiplier = rule.multiplier;
        copy.additionCents = rule.additionCents;
        insertRow(db, tables::paymentRules, copy);
    }
}

void copyPaychecks(SQLite::Database& db, qint64 sourceId, qint64 newPlanId, int targetMonth,
                   int targetYear, bool keepItems) {
    const int daysInTarget = QDate(targetYear, targetMonth, 1).daysInMonth();
    // Where the clocks jump at midnight, the day starts at the end of the jump.
    const auto dayInTarget = [&](const QDateTime& sourceDate) {
        // Day 31 becomes 28 in a 28-day February, while day 15 stays 15.
        const int day = std::min(sourceDate.date().day(), daysInTarget);
        return QDate(targetYear, targetMonth, day).startOfDay();
    };
    const auto paychecks = selectRows(
        db,
        R"(SELECT * FROM "paycheck_definitions" WHERE "month_plan_id" = ? ORDER BY "sort_order";)",
        {sourceId}, &readPaycheckDefinition);
    for (const PaycheckDefinition& paycheck : paychecks) {
        const QDateTime date = dayInTarget(paycheck.date);
        const qint64 newPaycheckId = insertRow(
            db, tables::paycheckDefinitions,
            PaycheckDefinitionsCompanion::insert(newPlanId, paycheck.sequence, date,
                                                 paycheck.amountCents, paycheck.sortOrder));
        const auto items = selectRows(
            db,
            R"(SELECT * FROM "pay_period_items" WHERE "paycheck_id" = ? ORDER BY "sort_order";)",
            {paycheck.id}, &readPayPeriodItem);
        for (const PayPeriodItem& item : items) {
            // An item without a readable day keeps to its paycheck's.
            const bool keep = keepItems && item.date.date().isValid();
            // Without keepItems the item starts at 0 on its paycheck's new day. The paid mark and
            // the comment are not passed on, so neither follows the item.
            insertRow(db, tables::payPeriodItems,
                      PayPeriodItemsCompanion::insert(
                          newPaycheckId, item.description, keep ? item.amountCents : 0,
                          keep ? dayInTarget(item.date) : date, item.sortOrder));
        }
    }
}

void copyRecurringMiscItems(SQLite::Database& db, qint64 sourceId, qint64 newPlanId) {
    const auto items = selectRows(
        db, R"(SELECT * FROM "misc_items" WHERE "month_plan_id" = ? ORDER BY "sort_order";)",
        {sourceId}, &readMiscItem);
    for (const MiscItem& item : items) {
        if (!item.isRecurring) {
            continue;
        }
        MiscItemsCompanion copy = MiscItemsCompanion::insert(newPlanId, item.description,
                                                             item.amountCents, item.sortOrder);
        copy.comment = item.comment;
        copy.date = item.date;
        copy.isRecurring = true;
        // A recurring item that is disabled in the source is copied too and starts enabled.
        copy.isEnabled = true;
        insertRow(db, tables::miscItems, copy);
    }
}

}  // namespace

QFuture<engine::CarryOver> loadCarryOver(AppDatabase& db, qint64 sourceMonthPlanId) {
    return db.run([sourceMonthPlanId](SQLite::Database& connection) {
        return readCarryOver(connection, sourceMonthPlanId);
    });
}

QFuture<qint64> cloneMonth(AppDatabase& db, qint64 sourceMonthPlanId, qint64 targetMonth,
                           qint64 targetYear, CloneOptions options) {
    // The arguments are captured by copy, since the lambda may run after this function has
    // returned.
    return db.transaction([=](SQLite::Database& connection) {
        // Checked before the first write, and needed by the narrowing casts to int further down.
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
        engine::CarryOver carried;
        // Assembling the source month is skipped when no option is set; carried is then left
        // default-built, and the conditionals below do not read it.
        if (options != CloneOptions{}) {
            carried = readCarryOver(connection, sourceMonthPlanId);
        }
        const qint64 newPlanId =
            insertPlan(connection, source, settings, targetMonth, targetYear,
                       options.startWithRemaining ? carried.netBalanceCents : 0);
        // copyBills runs first, as an argument of copyRules, so the bills exist before a rule
        // names them.
        copyRules(
            connection, sourceMonthPlanId, newPlanId,
            copyBills(connection, sourceMonthPlanId, newPlanId,
                      options.lowerDebts ? carried.loweredBalances : QHash<qint64, qint64>()));
        copyPaychecks(connection, sourceMonthPlanId, newPlanId, static_cast<int>(targetMonth),
                      static_cast<int>(targetYear), options.keepItemAmountsAndDays);
        copyRecurringMiscItems(connection, sourceMonthPlanId, newPlanId);
        return newPlanId;
    });
}
