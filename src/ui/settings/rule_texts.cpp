#include "ui/settings/rule_texts.h"

#include <QLocale>
#include <cmath>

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
    return QString::number(multiplier.value_or(0.0) * 100.0, 'f', 1);
}

std::optional<double> parsePercent(const QString& text) {
    if (!money::isAmountText(text)) {
        return std::nullopt;
    }
    const double percent = QLocale::c().toDouble(text.trimmed());
    if (!std::isfinite(percent)) {
        return std::nullopt;
    }
    return percent / 100.0;
}

QString stepDescription(const engine::RuleStep& step) {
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

}  // namespace settings
