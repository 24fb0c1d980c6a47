// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <functional>

#include "database/app_database.h"
#include "database/companions.h"
#include "database/records.h"

// The payment rules of a month, in the order the solver runs them. Holds no state.
class SettingsDao {
public:
    explicit SettingsDao(AppDatabase& db);

    // The month's rules by sort order; again after every change to payment_rules.
    QObject* watchPaymentRules(qint64 monthPlanId, QObject* owner,
                               std::function<void(const QList<PaymentRule>&)> deliver) const;
    // Returns the new rule's id. A rule whose change set has no sort order gets one above the
    // largest of its month, taken when the insert runs.
    QFuture<qint64> addPaymentRule(PaymentRulesCompanion change) const;
    // Returns the rows changed (0 or 1).
    QFuture<qint64> updatePaymentRule(qint64 id, PaymentRulesCompanion change) const;
    // Returns the rows deleted (0 or 1).
    QFuture<qint64> deletePaymentRule(qint64 id) const;
    // Gives rule A sort order B and rule B sort order A, both or neither, in one transaction.
    QFuture<void> swapRuleOrder(qint64 idA, qint64 sortOrderA, qint64 idB, qint64 sortOrderB) const;
    // Puts the month's remaining-balance rules in the order of their bills in `billOrder`, in
    // the places (sort orders) those rules already hold, so the other rules keep theirs: one
    // transaction, one step to undo. Rules of bills not listed come after, in their order.
    // `builtFor` is the generation of the file the order was worked out from: in another file
    // the ids mean other rows, and the write fails with FileReplacedError, moving nothing.
    // Returns the rules moved.
    QFuture<qint64> orderRemainingBalanceRules(qint64 monthPlanId, QList<qint64> billOrder,
                                               quint64 builtFor) const;

private:
    AppDatabase& _db;
};
