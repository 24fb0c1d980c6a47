#pragma once

// Internal to the database layer: the one description of each table that the row readers, the
// record text and hash, and the change sets are all built from. Each layout lists its columns
// in column order as (names, record field, change-set slot).

#include <QStringView>
#include <optional>
#include <type_traits>

#include "database/companions.h"
#include "database/records.h"
#include "database/tables.h"

struct ColumnInfo {
    QStringView field;   // record field and slot name
    QStringView column;  // SQL column name
    bool requiredOnInsert = false;
};

inline constexpr bool required = true;

template <typename T>
inline constexpr bool isOptional = false;
template <typename T>
inline constexpr bool isOptional<std::optional<T>> = true;

template <typename Record>
struct TableLayout;

template <>
struct TableLayout<MonthPlan> {
    using Record = MonthPlan;
    using Companion = MonthPlansCompanion;
    static constexpr QStringView table = tables::monthPlans;
    static constexpr QStringView recordName = u"MonthPlan";
    static constexpr QStringView companionName = u"MonthPlansCompanion";

    template <typename Visit>
    static void forEachColumn(Visit&& visit) {
        visit(ColumnInfo{u"id", columns::id}, &Record::id, &Companion::id);
        visit(ColumnInfo{u"year", columns::year, required}, &Record::year, &Companion::year);
        visit(ColumnInfo{u"month", columns::month, required}, &Record::month, &Companion::month);
        visit(ColumnInfo{u"openingBalanceCents", columns::openingBalanceCents},
              &Record::openingBalanceCents, &Companion::openingBalanceCents);
        visit(ColumnInfo{u"bufferAmountCents", columns::bufferAmountCents},
              &Record::bufferAmountCents, &Companion::bufferAmountCents);
        visit(ColumnInfo{u"eatingOutBudgetCents", columns::eatingOutBudgetCents},
              &Record::eatingOutBudgetCents, &Companion::eatingOutBudgetCents);
        visit(ColumnInfo{u"createdAt", columns::createdAt}, &Record::createdAt,
              &Companion::createdAt);
        visit(ColumnInfo{u"clonedFromId", columns::clonedFromId}, &Record::clonedFromId,
              &Companion::clonedFromId);
    }
};

template <>
struct TableLayout<PaycheckDefinition> {
    using Record = PaycheckDefinition;
    using Companion = PaycheckDefinitionsCompanion;
    static constexpr QStringView table = tables::paycheckDefinitions;
    static constexpr QStringView recordName = u"PaycheckDefinition";
    static constexpr QStringView companionName = u"PaycheckDefinitionsCompanion";

    template <typename Visit>
    static void forEachColumn(Visit&& visit) {
        visit(ColumnInfo{u"id", columns::id}, &Record::id, &Companion::id);
        visit(ColumnInfo{u"monthPlanId", columns::monthPlanId, required}, &Record::monthPlanId,
              &Companion::monthPlanId);
        visit(ColumnInfo{u"sequence", columns::sequence, required}, &Record::sequence,
              &Companion::sequence);
        visit(ColumnInfo{u"date", columns::date, required}, &Record::date, &Companion::date);
        visit(ColumnInfo{u"amountCents", columns::amountCents, required}, &Record::amountCents,
              &Companion::amountCents);
        visit(ColumnInfo{u"sortOrder", columns::sortOrder, required}, &Record::sortOrder,
              &Companion::sortOrder);
    }
};

template <>
struct TableLayout<PayPeriodItem> {
    using Record = PayPeriodItem;
    using Companion = PayPeriodItemsCompanion;
    static constexpr QStringView table = tables::payPeriodItems;
    static constexpr QStringView recordName = u"PayPeriodItem";
    static constexpr QStringView companionName = u"PayPeriodItemsCompanion";

    template <typename Visit>
    static void forEachColumn(Visit&& visit) {
        visit(ColumnInfo{u"id", columns::id}, &Record::id, &Companion::id);
        visit(ColumnInfo{u"paycheckId", columns::paycheckId, required}, &Record::paycheckId,
              &Companion::paycheckId);
        visit(ColumnInfo{u"description", columns::description, required}, &Record::description,
              &Companion::description);
        visit(ColumnInfo{u"comment", columns::comment}, &Record::comment, &Companion::comment);
        visit(ColumnInfo{u"amountCents", columns::amountCents, required}, &Record::amountCents,
              &Companion::amountCents);
        visit(ColumnInfo{u"date", columns::date, required}, &Record::date, &Companion::date);
        visit(ColumnInfo{u"isPaid", columns::isPaid}, &Record::isPaid, &Companion::isPaid);
        visit(ColumnInfo{u"sortOrder", columns::sortOrder, required}, &Record::sortOrder,
              &Companion::sortOrder);
    }
};

