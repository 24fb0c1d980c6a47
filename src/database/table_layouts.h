// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Internal to the database layer: the one description of each table's columns. The current
// schema's CREATE TABLE text, the row readers, the record text and hash, the change sets and the
// month clone's copy are all made from it. Each layout lists its columns in column order as
// (column, record field, change-set slot); a column's SQL type and nullability follow from its
// record field's type (an optional field is a nullable column). A new column is one line here,
// one field in the record and one slot in the change set (the compile-time check below holds
// the three together), and an upgrade step in schema.cpp.

#include <QStringView>
#include <cstddef>
#include <optional>
#include <type_traits>

#include "database/companions.h"
#include "database/records.h"
#include "database/tables.h"

// What a column holds beyond a plain value, and so what a month clone writes in the copy.
enum class ColumnKind {
    value,         // copied as it is
    resetOnClone,  // the column's default; the zero of its type where it has none
    rowId,         // the row's own id, numbered by SQLite; the copy gets a new one
    monthId,       // the month plan's id; the copy names the new month
    billId,        // a bill's id; the copy names the copy of that bill
    paycheckId,    // a paycheck's id; the copy names the copy of that paycheck
};

// An aggregate filled by position. A column with a kind but no default passes {} in third place,
// as in {u"id", u"id", {}, rowId}.
struct ColumnInfo {
    // Kept as text because the member pointers passed beside it carry no name that could be
    // printed.
    QStringView field;              // record field and slot name
    QStringView column;             // SQL column name
    // SQL source text rather than a value, so anything beyond a plain literal needs its own
    // parentheses, as SQLite demands for default expressions.
    QStringView defaultValue = {};  // SQL default expression; none when empty
    // A column that names no kind counts as copied, so one that must not carry over into a cloned
    // month, or that holds another row's id, has to say so.
    ColumnKind kind = ColumnKind::value;
};

// Tells nullable columns from the others. The row reader branches on it: NULL empties an optional
// field, but throws for a plain one.
template <typename T>
inline constexpr bool isOptional = false;
// Matches std::optional itself only; a const or reference type falls back to false, so pass the
// bare field type.
template <typename T>
inline constexpr bool isOptional<std::optional<T>> = true;

// The field type of a pointer to a record field.
template <typename Member>
struct FieldTypeOf;
// Splits a member pointer's type into its record and its field: for a pointer of type qint64
// MonthPlan::*, Type is qint64.
template <typename Record, typename Field>
struct FieldTypeOf<Field Record::*> {
    using Type = Field;
};
// Takes the pointer's type, not the pointer, so a visitor applies it to the decltype of its
// argument, without const or reference.
template <typename Member>
using FieldType = typename FieldTypeOf<Member>::Type;

// An insert must give a column that is neither nullable, nor defaulted, nor numbered by SQLite.
template <typename Field>
constexpr bool requiredOnInsert(const ColumnInfo& info) {
    // One way out is enough. buffer_amount_cents may be left out because its default text is
    // "30000", and a rowId column because SQLite numbers it; a non-optional field with neither
    // must be given.
    return !isOptional<Field> && info.defaultValue.isEmpty() && info.kind != ColumnKind::rowId;
}

// Declared without a body, so using a record type that has no layout stops the build instead of
// giving an empty table.
template <typename Record>
struct TableLayout;

// The pattern for the layouts below: everything is static, so an empty object of the type, or the
// type alone, is enough to reach the table's name and columns.
template <>
struct TableLayout<MonthPlan> {
    using Record = MonthPlan;
    using Companion = MonthPlansCompanion;
    // aliasedColumns finds a layout by comparing this name, so it must be unique among the tables.
    static constexpr QStringView table = tables::monthPlans;
    static constexpr QStringView recordName = u"MonthPlan";
    static constexpr QStringView companionName = u"MonthPlansCompanion";
    // SQL for the whole table rather than one column. Here it allows one plan per year and month:
    // a second row for the same pair is refused by SQLite.
    static constexpr QStringView constraints = u"UNIQUE (\"year\", \"month\")";

