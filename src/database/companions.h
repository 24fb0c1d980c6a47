// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

#include "database/value.h"

// Change sets: one slot per column, in column order, each absent or present. Only present
// slots are written: absent columns keep their stored value on update and take their default on
// insert.
//
// General form: aggregate initialisation with only the slots to write, e.g.
//     BillDefinitionsCompanion{.isPaid = true}
// (every slot has a `{}` initialiser so that this passes -Wmissing-field-initializers).
// Insert form: the static insert(...), which takes the columns an insert must supply, in column
// order; set any other slot afterwards.
//
// columnMap(): SQL column name -> value for the present slots, in slot order; a boolean becomes
// 0/1, a date-time whole Unix seconds, a null (std::nullopt, null QString, invalid QDateTime)
// NULL. toString(): diagnostics text, e.g. "MiscItemsCompanion(id: absent, monthPlanId:
// present(2), ...)".

struct MonthPlansCompanion {
    Value<qint64> id{};
    Value<qint64> year{};
    Value<qint64> month{};
    Value<qint64> openingBalanceCents{};
    Value<qint64> bufferAmountCents{};
    Value<qint64> eatingOutBudgetCents{};
    Value<QDateTime> createdAt{};
    Value<std::optional<qint64>> clonedFromId{};

    static MonthPlansCompanion insert(qint64 year, qint64 month);
    QList<ColumnValue> columnMap() const;
    QString toString() const;
    bool operator==(const MonthPlansCompanion&) const = default;
};

struct PaycheckDefinitionsCompanion {
    Value<qint64> id{};
    Value<qint64> monthPlanId{};
    Value<qint64> sequence{};
    Value<QDateTime> date{};
    Value<qint64> amountCents{};
    Value<qint64> sortOrder{};

    static PaycheckDefinitionsCompanion insert(qint64 monthPlanId, qint64 sequence, QDateTime date,
                                               qint64 amountCents, qint64 sortOrder);
    QList<ColumnValue> columnMap() const;
    QString toString() const;
    bool operator==(const PaycheckDefinitionsCompanion&) const = default;
};

struct PayPeriodItemsCompanion {
    Value<qint64> id{};
    Value<qint64> paycheckId{};
    Value<QString> description{};
    Value<std::optional<QString>> comment{};
    Value<qint64> amountCents{};
    Value<QDateTime> date{};
    Value<bool> isPaid{};
    Value<qint64> sortOrder{};

    static PayPeriodItemsCompanion insert(qint64 paycheckId, QString description,
                                          qint64 amountCents, QDateTime date, qint64 sortOrder);
    QList<ColumnValue> columnMap() const;
    QString toString() const;
    bool operator==(const PayPeriodItemsCompanion&) const = default;
};

struct BillDefinitionsCompanion {
    Value<qint64> id{};
    Value<qint64> monthPlanId{};
    Value<QString> name{};
    Value<std::optional<QString>> subtitle{};
    Value<qint64> dueDay{};
    Value<qint64> defaultAmountCents{};
    Value<std::optional<qint64>> amountOverrideCents{};
    Value<qint64> priority{};
    Value<bool> isAutoPay{};
    Value<bool> isFreeform{};
    Value<std::optional<qint64>> outstandingBalanceCents{};
    Value<bool> isPaid{};
    Value<std::optional<QString>> nameOverride{};
    Value<std::optional<QString>> subtitleOverride{};
    Value<std::optional<qint64>> dueDayOverride{};
    Value<bool> isOutside{};
    Value<std::optional<qint64>> balanceType{};
    Value<qint64> paymentMode{};
    Value<qint64> sortOrder{};
    Value<std::optional<qint64>> interestRateBasisPoints{};

    static BillDefinitionsCompanion insert(qint64 monthPlanId, QString name, qint64 dueDay,
                                           qint64 defaultAmountCents, qint64 sortOrder);
    QList<ColumnValue> columnMap() const;
    QString toString() const;
    bool operator==(const BillDefinitionsCompanion&) const = default;
};

struct PaymentRulesCompanion {
    Value<qint64> id{};
    Value<qint64> monthPlanId{};
    Value<qint64> billDefinitionId{};
    Value<qint64> mathSource{};
    Value<qint64> ruleType{};
    Value<std::optional<qint64>> minimumAmountCents{};
    Value<std::optional<double>> multiplier{};
    Value<std::optional<qint64>> additionCents{};
    Value<qint64> sortOrder{};

    static PaymentRulesCompanion insert(qint64 monthPlanId, qint64 billDefinitionId,
                                        qint64 mathSource, qint64 ruleType, qint64 sortOrder);
    QList<ColumnValue> columnMap() const;
    QString toString() const;
    bool operator==(const PaymentRulesCompanion&) const = default;
};

struct PayoutsCompanion {
    Value<qint64> id{};
    Value<qint64> monthPlanId{};
    Value<qint64> position{};
    Value<QString> description{};
    Value<std::optional<QString>> comment{};
    Value<qint64> amountCents{};
    Value<QDateTime> date{};
    Value<bool> isPaid{};
    Value<qint64> sortOrder{};

    static PayoutsCompanion insert(qint64 monthPlanId, qint64 position, QString description,
                                   qint64 amountCents, QDateTime date, qint64 sortOrder);
    QList<ColumnValue> columnMap() const;
    QString toString() const;
    bool operator==(const PayoutsCompanion&) const = default;
};

struct MiscItemsCompanion {
    Value<qint64> id{};
    Value<qint64> monthPlanId{};
    Value<QString> description{};
    Value<std::optional<QString>> comment{};
    Value<qint64> amountCents{};
    Value<std::optional<QDateTime>> date{};
    Value<bool> isRecurring{};
    Value<bool> isEnabled{};
    Value<qint64> sortOrder{};

    static MiscItemsCompanion insert(qint64 monthPlanId, QString description, qint64 amountCents,
                                     qint64 sortOrder);
    QList<ColumnValue> columnMap() const;
    QString toString() const;
    bool operator==(const MiscItemsCompanion&) const = default;
};

struct AppSettingsCompanion {
    Value<qint64> id{};
    Value<qint64> defaultBufferCents{};
    Value<qint64> defaultPaycheckCount{};

    static AppSettingsCompanion insert();
    QList<ColumnValue> columnMap() const;
    QString toString() const;
    bool operator==(const AppSettingsCompanion&) const = default;
};

// A change set failed its integrity check; nothing was written. what() names each failing
// field in slot order with its reason, e.g.
// "Invalid PayoutsCompanion: description: required but missing".
class InvalidDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The check run before every insert and update: a present null in a column that is not
// nullable fails ("not nullable"); on insert, an absent slot that the insert must supply fails
// ("required but missing"). Throws InvalidDataError naming all failures; no range checks.
void checkIntegrity(const MonthPlansCompanion& change, bool isInsert);
void checkIntegrity(const PaycheckDefinitionsCompanion& change, bool isInsert);
void checkIntegrity(const PayPeriodItemsCompanion& change, bool isInsert);
void checkIntegrity(const BillDefinitionsCompanion& change, bool isInsert);
void checkIntegrity(const PaymentRulesCompanion& change, bool isInsert);
void checkIntegrity(const PayoutsCompanion& change, bool isInsert);
void checkIntegrity(const MiscItemsCompanion& change, bool isInsert);
void checkIntegrity(const AppSettingsCompanion& change, bool isInsert);
