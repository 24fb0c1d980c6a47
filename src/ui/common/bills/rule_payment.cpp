// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/bills/rule_payment.h"

#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace bills {

namespace {

using engine::RuleType;

// Condenses a rule solver result into what one bill's row shows. rulePaymentOf looks the bill up
// by id, with a missing entry counting as zero cents or no rule types, derives the mode flags from
// those types and the payment mode, and passes the same values to ruleColour. toggledPaymentMode
// gives the mode that a switch writes.
QRgb ruleColour(const BillDefinition& bill, const engine::RuleSolverResult& result,
                const engine::RuleTypeSet& types, qint64 paymentCents) {
    if (bill.paymentMode == 1) {
        return theme::infoBlue;
    }
    const bool drawsOnSources =
        types.contains(RuleType::math) || types.contains(RuleType::remainingBalance);
    if (!drawsOnSources) {
        return theme::infoBlue;
    }
    // Strictly below: with minimums of 5000 in total, a payment of 4999 is amber and one of 5000
    // is green.
    if (paymentCents < result.minimumTotals.value(bill.id, 0)) {
        return theme::warnAmber;
    }
    return theme::accentGreen;
}

}  // namespace

RulePayment rulePaymentOf(const BillDefinition& bill, const engine::RuleSolverResult& result) {
    RulePayment payment;
    // Asked apart from the amount, because an entry of zero and a missing entry both read as 0
    // cents below.
    payment.hasRules = result.payments.contains(bill.id);
    payment.cents = result.payments.value(bill.id, 0);
    payment.allRuleTypes = result.configuredTypes.value(bill.id);
    const engine::RuleTypeSet& types = payment.allRuleTypes;
    const bool inMinimumMode = bill.paymentMode == 1 && !types.empty();
    payment.minimumModeWithoutMinimum = inMinimumMode && !types.contains(RuleType::minimum);
    payment.canToggleMode =
        inMinimumMode ||
        (types.contains(RuleType::minimum) &&
         (types.contains(RuleType::math) || types.contains(RuleType::remainingBalance)));
    payment.colour = ruleColour(bill, result, types, payment.cents);
    return payment;
}

QString minimumModeWithoutMinimumText() {
    return u"Minimum mode without a minimum rule: this bill received nothing from its rules. "
           u"Tap to pay in full."_s;
}

qint64 toggledPaymentMode(qint64 paymentMode) {
    return paymentMode == 1 ? 0 : 1;
}

}  // namespace bills
