// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/settings_dao.h"

#include "database/dao_support.h"
#include "database/month_data_reader.h"
#include "database/rule_order.h"
#include "database/statements.h"
#include "database/tables.h"

using dao_support::execute;

// Turns each call into a job for AppDatabase and returns its future, or the watch object. Writes
// of one row go through run; those that must change several rows together go through a
// transaction. The jobs capture their arguments by value and not this object, so they do not
// depend on the caller's variables. The database is held by reference and must outlive this
// object.
SettingsDao::SettingsDao(AppDatabase& db) : _db(db) {}

QObject* SettingsDao::watchPaymentRules(
    qint64 monthPlanId, QObject* owner,
    std::function<void(const QList<PaymentRule>&)> deliver) const {
    return _db.watch<QList<PaymentRule>>(
        owner, {QStringView(tables::paymentRules).toString()},
        [monthPlanId](SQLite::Database& db) { return selectPaymentRules(db, monthPlanId); },
        std::move(deliver));
}

QFuture<qint64> SettingsDao::addPaymentRule(PaymentRulesCompanion change) const {
    return _db.run([change = std::move(change)](SQLite::Database& db) mutable {
        // Looked up inside the job, so it counts rules added by earlier jobs: if the month's
        // largest is 4, the new rule gets 5. Without a month id there is no list to search, and
        // the change goes on as given. Filling it in is why the lambda is mutable.
        if (!change.sortOrder.present() && change.monthPlanId.present()) {
            change.sortOrder = oneAboveLargest(db, tables::paymentRules, u"sort_order",
                                               {{u"month_plan_id", change.monthPlanId.value()}}, 0);
        }
        return insertRow(db, tables::paymentRules, change);
    });
}

QFuture<qint64> SettingsDao::updatePaymentRule(qint64 id, PaymentRulesCompanion change) const {
    return _db.run([id, change = std::move(change)](SQLite::Database& db) {
        return updateRow(db, tables::paymentRules, id, change);
    });
}

QFuture<qint64> SettingsDao::deletePaymentRule(qint64 id) const {
    return _db.run([id](SQLite::Database& db) {
        return execute(db, R"(DELETE FROM "payment_rules" WHERE "id" = ?;)", {id});
    });
}

// The caller supplies both sort orders; they are not read again from the file. With A at 2 and B
// at 5, A is written as 5 and B as 2.
QFuture<void> SettingsDao::swapRuleOrder(qint64 idA, qint64 sortOrderA, qint64 idB,
                                         qint64 sortOrderB) const {
    return _db.transaction([=](SQLite::Database& db) {
        PaymentRulesCompanion moveA;
        moveA.sortOrder = sortOrderB;
        PaymentRulesCompanion moveB;
        moveB.sortOrder = sortOrderA;
        updateRow(db, tables::paymentRules, idA, moveA);
        updateRow(db, tables::paymentRules, idB, moveB);
    });
}

QFuture<qint64> SettingsDao::orderRemainingBalanceRules(qint64 monthPlanId, QList<qint64> billOrder,
                                                        quint64 builtFor) const {
    return _db.transactionFor(
        builtFor, [monthPlanId, billOrder = std::move(billOrder)](SQLite::Database& db) {
            // Read in the same transaction as the updates, so the new order is worked out from the
            // very rows it changes.
            const QList<PaymentRule> before = selectPaymentRules(db, monthPlanId);
            const QList<PaymentRule> after = withRemainingBalanceOrder(before, billOrder);
            qint64 moved = 0;
            for (qsizetype i = 0; i < after.size(); ++i) {
                // Both lists hold the same sort order at each index, so a different id means that
                // this rule moved here. If ids 11, 12, 13 become 13, 12, 11, rules 13 and 11 are
                // written and 2 is returned; an order that already fits writes nothing and returns
                // 0.
                if (after[i].id != before[i].id) {
                    PaymentRulesCompanion move;
                    move.sortOrder = after[i].sortOrder;
                    moved += updateRow(db, tables::paymentRules, after[i].id, move);
                }
            }
            return moved;
        });
}
