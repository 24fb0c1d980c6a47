// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/entry_actions.h"

#include "database/companions.h"
#include "ui/ledger/ledger_dates.h"

using namespace Qt::StringLiterals;

namespace {

// Items and payouts have the same editable columns under the same names.
template <typename Companion>
EntryActions entryActions(const LedgerContext& context,
                          std::function<QFuture<qint64>(const Companion&)> update,
                          std::function<QFuture<qint64>()> remove) {
    // Every action below holds its own copy of this lambda, and with it of the context and the
    // update function. The row can therefore run them long after the call that built them has
    // returned.
    const auto write = [context, update](const Companion& change) {
        context.refreshAfter(update(change));
    };
    // The date column gets the start of the chosen local day, and EntryFields::of takes the
    // calendar day back out of it with date().
    return {
        .saveDate = [write](const QDate& date) { write({.date = date.startOfDay()}); },
        .savePaid = [write](bool paid) { write({.isPaid = paid}); },
        // An empty description is stored as empty text: the column takes no null.
        .saveDescription =
            [write](const QString& text) { write({.description = text.isNull() ? u""_s : text}); },
        .saveComment =
            [write](const std::optional<QString>& comment) { write({.comment = comment}); },
        .saveAmount = [write](qint64 cents) { write({.amountCents = cents}); },
        .remove = [context, remove] { context.refreshAfter(remove()); },
    };
}

}  // namespace

EntryActions itemActions(const LedgerContext& context, qint64 itemId) {
    // The lambdas capture `dao` by value, which copies the MonthDao behind this reference.
    // Capturing the context by reference would tie the actions to the caller's object.
    const MonthDao& dao = context.monthDao;
    return entryActions<PayPeriodItemsCompanion>(
        context,
        [dao, itemId](const PayPeriodItemsCompanion& change) {
            return dao.updatePayPeriodItem(itemId, change);
        },
        [dao, itemId] { return dao.deletePayPeriodItem(itemId); });
}

EntryActions payoutActions(const LedgerContext& context, qint64 payoutId) {
    const MonthDao& dao = context.monthDao;
    // The companion type is spelled out because it cannot be deduced from a lambda passed for a
    // std::function parameter.
    return entryActions<PayoutsCompanion>(
        context,
        [dao, payoutId](const PayoutsCompanion& change) {
            return dao.updatePayout(payoutId, change);
        },
        [dao, payoutId] { return dao.deletePayout(payoutId); });
}