    // Calls visit once per column with the description, a pointer to the record's field and a
    // pointer to the change set's slot. The pointer types differ from column to column, so visit
    // must be generic. The row reader matches names to fields by position over two passes, which
    // works because each pass has the same order.
    template <typename Visit>
    static constexpr void forEachColumn(Visit&& visit) {
        using enum ColumnKind;
        // The rowId kind is what excuses the id from being given on insert, as it has no default.
        visit(ColumnInfo{u"id", u"id", {}, rowId}, &Record::id, &Companion::id);
        visit(ColumnInfo{u"year", u"year"}, &Record::year, &Companion::year);
        visit(ColumnInfo{u"month", u"month"}, &Record::month, &Companion::month);
        visit(ColumnInfo{u"openingBalanceCents", u"opening_balance_cents", u"0"},
              &Record::openingBalanceCents, &Companion::openingBalanceCents);
        // The default is 30000 cents, that is 300.00. SQLite keeps a default with the table once
        // it is created, so a new number here reaches existing files only through an upgrade step.
        visit(ColumnInfo{u"bufferAmountCents", u"buffer_amount_cents", u"30000"},
              &Record::bufferAmountCents, &Companion::bufferAmountCents);
        visit(ColumnInfo{u"eatingOutBudgetCents", u"eating_out_budget_cents", u"0"},
              &Record::eatingOutBudgetCents, &Companion::eatingOutBudgetCents);
        // strftime returns text, and the cast makes it a whole number of seconds since 1970, the
        // unit StoredDates::fromSeconds expects when the row is read.
        visit(ColumnInfo{u"createdAt", u"created_at",
                         u"(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))"},
              &Record::createdAt, &Companion::createdAt);
        // Refers to a month plan but is not of kind monthId: that kind stands for the new month,
        // which in this table would be the copied row itself.
        visit(ColumnInfo{u"clonedFromId", u"cloned_from_id"}, &Record::clonedFromId,
              &Companion::clonedFromId);
    }
};

// Belongs to a month directly through month_plan_id, and is in turn the parent of the pay period
// items.
template <>
struct TableLayout<PaycheckDefinition> {
    using Record = PaycheckDefinition;
    using Companion = PaycheckDefinitionsCompanion;
    static constexpr QStringView table = tables::paycheckDefinitions;
    static constexpr QStringView recordName = u"PaycheckDefinition";
    static constexpr QStringView companionName = u"PaycheckDefinitionsCompanion";
    static constexpr QStringView constraints = {};

    template <typename Visit>
    static constexpr void forEachColumn(Visit&& visit) {
        using enum ColumnKind;
        visit(ColumnInfo{u"id", u"id", {}, rowId}, &Record::id, &Companion::id);
        // A copied row must not keep the old number here, or it would still belong to the month it
        // was copied from.
        visit(ColumnInfo{u"monthPlanId", u"month_plan_id", {}, monthId}, &Record::monthPlanId,
              &Companion::monthPlanId);
        visit(ColumnInfo{u"sequence", u"sequence"}, &Record::sequence, &Companion::sequence);
        visit(ColumnInfo{u"date", u"date"}, &Record::date, &Companion::date);
        visit(ColumnInfo{u"amountCents", u"amount_cents"}, &Record::amountCents,
              &Companion::amountCents);
        visit(ColumnInfo{u"sortOrder", u"sort_order"}, &Record::sortOrder, &Companion::sortOrder);
    }
};

// Has no month_plan_id: a row reaches its month only through its paycheck.
template <>
struct TableLayout<PayPeriodItem> {
    using Record = PayPeriodItem;
    using Companion = PayPeriodItemsCompanion;
    static constexpr QStringView table = tables::payPeriodItems;
    static constexpr QStringView recordName = u"PayPeriodItem";
    static constexpr QStringView companionName = u"PayPeriodItemsCompanion";
    static constexpr QStringView constraints = {};

