// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/debt_plan/debt_plan_text.h"

#include <QDate>
#include <QStringList>

#include "money/money_format.h"
#include "ui/common/text/month_names.h"

using namespace Qt::StringLiterals;

namespace debt_text {

namespace {

// Puts the payoff engine's outcomes into English phrases for the widgets of the debt plan. The
// functions keep no state and work from the plan and outcomes passed in. Most of the longer
// phrases are built around debtFreeText, which gives a date when the order has a debt-free month
// and otherwise words for why there is none. A caller that adds "debt-free in" must therefore test
// debtFreeMonth first, as the callers here do.
QString monthsText(int months) {
    return months == 1 ? u"1 month"_s : u"%1 months"_s.arg(months);
}

}  // namespace

QString orderName(engine::DebtOrder order) {
    // The plan's own order leaves the switch for the shared return, so a value outside the enum
    // also reads "as planned".
    switch (order) {
        case engine::DebtOrder::snowball:
            return u"snowball"_s;
        case engine::DebtOrder::avalanche:
            return u"avalanche"_s;
        case engine::DebtOrder::asPlanned:
            break;
    }
    return u"as planned"_s;
}

QString monthText(const MonthPlan& plan, int month) {
    // Counting from the first of the month keeps a short month from shifting the day, and
    // addMonths carries into later years: April 2026 with month 36 gives "Apr 2029".
    const QDate date =
        QDate(static_cast<int>(plan.year), static_cast<int>(plan.month), 1).addMonths(month);
    return shortMonthName(date.month()) + u' ' + QString::number(date.year());
}

QString debtFreeText(const engine::OrderOutcome& outcome, const MonthPlan& plan) {
    if (outcome.debtFreeMonth) {
        return monthText(plan, *outcome.debtFreeMonth);
    }
    // The growth may be absent too, so it is tested before it is read below. Zero then gets its
    // own words, since "grows $0.00 a month" would say little.
    if (!outcome.growthCents) {
        return u"not within 50 years"_s;
    }
    if (*outcome.growthCents == 0) {
        return u"never at this pace: nothing comes off"_s;
    }
    return u"never at this pace: grows %1 a month"_s.arg(money::formatCents(*outcome.growthCents));
}

QString interestText(std::optional<int> paidOffMonth, qint64 interestCents) {
    return paidOffMonth ? money::formatCents(interestCents) : u"no total"_s;
}

QString plannedSummary(const engine::DebtPlan& debts, const MonthPlan& plan) {
    if (debts.debts.isEmpty()) {
        return {};
    }
    // Only a date fits inside "debt-free in ... as planned"; the "never" and "not within" phrases
    // follow a lead-in instead.
    if (debts.asPlanned.debtFreeMonth) {
        return u"debt-free in %1 as planned"_s.arg(debtFreeText(debts.asPlanned, plan));
    }
    return u"as planned: "_s + debtFreeText(debts.asPlanned, plan);
}

QString differenceText(const engine::OrderOutcome& other, const engine::OrderOutcome& planned,
                       const MonthPlan& plan) {
    const QString name = orderName(other.order) + u": "_s;
    // The two early returns leave only pairs where both orders end, so the subtraction below never
    // reads an absent month.
    if (!other.debtFreeMonth) {
        return name + debtFreeText(other, plan);
    }
    if (!planned.debtFreeMonth) {
        return name + u"debt-free in %1, where the plan is not"_s.arg(debtFreeText(other, plan));
    }
    // Positive means that the other order ends first: 36 planned against 33 gives "3 months
    // sooner", and 36 against 38 gives -2, negated to read "2 months later".
    const int months = *planned.debtFreeMonth - *other.debtFreeMonth;
    const QString when = months > 0   ? monthsText(months) + u" sooner"_s
                         : months < 0 ? monthsText(-months) + u" later"_s
                                      : u"the same month"_s;
    // The sign works the same way: 50000 cents planned against 8782 leaves 41218, "$412.18 less
    // interest".
    const qint64 saved = planned.totalInterestCents - other.totalInterestCents;
    const QString interest = saved > 0   ? money::formatCents(saved) + u" less interest"_s
                             : saved < 0 ? money::formatCents(-saved) + u" more interest"_s
                                         : u"the same interest"_s;
    return name + when + u", "_s + interest;
}

QString useOrderText(const engine::DebtPlan& debts, engine::DebtOrder order,
                     const MonthPlan& plan) {
    if (!debts.rulesCanBeOrdered) {
        return u"The month has fewer than two remaining-balance rules: there is no order to use."_s;
    }
    // An empty result is taken to mean that the rules already stand in this order.
    const std::optional<engine::OrderOutcome>& used = debts.asPlannedInOrder(order);
    if (!used) {
        return u"The remaining-balance rules are in this order already."_s;
    }
    // Interest is a total only for a plan that ends.
    QString text = u"Using it, the month's rules give: "_s +
                   (used->debtFreeMonth ? u"debt-free in %1, %2 interest."_s.arg(
                                              debtFreeText(*used, plan),
                                              money::formatCents(used->totalInterestCents))
                                        : debtFreeText(*used, plan) + u'.');
    const engine::OrderOutcome& own = debts.outcome(order);
    // Two outcomes match when they end in the same month with the same interest or, if neither
    // ends, when their growth is equal. Two absent growths count as equal, so a pair that both
    // read "not within 50 years" gets no explanation.
    const bool ownOutcome =
        used->debtFreeMonth == own.debtFreeMonth &&
        (used->debtFreeMonth ? used->totalInterestCents == own.totalInterestCents
                             : used->growthCents == own.growthCents);
    if (!ownOutcome) {
        text +=
            u" Remaining-balance rules share their money evenly, so only what a debt does not "
            u"need goes on to the next."_s;
    }
    return text;
}

QString chartText(const engine::DebtPlan& debts, const MonthPlan& plan) {
    QStringList parts;
    for (const auto order : {engine::DebtOrder::asPlanned, engine::DebtOrder::snowball,
                             engine::DebtOrder::avalanche}) {
        // Each part is an order's name and its outcome, such as "snowball Apr 2029".
        parts.append(orderName(order) + u' ' + debtFreeText(debts.outcome(order), plan));
    }
    return u"Total owed month by month. Debt-free: "_s + parts.join(u", "_s) + u'.';
}

}  // namespace debt_text