template <>
struct TableLayout<BillDefinition> {
    using Record = BillDefinition;
    using Companion = BillDefinitionsCompanion;
    static constexpr QStringView table = tables::billDefinitions;
    static constexpr QStringView recordName = u"BillDefinition";
    static constexpr QStringView companionName = u"BillDefinitionsCompanion";

    template <typename Visit>
    static void forEachColumn(Visit&& visit) {
        visit(ColumnInfo{u"id", columns::id}, &Record::id, &Companion::id);
        visit(ColumnInfo{u"monthPlanId", columns::monthPlanId, required}, &Record::monthPlanId,
              &Companion::monthPlanId);
        visit(ColumnInfo{u"name", columns::name, required}, &Record::name, &Companion::name);
        visit(ColumnInfo{u"subtitle", columns::subtitle}, &Record::subtitle, &Companion::subtitle);
        visit(ColumnInfo{u"dueDay", columns::dueDay, required}, &Record::dueDay,
              &Companion::dueDay);
        visit(ColumnInfo{u"defaultAmountCents", columns::defaultAmountCents, required},
              &Record::defaultAmountCents, &Companion::defaultAmountCents);
        visit(ColumnInfo{u"amountOverrideCents", columns::amountOverrideCents},
              &Record::amountOverrideCents, &Companion::amountOverrideCents);
        visit(ColumnInfo{u"priority", columns::priority}, &Record::priority, &Companion::priority);
        visit(ColumnInfo{u"isAutoPay", columns::isAutoPay}, &Record::isAutoPay,
              &Companion::isAutoPay);
        visit(ColumnInfo{u"isFreeform", columns::isFreeform}, &Record::isFreeform,
              &Companion::isFreeform);
        visit(ColumnInfo{u"outstandingBalanceCents", columns::outstandingBalanceCents},
              &Record::outstandingBalanceCents, &Companion::outstandingBalanceCents);
        visit(ColumnInfo{u"isPaid", columns::isPaid}, &Record::isPaid, &Companion::isPaid);
        visit(ColumnInfo{u"nameOverride", columns::nameOverride}, &Record::nameOverride,
              &Companion::nameOverride);
        visit(ColumnInfo{u"subtitleOverride", columns::subtitleOverride}, &Record::subtitleOverride,
              &Companion::subtitleOverride);
        visit(ColumnInfo{u"dueDayOverride", columns::dueDayOverride}, &Record::dueDayOverride,
              &Companion::dueDayOverride);
        visit(ColumnInfo{u"isOutside", columns::isOutside}, &Record::isOutside,
              &Companion::isOutside);
        visit(ColumnInfo{u"balanceType", columns::balanceType}, &Record::balanceType,
              &Companion::balanceType);
        visit(ColumnInfo{u"paymentMode", columns::paymentMode}, &Record::paymentMode,
              &Companion::paymentMode);
        visit(ColumnInfo{u"sortOrder", columns::sortOrder, required}, &Record::sortOrder,
              &Companion::sortOrder);
    }
};

template <>
struct TableLayout<PaymentRule> {
    using Record = PaymentRule;
    using Companion = PaymentRulesCompanion;
    static constexpr QStringView table = tables::paymentRules;
    static constexpr QStringView recordName = u"PaymentRule";
    static constexpr QStringView companionName = u"PaymentRulesCompanion";

    template <typename Visit>
    static void forEachColumn(Visit&& visit) {
        visit(ColumnInfo{u"id", columns::id}, &Record::id, &Companion::id);
        visit(ColumnInfo{u"monthPlanId", columns::monthPlanId, required}, &Record::monthPlanId,
              &Companion::monthPlanId);
        visit(ColumnInfo{u"billDefinitionId", columns::billDefinitionId, required},
              &Record::billDefinitionId, &Companion::billDefinitionId);
        visit(ColumnInfo{u"mathSource", columns::mathSource, required}, &Record::mathSource,
              &Companion::mathSource);
        visit(ColumnInfo{u"ruleType", columns::ruleType, required}, &Record::ruleType,
              &Companion::ruleType);
        visit(ColumnInfo{u"minimumAmountCents", columns::minimumAmountCents},
              &Record::minimumAmountCents, &Companion::minimumAmountCents);
        visit(ColumnInfo{u"multiplier", columns::multiplier}, &Record::multiplier,
              &Companion::multiplier);
        visit(ColumnInfo{u"additionCents", columns::additionCents}, &Record::additionCents,
              &Companion::additionCents);
        visit(ColumnInfo{u"sortOrder", columns::sortOrder, required}, &Record::sortOrder,
              &Companion::sortOrder);
    }
};