    template <typename Visit>
    static constexpr void forEachColumn(Visit&& visit) {
        using enum ColumnKind;
        visit(ColumnInfo{u"id", u"id", {}, rowId}, &Record::id, &Companion::id);
        // The copy needs the id of the copied paycheck, so that paycheck must have been inserted
        // first and its old and new ids kept side by side.
        visit(ColumnInfo{u"paycheckId", u"paycheck_id", {}, paycheckId}, &Record::paycheckId,
              &Companion::paycheckId);
        visit(ColumnInfo{u"description", u"description"}, &Record::description,
              &Companion::description);
        // With no default text, a reset falls to the zero of the field's type, as it does for the
        // amount below.
        visit(ColumnInfo{u"comment", u"comment", {}, resetOnClone}, &Record::comment,
              &Companion::comment);
        visit(ColumnInfo{u"amountCents", u"amount_cents", {}, resetOnClone}, &Record::amountCents,
              &Companion::amountCents);
        visit(ColumnInfo{u"date", u"date"}, &Record::date, &Companion::date);
        // Resets through its default, 0, so an item copied into a new month starts unpaid.
        visit(ColumnInfo{u"isPaid", u"is_paid", u"0", resetOnClone}, &Record::isPaid,
              &Companion::isPaid);
        visit(ColumnInfo{u"sortOrder", u"sort_order"}, &Record::sortOrder, &Companion::sortOrder);
    }
};

// Holds base values next to overrides. The base columns keep the plain kind and carry over to a
// new month, while the override columns are reset, so a change made for one month stays there.
template <>
struct TableLayout<BillDefinition> {
    using Record = BillDefinition;
    using Companion = BillDefinitionsCompanion;
    static constexpr QStringView table = tables::billDefinitions;
    static constexpr QStringView recordName = u"BillDefinition";
    static constexpr QStringView companionName = u"BillDefinitionsCompanion";
    static constexpr QStringView constraints = {};

    template <typename Visit>
    static constexpr void forEachColumn(Visit&& visit) {
        using enum ColumnKind;
        visit(ColumnInfo{u"id", u"id", {}, rowId}, &Record::id, &Companion::id);
        visit(ColumnInfo{u"monthPlanId", u"month_plan_id", {}, monthId}, &Record::monthPlanId,
              &Companion::monthPlanId);
        visit(ColumnInfo{u"name", u"name"}, &Record::name, &Companion::name);
        visit(ColumnInfo{u"subtitle", u"subtitle"}, &Record::subtitle, &Companion::subtitle);
        visit(ColumnInfo{u"dueDay", u"due_day"}, &Record::dueDay, &Companion::dueDay);
        // Copied, unlike amount_override_cents just below: a bill with a default of 5000 and an
        // override of 7000 keeps the 5000 in the new month and loses the 7000.
        visit(ColumnInfo{u"defaultAmountCents", u"default_amount_cents"},
              &Record::defaultAmountCents, &Companion::defaultAmountCents);
        visit(ColumnInfo{u"amountOverrideCents", u"amount_override_cents", {}, resetOnClone},
              &Record::amountOverrideCents, &Companion::amountOverrideCents);
        visit(ColumnInfo{u"priority", u"priority", u"0"}, &Record::priority, &Companion::priority);
        visit(ColumnInfo{u"isAutoPay", u"is_auto_pay", u"0"}, &Record::isAutoPay,
              &Companion::isAutoPay);
        visit(ColumnInfo{u"isFreeform", u"is_freeform", u"0"}, &Record::isFreeform,
              &Companion::isFreeform);
        // Of the plain kind, so the kind alone carries the balance over unchanged; any adjustment
        // for the new month has to be made separately.
        visit(ColumnInfo{u"outstandingBalanceCents", u"outstanding_balance_cents"},
              &Record::outstandingBalanceCents, &Companion::outstandingBalanceCents);
        // Cleared like the overrides, since payment belongs to the month it was made in.
        visit(ColumnInfo{u"isPaid", u"is_paid", u"0", resetOnClone}, &Record::isPaid,
              &Companion::isPaid);
        // The three overrides from here on follow the same rule as the amount's: reset, with no
        // default text. A new override column needs resetOnClone too, or it would leak into the
        // next month.
        visit(ColumnInfo{u"nameOverride", u"name_override", {}, resetOnClone},
              &Record::nameOverride, &Companion::nameOverride);
        visit(ColumnInfo{u"subtitleOverride", u"subtitle_override", {}, resetOnClone},
              &Record::subtitleOverride, &Companion::subtitleOverride);
        visit(ColumnInfo{u"dueDayOverride", u"due_day_override", {}, resetOnClone},
              &Record::dueDayOverride, &Companion::dueDayOverride);
        visit(ColumnInfo{u"isOutside", u"is_outside", u"0"}, &Record::isOutside,
              &Companion::isOutside);
        visit(ColumnInfo{u"balanceType", u"balance_type"}, &Record::balanceType,
              &Companion::balanceType);
        visit(ColumnInfo{u"paymentMode", u"payment_mode", u"0"}, &Record::paymentMode,
              &Companion::paymentMode);
        visit(ColumnInfo{u"sortOrder", u"sort_order"}, &Record::sortOrder, &Companion::sortOrder);
        visit(ColumnInfo{u"interestRateBasisPoints", u"interest_rate_basis_points"},
              &Record::interestRateBasisPoints, &Companion::interestRateBasisPoints);
    }
};

