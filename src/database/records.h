// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// One immutable value per table row, fields in column order. Nullable columns are optional.
// Every field has an initialiser so that designated initialisers may leave fields out without
// -Wmissing-field-initializers.

struct MonthPlan {
    // A record built without naming its id carries 0. SQLite's automatic numbering starts at 1, so
    // 0 marks a value that has not come from a stored row.
    qint64 id = 0;
    qint64 year = 0;
    qint64 month = 0;
    qint64 openingBalanceCents = 0;
    qint64 bufferAmountCents = 0;
    qint64 eatingOutBudgetCents = 0;
    QDateTime createdAt{};
    std::optional<qint64> clonedFromId{};

    // Compares every field, id and creation time included: two plans with equal amounts but
    // different ids are unequal.
    bool operator==(const MonthPlan&) const = default;
};

struct PaycheckDefinition {
    qint64 id = 0;
    qint64 monthPlanId = 0;
    qint64 sequence = 0;
    QDateTime date{};
    qint64 amountCents = 0;
    qint64 sortOrder = 0;

    bool operator==(const PaycheckDefinition&) const = default;
};

// Holds no month plan id: the month of an item is reached only through its paycheck.
struct PayPeriodItem {
    qint64 id = 0;
    qint64 paycheckId = 0;
    QString description{};
    std::optional<QString> comment{};
    qint64 amountCents = 0;
    QDateTime date{};
    bool isPaid = false;
    qint64 sortOrder = 0;

    bool operator==(const PayPeriodItem&) const = default;
};

// Each override is optional, so null (no override) stays distinct from an override of 0 or of
// empty text. Bills from files older than the override columns have null there after the upgrade.
struct BillDefinition {
    qint64 id = 0;
    qint64 monthPlanId = 0;
    QString name{};
    std::optional<QString> subtitle{};
    qint64 dueDay = 0;
    qint64 defaultAmountCents = 0;
    std::optional<qint64> amountOverrideCents{};
    qint64 priority = 0;
    bool isAutoPay = false;
    bool isFreeform = false;
    std::optional<qint64> outstandingBalanceCents{};
    bool isPaid = false;
    std::optional<QString> nameOverride{};
    std::optional<QString> subtitleOverride{};
    std::optional<qint64> dueDayOverride{};
    bool isOutside = false;
    // Null after the upgrade for bills from files before version 5, which had no such column.
    std::optional<qint64> balanceType{};
    qint64 paymentMode = 0;
    qint64 sortOrder = 0;
    // Yearly interest rate in hundredths of a percent (19.99 % is 1999); null when not known.
    std::optional<qint64> interestRateBasisPoints{};

    bool operator==(const BillDefinition&) const = default;
};

struct PaymentRule {
    qint64 id = 0;
    qint64 monthPlanId = 0;
    qint64 billDefinitionId = 0;
    // This and ruleType hold the stored codes of MathSource and RuleType as plain numbers, so a
    // code outside those enums can also be held. Compare ruleType through ruleTypeCode.
    qint64 mathSource = 0;
    qint64 ruleType = 0;
    std::optional<qint64> minimumAmountCents{};
    // The equality below compares this exactly, without a tolerance: 0.1 + 0.2 does not equal 0.3.
    std::optional<double> multiplier{};
    std::optional<qint64> additionCents{};
    qint64 sortOrder = 0;

    bool operator==(const PaymentRule&) const = default;
};

struct Payout {
    qint64 id = 0;
    qint64 monthPlanId = 0;
    qint64 position = 0;
    QString description{};
    std::optional<QString> comment{};
    qint64 amountCents = 0;
    QDateTime date{};
    bool isPaid = false;
    qint64 sortOrder = 0;

    bool operator==(const Payout&) const = default;
};

struct MiscItem {
    qint64 id = 0;
    qint64 monthPlanId = 0;
    QString description{};
    std::optional<QString> comment{};
    qint64 amountCents = 0;
    // Optional here, while a payout must have a date.
    std::optional<QDateTime> date{};
    bool isRecurring = false;
    bool isEnabled = true;
    qint64 sortOrder = 0;

    bool operator==(const MiscItem&) const = default;
};

// With no field named, this is row 1 with a buffer of 30000 cents (300.00) and one paycheck.
struct AppSetting {
    qint64 id = 1;
    qint64 defaultBufferCents = 30000;
    qint64 defaultPaycheckCount = 1;

    bool operator==(const AppSetting&) const = default;
};
