// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/rule_texts.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/decimal_multiplier.h"
#include "money/amount_text.h"
#include "money/money_format.h"

using namespace Qt::StringLiterals;

namespace settings {

QString mathSourceLabel(engine::MathSource source) {
    switch (source) {
        case engine::MathSource::totalIncome:
            return u"Total Income"_s;
        case engine::MathSource::ledgerRemaining:
            return u"Ledger Remaining"_s;
        case engine::MathSource::netBalance:
            return u"Net Balance"_s;
        case engine::MathSource::netMinusBuffer:
            return u"Net \u2212 Buffer"_s;
    }
    return {};
}

QString ruleTypeLabel(engine::RuleType type) {
    switch (type) {
        case engine::RuleType::minimum:
            return u"Minimum"_s;
        case engine::RuleType::math:
            return u"Math"_s;
        case engine::RuleType::remainingBalance:
            return u"Remaining Bal"_s;
    }
    return {};
}

QString percentText(std::optional<double> multiplier) {
    const std::optional<engine::DecimalValue> decimal = engine::decimalOf(multiplier.value_or(0.0));
    if (!decimal) {
        return QString::number(*multiplier * 100.0);  // "nan", "inf", "-inf"
    }
    // A percent is the multiplier with its point two places further right.
    const QString& digits = decimal->digits;
    if (digits == u"0") {
        return u"0.0"_s;
    }
    const qint64 exponent = decimal->exponent + 2;
    const QString sign = decimal->negative ? u"-"_s : QString();
    // Far from the point, plain digits would run long: the exponent form reads back the same.
    constexpr qint64 plainReach = 20;
    if (exponent > plainReach || exponent + digits.size() < -plainReach) {
        const QString fraction = digits.size() > 1 ? u"."_s + digits.mid(1) : u".0"_s;
        return sign + digits.left(1) + fraction + u'e' +
               QString::number(exponent + digits.size() - 1);
    }
    if (exponent >= 0) {
        return sign + digits + QString(exponent, u'0') + u".0"_s;
    }
    const qsizetype fractionDigits = -exponent;
    if (fractionDigits >= digits.size()) {
        return sign + u"0."_s + QString(fractionDigits - digits.size(), u'0') + digits;
    }
    return sign + digits.left(digits.size() - fractionDigits) + u'.' + digits.right(fractionDigits);
}

std::optional<double> parsePercent(const QString& text) {
    // A decimal number with at least one digit and an optional exponent, and the "%" it is
    // shown with, if typed.
    static const QRegularExpression number(
        uR"(\A([+-]?)(?=\.?[0-9])([0-9]*)(?:\.([0-9]*))?(?:[eE]([+-]?[0-9]{1,9}))?\s*%?\z)"_s);
    const QRegularExpressionMatch match = number.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The typed decimal divided by 100 exactly, by moving its exponent, then read as the
    // nearest double, which stands for that very decimal (up to 15 significant digits): a
    // shown percent reads back as the stored value.
    const qint64 typedExponent = match.capturedView(4).toLongLong();
    const qint64 exponent = typedExponent - match.capturedView(3).size() - 2;
    const QString sign = match.capturedView(1) == u"-" ? u"-"_s : QString();
    const std::string decimal =
        (sign + match.captured(2) + match.captured(3) + u'e' + QString::number(exponent))
            .toStdString();
    double multiplier = 0.0;
    const auto [end, error] =
        std::from_chars(decimal.data(), decimal.data() + decimal.size(), multiplier);
    if (error != std::errc() || !std::isfinite(multiplier)) {
        return std::nullopt;
    }
    return multiplier;
}

std::optional<QString> validatePercent(const QString& text) {
    if (parsePercent(text)) {
        return std::nullopt;
    }
    return QString::fromUtf16(money::invalidMessage);
}

namespace {

QString _ruleDescription(const engine::RuleStep& step) {
    switch (step.type) {
        case engine::RuleType::minimum:
            return u"Minimum "_s + money::formatCents(step.requested);
        case engine::RuleType::math:
            return u"\u00D7 %1% + %2"_s.arg(percentText(step.multiplier),
                                            money::formatCents(step.additionCents.value_or(0)));
        case engine::RuleType::remainingBalance:
            return u"Remaining balance"_s;
    }
    return {};
}

}  // namespace

QString stepDescription(const engine::RuleStep& step) {
    const QString rule = _ruleDescription(step);
    return step.cappedAtOwed ? rule + u", capped at what is owed"_s : rule;
}

QString mathSourcesText(const engine::MathSourceValues& values) {
    QStringList parts;
    for (const engine::MathSource source :
         {engine::MathSource::totalIncome, engine::MathSource::ledgerRemaining,
          engine::MathSource::netBalance, engine::MathSource::netMinusBuffer}) {
        parts.append(mathSourceLabel(source) + u' ' + money::formatCents(values[source]));
    }
    return parts.join(u"; "_s);
}

QStringList ruleResultTexts(const QList<PaymentRule>& rules, const engine::RuleSolverResult& result,
                            const QHash<qint64, qint64>& modes) {
    // The solver gives each rule it runs one step of its bill, in list order; a bill paying the
    // minimum runs only its minimum rules.
    QHash<qint64, qsizetype> nextStep;
    QStringList texts;
    for (const PaymentRule& rule : rules) {
        const qint64 bill = rule.billDefinitionId;
        const QList<engine::RuleStep> steps = result.steps.value(bill);
        const qsizetype index = nextStep.value(bill);
        const bool skipped = modes.value(bill) == 1 &&
                             engine::ruleTypeFromCode(rule.ruleType) != engine::RuleType::minimum;
        if (skipped || index >= steps.size()) {
            texts.append(u"pays nothing: the bill pays the minimum"_s);
            continue;
        }
        nextStep.insert(bill, index + 1);
        const engine::RuleStep& step = steps[index];
        QString text = u"applied %1 of %2 available"_s.arg(money::formatCents(step.applied),
                                                           money::formatCents(step.available));
        if (step.cappedAtOwed) {
            text += u", no more than owed"_s;
        }
        texts.append(text + u"; total so far "_s + money::formatCents(step.runningTotal));
    }
    return texts;
}

}  // namespace settings