// The one layout with two references to remap in a copy: its month and its bill.
template <>
struct TableLayout<PaymentRule> {
    using Record = PaymentRule;
    using Companion = PaymentRulesCompanion;
    static constexpr QStringView table = tables::paymentRules;
    static constexpr QStringView recordName = u"PaymentRule";
    static constexpr QStringView companionName = u"PaymentRulesCompanion";
    static constexpr QStringView constraints = {};

    template <typename Visit>
    static constexpr void forEachColumn(Visit&& visit) {
        using enum ColumnKind;
        visit(ColumnInfo{u"id", u"id", {}, rowId}, &Record::id, &Companion::id);
        visit(ColumnInfo{u"monthPlanId", u"month_plan_id", {}, monthId}, &Record::monthPlanId,
              &Companion::monthPlanId);
        // Must name the copied bill, otherwise a rule in the new month would act on the old
        // month's bill. Bills therefore have to be copied before rules.
        visit(ColumnInfo{u"billDefinitionId", u"bill_definition_id", {}, billId},
              &Record::billDefinitionId, &Companion::billDefinitionId);
        visit(ColumnInfo{u"mathSource", u"math_source"}, &Record::mathSource,
              &Companion::mathSource);
        visit(ColumnInfo{u"ruleType", u"rule_type"}, &Record::ruleType, &Companion::ruleType);
        visit(ColumnInfo{u"minimumAmountCents", u"minimum_amount_cents"},
              &Record::minimumAmountCents, &Companion::minimumAmountCents);
        visit(ColumnInfo{u"multiplier", u"multiplier"}, &Record::multiplier,
              &Companion::multiplier);
        visit(ColumnInfo{u"additionCents", u"addition_cents"}, &Record::additionCents,
              &Companion::additionCents);
        visit(ColumnInfo{u"sortOrder", u"sort_order"}, &Record::sortOrder, &Companion::sortOrder);
    }
};

// Apart from its id and its month, each column has the plain kind, so nothing here is marked for
// reset.
template <>
struct TableLayout<Payout> {
    using Record = Payout;
    using Companion = PayoutsCompanion;
    static constexpr QStringView table = tables::payouts;
    static constexpr QStringView recordName = u"Payout";
    static constexpr QStringView companionName = u"PayoutsCompanion";
    static constexpr QStringView constraints = {};

