// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/month_snapshot.h"

#include "engine/month_assembler.h"

namespace engine::detail {

// Copies a month's stored records into flat, labelled lines for the balance calculator, each
// carrying a key of its kind and id that leads back to its record. Paychecks hold their own items,
// while important payouts, bills and notable payouts go into separate lists, each in the order the
// data gives. Only bill charges depend on `payments`; the other amounts are copied as stored.
MonthSnapshot buildSnapshot(const MonthData& data, const OrderedMap<qint64, qint64>& payments) {
    MonthSnapshot snapshot;
    snapshot.openingBalanceCents = data.plan.openingBalanceCents;

    using Kind = LineKey::Kind;
    // Important and notable payouts share this shape and the same key kind, so only the list a
    // line sits in tells the two apart.
    const auto payoutLine = [](const Payout& payout) {
        return ItemSnapshot{payout.description, payout.amountCents, {Kind::payout, payout.id}};
    };

    snapshot.paychecks.reserve(data.paychecks.size());
    for (const PaycheckWithItems& paycheck : data.paychecks) {
        PaycheckSnapshot flat{paycheckLabel(paycheck.paycheck.sequence),
                              paycheck.paycheck.amountCents,
                              {},
                              {Kind::paycheck, paycheck.paycheck.id}};
        flat.items.reserve(paycheck.items.size());
        for (const PayPeriodItem& item : paycheck.items) {
            flat.items.append(
                ItemSnapshot{item.description, item.amountCents, {Kind::item, item.id}});
        }
        // The paycheck is moved in only once its items are filled, since `flat` must not be read
        // afterwards.
        snapshot.paychecks.append(std::move(flat));
    }
    for (const Payout& payout : data.importantPayouts) {
        snapshot.importantEvents.append(payoutLine(payout));
    }
    for (const BillDefinition& bill : data.bills) {
        if (bill.isOutside) {
            continue;
        }
        snapshot.bills.append(BillSnapshot{
            billLabel(bill), billAmountInForce(bill, payments), {Kind::bill, bill.id}});
    }
    for (const Payout& payout : data.notablePayouts) {
        snapshot.notableEvents.append(payoutLine(payout));
    }
    return snapshot;
}

}  // namespace engine::detail
