// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <QString>

#include "database/records.h"
#include "engine/rule_solver.h"

// What the payment rules made of one bill, as its row shows it.
namespace bills {

struct RulePayment {
    // At least one of the bill's rules was applied: the row shows the computed payment.
    bool hasRules = false;
    qint64 cents = 0;
    // The types of all rules naming the bill, applied or not.
    engine::RuleTypeSet allRuleTypes;
    // In minimum mode (1) with rules, none of them a minimum: every rule is skipped and the
    // bill received nothing, which must show so that the mode can be switched back.
    bool minimumModeWithoutMinimum = false;
    // Both a minimum and a math or remaining-balance rule: the bill can switch between paying
    // in full and paying the minimum. A bill in minimum mode with any rule can always switch
    // back to paying in full.
    bool canToggleMode = false;
    // Blue for minimum-only payments and bills in minimum mode, amber for a payment below the
    // bill's minimums, green otherwise.
    QRgb colour = 0;

    bool operator==(const RulePayment&) const = default;
};

RulePayment rulePaymentOf(const BillDefinition& bill, const engine::RuleSolverResult& result);

// What a bill in minimum mode without a minimum rule tells the user, in the bills panel and in
// the settings dialog's results.
QString minimumModeWithoutMinimumText();

// The payment mode a tap on the computed payment writes: minimum (1) from full, full (0) from
// minimum or any other stored code.
qint64 toggledPaymentMode(qint64 paymentMode);

}  // namespace bills