    template <typename Visit>
    static constexpr void forEachColumn(Visit&& visit) {
        using enum ColumnKind;
        visit(ColumnInfo{u"id", u"id", {}, rowId}, &Record::id, &Companion::id);
        visit(ColumnInfo{u"monthPlanId", u"month_plan_id", {}, monthId}, &Record::monthPlanId,
              &Companion::monthPlanId);
        visit(ColumnInfo{u"position", u"position"}, &Record::position, &Companion::position);
        visit(ColumnInfo{u"description", u"description"}, &Record::description,
              &Companion::description);
        visit(ColumnInfo{u"comment", u"comment"}, &Record::comment, &Companion::comment);
        visit(ColumnInfo{u"amountCents", u"amount_cents"}, &Record::amountCents,
              &Companion::amountCents);
        visit(ColumnInfo{u"date", u"date"}, &Record::date, &Companion::date);
        // Plain kind here, whereas is_paid is reset for bills and pay period items; code that goes
        // by the kind treats them differently.
        visit(ColumnInfo{u"isPaid", u"is_paid", u"0"}, &Record::isPaid, &Companion::isPaid);
        visit(ColumnInfo{u"sortOrder", u"sort_order"}, &Record::sortOrder, &Companion::sortOrder);
    }
};

// Carries two switches with opposite defaults, is_recurring off and is_enabled on, and only the
// second is reset in a copy.
template <>
struct TableLayout<MiscItem> {
    using Record = MiscItem;
    using Companion = MiscItemsCompanion;
    static constexpr QStringView table = tables::miscItems;
    static constexpr QStringView recordName = u"MiscItem";
    static constexpr QStringView companionName = u"MiscItemsCompanion";
    static constexpr QStringView constraints = {};

    template <typename Visit>
    static constexpr void forEachColumn(Visit&& visit) {
        using enum ColumnKind;
        visit(ColumnInfo{u"id", u"id", {}, rowId}, &Record::id, &Companion::id);
        visit(ColumnInfo{u"monthPlanId", u"month_plan_id", {}, monthId}, &Record::monthPlanId,
              &Companion::monthPlanId);
        visit(ColumnInfo{u"description", u"description"}, &Record::description,
              &Companion::description);
        visit(ColumnInfo{u"comment", u"comment"}, &Record::comment, &Companion::comment);
        visit(ColumnInfo{u"amountCents", u"amount_cents"}, &Record::amountCents,
              &Companion::amountCents);
        visit(ColumnInfo{u"date", u"date"}, &Record::date, &Companion::date);
        visit(ColumnInfo{u"isRecurring", u"is_recurring", u"0"}, &Record::isRecurring,
              &Companion::isRecurring);
        // Shows why a reset looks at the default before the type's zero: the default is 1, so the
        // copy is switched on, where a zero would switch it off.
        visit(ColumnInfo{u"isEnabled", u"is_enabled", u"1", resetOnClone}, &Record::isEnabled,
              &Companion::isEnabled);
        visit(ColumnInfo{u"sortOrder", u"sort_order"}, &Record::sortOrder, &Companion::sortOrder);
    }
};

// Stands apart from the months: no column refers to a month plan, a bill or a paycheck.
template <>
struct TableLayout<AppSetting> {
    using Record = AppSetting;
    using Companion = AppSettingsCompanion;
    static constexpr QStringView table = tables::appSettings;
    static constexpr QStringView recordName = u"AppSetting";
    static constexpr QStringView companionName = u"AppSettingsCompanion";
    // The key is spelled out here because the id column is not of kind rowId.
    static constexpr QStringView constraints = u"PRIMARY KEY (\"id\")";

    template <typename Visit>
    static constexpr void forEachColumn(Visit&& visit) {
        using enum ColumnKind;
        // Counts as optional on insert because of its default text, not because of its kind.
        visit(ColumnInfo{u"id", u"id", u"1"}, &Record::id, &Companion::id);
        // Repeats the default of buffer_amount_cents as a separate literal, so a change to one
        // does not reach the other.
        visit(ColumnInfo{u"defaultBufferCents", u"default_buffer_cents", u"30000"},
              &Record::defaultBufferCents, &Companion::defaultBufferCents);
        visit(ColumnInfo{u"defaultPaycheckCount", u"default_paycheck_count", u"1"},
              &Record::defaultPaycheckCount, &Companion::defaultPaycheckCount);
    }
};