template <>
struct TableLayout<Payout> {
    using Record = Payout;
    using Companion = PayoutsCompanion;
    static constexpr QStringView table = tables::payouts;
    static constexpr QStringView recordName = u"Payout";
    static constexpr QStringView companionName = u"PayoutsCompanion";

    template <typename Visit>
    static void forEachColumn(Visit&& visit) {
        visit(ColumnInfo{u"id", columns::id}, &Record::id, &Companion::id);
        visit(ColumnInfo{u"monthPlanId", columns::monthPlanId, required}, &Record::monthPlanId,
              &Companion::monthPlanId);
        visit(ColumnInfo{u"position", columns::position, required}, &Record::position,
              &Companion::position);
        visit(ColumnInfo{u"description", columns::description, required}, &Record::description,
              &Companion::description);
        visit(ColumnInfo{u"comment", columns::comment}, &Record::comment, &Companion::comment);
        visit(ColumnInfo{u"amountCents", columns::amountCents, required}, &Record::amountCents,
              &Companion::amountCents);
        visit(ColumnInfo{u"date", columns::date, required}, &Record::date, &Companion::date);
        visit(ColumnInfo{u"isPaid", columns::isPaid}, &Record::isPaid, &Companion::isPaid);
        visit(ColumnInfo{u"sortOrder", columns::sortOrder, required}, &Record::sortOrder,
              &Companion::sortOrder);
    }
};

template <>
struct TableLayout<MiscItem> {
    using Record = MiscItem;
    using Companion = MiscItemsCompanion;
    static constexpr QStringView table = tables::miscItems;
    static constexpr QStringView recordName = u"MiscItem";
    static constexpr QStringView companionName = u"MiscItemsCompanion";

    template <typename Visit>
    static void forEachColumn(Visit&& visit) {
        visit(ColumnInfo{u"id", columns::id}, &Record::id, &Companion::id);
        visit(ColumnInfo{u"monthPlanId", columns::monthPlanId, required}, &Record::monthPlanId,
              &Companion::monthPlanId);
        visit(ColumnInfo{u"description", columns::description, required}, &Record::description,
              &Companion::description);
        visit(ColumnInfo{u"comment", columns::comment}, &Record::comment, &Companion::comment);
        visit(ColumnInfo{u"amountCents", columns::amountCents, required}, &Record::amountCents,
              &Companion::amountCents);
        visit(ColumnInfo{u"date", columns::date}, &Record::date, &Companion::date);
        visit(ColumnInfo{u"isRecurring", columns::isRecurring}, &Record::isRecurring,
              &Companion::isRecurring);
        visit(ColumnInfo{u"isEnabled", columns::isEnabled}, &Record::isEnabled,
              &Companion::isEnabled);
        visit(ColumnInfo{u"sortOrder", columns::sortOrder, required}, &Record::sortOrder,
              &Companion::sortOrder);
    }
};

template <>
struct TableLayout<AppSetting> {
    using Record = AppSetting;
    using Companion = AppSettingsCompanion;
    static constexpr QStringView table = tables::appSettings;
    static constexpr QStringView recordName = u"AppSetting";
    static constexpr QStringView companionName = u"AppSettingsCompanion";

    template <typename Visit>
    static void forEachColumn(Visit&& visit) {
        visit(ColumnInfo{u"id", columns::id}, &Record::id, &Companion::id);
        visit(ColumnInfo{u"defaultBufferCents", columns::defaultBufferCents},
              &Record::defaultBufferCents, &Companion::defaultBufferCents);
        visit(ColumnInfo{u"defaultPaycheckCount", columns::defaultPaycheckCount},
              &Record::defaultPaycheckCount, &Companion::defaultPaycheckCount);
    }
};

// Calls `visit(TableLayout<Record>{})` for each of the eight tables, in creation order.
template <typename Visit>
void forEachTable(Visit&& visit) {
    visit(TableLayout<MonthPlan>{});
    visit(TableLayout<PaycheckDefinition>{});
    visit(TableLayout<PayPeriodItem>{});
    visit(TableLayout<BillDefinition>{});
    visit(TableLayout<PaymentRule>{});
    visit(TableLayout<Payout>{});
    visit(TableLayout<MiscItem>{});
    visit(TableLayout<AppSetting>{});
}

// Text of one field or slot value, shared by the record and change-set text forms: null as
// "null", booleans as "true"/"false", doubles in their shortest round-trip form, date-times as
// local "yyyy-MM-dd HH:mm:ss.zzz".
QString valueText(qint64 value);
QString valueText(bool value);
QString valueText(double value);
QString valueText(const QString& value);
QString valueText(const QDateTime& value);
template <typename T>
QString valueText(const std::optional<T>& value) {
    return value ? valueText(*value) : QStringLiteral("null");
}
