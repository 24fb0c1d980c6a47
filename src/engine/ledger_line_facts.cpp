// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ledger_line_facts.h"

#include "engine/local_date_keys.h"

using namespace Qt::StringLiterals;

namespace engine {

QHash<LineKey, LedgerLineFacts> ledgerLineFacts(const MonthData& data) {
    using Kind = LineKey::Kind;
    QHash<LineKey, LedgerLineFacts> facts;
    // A default-built key stands for the opening balance, which has neither a day nor a paid mark.
    facts.insert(LineKey{}, {{}, u"opening balance"_s, std::nullopt, {}});
    for (const PaycheckWithItems& paycheck : data.paychecks) {
        const QString section = u"pay period "_s + QString::number(paycheck.paycheck.sequence);
        // Ids of paychecks, items, payouts and bills can coincide, so each key pairs the id with
        // its kind.
        facts.insert({Kind::paycheck, paycheck.paycheck.id},
                     {paycheck.paycheck.date.date(), section, std::nullopt, {}});
        for (const PayPeriodItem& item : paycheck.items) {
            facts.insert({Kind::item, item.id}, {item.date.date(), section, item.isPaid,
                                                 item.comment.value_or(QString())});
        }
    }
    // The pairs hold pointers, so neither payout list is copied; both lists share the kind payout
    // and differ only in the section text.
    for (const auto& [payouts, section] : {std::pair(&data.importantPayouts, u"important event"_s),
                                           std::pair(&data.notablePayouts, u"notable event"_s)}) {
        for (const Payout& payout : *payouts) {
            facts.insert({Kind::payout, payout.id}, {payout.date.date(), section, payout.isPaid,
                                                     payout.comment.value_or(QString())});
        }
    }
    for (const BillDefinition& bill : data.bills) {
        // A bill paid outside the month has no day in it.
        const QDate due =
            bill.isOutside
                ? QDate()
                : detail::dueDate(data.plan, bill.dueDayOverride.value_or(bill.dueDay)).date();
        // The entry is added even when no day could be formed, as for a plan with month 13; only
        // its date is then invalid.
        facts.insert({Kind::bill, bill.id}, {due, u"bill"_s, bill.isPaid, {}});
    }
    return facts;
}

}  // namespace engine