// Calls `visit(TableLayout<Record>{})` for each of the eight tables, in creation order.
template <typename Visit>
void forEachTable(Visit&& visit) {
    // Parents come before the tables that refer to them: months first, paychecks before their
    // items, bills before payment rules. A new table goes after those it names, and has to be
    // added here for aliasedColumns to know it.
    visit(TableLayout<MonthPlan>{});
    visit(TableLayout<PaycheckDefinition>{});
    visit(TableLayout<PayPeriodItem>{});
    visit(TableLayout<BillDefinition>{});
    visit(TableLayout<PaymentRule>{});
    visit(TableLayout<Payout>{});
    visit(TableLayout<MiscItem>{});
    visit(TableLayout<AppSetting>{});
}

// The layouts list every field of their record and every slot of their change set: the count of
// each struct's fields (found by aggregate initialisation) is the count of the layout's columns.
namespace layout_check {

// Stands in for a field of whatever type. The conversion needs no body because it is used only
// inside a requires expression, which is checked but not run.
struct AnyField {
    template <typename T>
    operator T() const;
};

// Grows the list one placeholder at a time until the struct takes no more. With two fields, one
// and two placeholders fit and three do not, so the answer is 2. This relies on T being an
// aggregate; a constructor of its own would change what the braces mean.
template <typename T, typename... Fields>
constexpr std::size_t fieldCount() {
    // Tries one more than the placeholders gathered so far, so on failure the gathered count is
    // the answer.
    if constexpr (requires { T{Fields{}..., AnyField{}}; }) {
        return fieldCount<T, Fields..., AnyField>();
    } else {
        return sizeof...(Fields);
    }
}

// Runs the real visit with a counter, so the number can't drift from the columns listed. It works
// at compile time because forEachColumn is constexpr.
template <typename Layout>
constexpr std::size_t columnCount() {
    std::size_t count = 0;
    Layout::forEachColumn([&](const ColumnInfo&, auto, auto) { ++count; });
    return count;
}

template <typename Record>
constexpr bool matchesItsStructs() {
    using Layout = TableLayout<Record>;
    // Compares counts only. A field missing from one of the three is caught, but a visit line that
    // pairs a column with the wrong field of the same type still compiles, so check the names by
    // eye.
    return columnCount<Layout>() == fieldCount<Record>() &&
           columnCount<Layout>() == fieldCount<typename Layout::Companion>();
}

// A mismatch stops the build in each source file that includes this header, and the message names
// the table. A new layout needs its own line here, as nothing adds it by itself.
static_assert(matchesItsStructs<MonthPlan>(), "MonthPlan, its change set and layout differ");
static_assert(matchesItsStructs<PaycheckDefinition>(),
              "PaycheckDefinition, its change set and layout differ");
static_assert(matchesItsStructs<PayPeriodItem>(),
              "PayPeriodItem, its change set and layout differ");
static_assert(matchesItsStructs<BillDefinition>(),
              "BillDefinition, its change set and layout differ");
static_assert(matchesItsStructs<PaymentRule>(), "PaymentRule, its change set and layout differ");
static_assert(matchesItsStructs<Payout>(), "Payout, its change set and layout differ");
static_assert(matchesItsStructs<MiscItem>(), "MiscItem, its change set and layout differ");
static_assert(matchesItsStructs<AppSetting>(), "AppSetting, its change set and layout differ");

}  // namespace layout_check

// Text of one field or slot value, shared by the record and change-set text forms: null as
// "null", booleans as "true"/"false", doubles in their shortest round-trip form, date-times as
// local "yyyy-MM-dd HH:mm:ss.zzz".
QString valueText(qint64 value);
// Needs its own overload: a bool converts equally well to qint64 and to double, so the call would
// otherwise be ambiguous. A plain int is ambiguous for the same reason and must be cast to qint64
// first.
QString valueText(bool value);
QString valueText(double value);
QString valueText(const QString& value);
QString valueText(const QDateTime& value);
// Stays below the plain overloads: for qint64, bool and double the call inside finds only
// functions declared before this point.
template <typename T>
QString valueText(const std::optional<T>& value) {
    // An optional holding true gives "true" through the bool overload, and an empty one gives
    // "null".
    return value ? valueText(*value) : QStringLiteral("null");
}
