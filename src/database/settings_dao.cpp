// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/settings_dao.h"

#include <algorithm>

#include "database/dao_support.h"
#include "database/month_data_reader.h"
#include "database/statements.h"
#include "database/tables.h"

using dao_support::execute;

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

QFuture<qint64> SettingsDao::orderRemainingBalanceRules(qint64 monthPlanId,
                                                        QList<qint64> billOrder) const {
    return _db.transaction([monthPlanId, billOrder = std::move(billOrder)](SQLite::Database& db) {
        // The stored code of a remaining-balance rule; the solver's names live above this layer.
        constexpr qint64 remainingBalanceCode = 2;
        QList<PaymentRule> rules = selectPaymentRules(db, monthPlanId);
        rules.removeIf(
            [](const PaymentRule& rule) { return rule.ruleType != remainingBalanceCode; });
        QList<qint64> places;
        for (const PaymentRule& rule : rules) {
            places.append(rule.sortOrder);
        }
        const auto rank = [&billOrder](const PaymentRule& rule) {
            const qsizetype at = billOrder.indexOf(rule.billDefinitionId);
            return at < 0 ? billOrder.size() : at;
        };
        std::stable_sort(
            rules.begin(), rules.end(),
            [&](const PaymentRule& a, const PaymentRule& b) { return rank(a) < rank(b); });
        qint64 moved = 0;
        for (qsizetype i = 0; i < rules.size(); ++i) {
            if (rules[i].sortOrder != places[i]) {
                PaymentRulesCompanion move;
                move.sortOrder = places[i];
                moved += updateRow(db, tables::paymentRules, rules[i].id, move);
            }
        }
        return moved;
    });
}
