// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/companions.h"

#include <QStringList>

#include "database/table_layouts.h"

using namespace Qt::StringLiterals;

namespace {

// How a slot's value is written.
SqlValue sqlValue(qint64 value) {
    // These overloads are chosen by the type of a companion's slot, so a slot of a new type needs
    // one here before columnMapOf() and checkIntegrityOf() compile for it.
    return value;
}
SqlValue sqlValue(bool value) {
    // A bool is stored as the integer 1 or 0.
    return qint64{value ? 1 : 0};
}
SqlValue sqlValue(double value) {
    return value;
}
SqlValue sqlValue(const QString& value) {
    // Only a null string becomes NULL; an empty string that is not null is written as text.
    return value.isNull() ? SqlValue{} : SqlValue{value};
}
// Whole seconds, the fraction dropped by rounding down, so that an instant before 1970 stays in
// its own second (toSecsSinceEpoch() would round towards zero there).
SqlValue sqlValue(const QDateTime& value) {
    // An invalid time is written as NULL, which checkIntegrityOf() then refuses for a slot that is
    // not optional.
    if (!value.isValid()) {
        return {};
    }
    const qint64 msecs = value.toMSecsSinceEpoch();
    // Division truncates towards zero, so a negative remainder takes one more off: -1500 ms gives
    // -1 with remainder -500, hence -2, while -2000 ms has no remainder and stays -2.
    return qint64{msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0)};
}
template <typename T>
SqlValue sqlValue(const std::optional<T>& value) {
    // A filled optional goes through the overload for its content, so one holding a null string
    // still ends up as NULL.
    return value ? sqlValue(*value) : SqlValue{};
}

// The record type cannot be deduced from a companion passed as this alias, so callers name it:
// columnMapOf<MonthPlan>(*this).
template <typename Record>
using CompanionOf = typename TableLayout<Record>::Companion;

// Lists the columns a write should touch, in the layout's column order. An absent slot is left
// out, so its column is not mentioned at all; a slot that is present but holds NULL is included
// and writes NULL.
template <typename Record>
QList<ColumnValue> columnMapOf(const CompanionOf<Record>& change) {
    QList<ColumnValue> values;
    TableLayout<Record>::forEachColumn([&](const ColumnInfo& info, auto, auto slot) {
        // `slot` is a pointer to a member of the companion, which lets one loop read the fields of
        // any table.
        const auto& value = change.*slot;
        if (value.present()) {
            values.append({info.column.toString(), sqlValue(value.value())});
        }
    });
    return values;
}

// Unlike columnMapOf(), this shows absent slots as well, in the form Name(first: present(value),
// second: absent).
template <typename Record>
QString textOf(const CompanionOf<Record>& change) {
    QStringList parts;
    TableLayout<Record>::forEachColumn([&](const ColumnInfo& info, auto, auto slot) {
        const auto& value = change.*slot;
        const QString state =
            value.present() ? u"present("_s + valueText(value.value()) + u')' : u"absent"_s;
        parts.append(info.field.toString() + u": "_s + state);
    });
    return TableLayout<Record>::companionName.toString() + u'(' + parts.join(u", "_s) + u')';
}

// Checks a change before it is written and throws InvalidDataError if it does not fit the table.
// Failures are gathered over all columns first, so one error names every bad field. Only presence
// and NULL are tested, not whether a value is in a sensible range.
template <typename Record>
void checkIntegrityOf(const CompanionOf<Record>& change, bool isInsert) {
    QStringList failures;
    TableLayout<Record>::forEachColumn([&](const ColumnInfo& info, auto, auto slot) {
        const auto& value = change.*slot;
        using SlotType = typename std::remove_cvref_t<decltype(value)>::ValueType;
        if (value.present()) {
            // Tested on the converted value, so that what counts as null here is exactly what
            // would be written as NULL, including null strings and invalid times.
            const bool isNull = std::holds_alternative<std::monostate>(sqlValue(value.value()));
            if (isNull && !isOptional<SlotType>) {
                failures.append(info.field.toString() + u": not nullable"_s);
            }
        } else if (isInsert && requiredOnInsert<SlotType>(info)) {
            // Only an insert gets here; an update may leave out any column, which then is not part
            // of the change.
            failures.append(info.field.toString() + u": required but missing"_s);
        }
    });
    if (!failures.isEmpty()) {
        // Two failures read like "Invalid Name: first: not nullable; second: required but
        // missing".
        const QString message = u"Invalid "_s + TableLayout<Record>::companionName.toString() +
                                u": "_s + failures.join(u"; "_s);
        throw InvalidDataError(message.toStdString());
    }
}

}  // namespace

// The insert() functions take the values a new row must be given and leave the other slots at
// their defaults, to be set by the caller afterwards. The designated initializers must follow the
// order in which the members are declared.
MonthPlansCompanion MonthPlansCompanion::insert(qint64 year, qint64 month) {
    return {.year = year, .month = month};
}

// Nothing is checked while building: an invalid date is accepted here and shows up as NULL only on
// conversion.
PaycheckDefinitionsCompanion PaycheckDefinitionsCompanion::insert(qint64 monthPlanId,
                                                                  qint64 sequence, QDateTime date,
                                                                  qint64 amountCents,
                                                                  qint64 sortOrder) {
    return {.monthPlanId = monthPlanId,
            .sequence = sequence,
            .date = std::move(date),
            .amountCents = amountCents,
            .sortOrder = sortOrder};
}

// The text and the date are taken by value and moved into the slots, so a caller that passes
// temporaries pays for no copy.
PayPeriodItemsCompanion PayPeriodItemsCompanion::insert(qint64 paycheckId, QString description,
                                                        qint64 amountCents, QDateTime date,
                                                        qint64 sortOrder) {
    return {.paycheckId = paycheckId,
            .description = std::move(description),
            .amountCents = amountCents,
            .date = std::move(date),
            .sortOrder = sortOrder};
}

// A due day of 0 or 40 passes through here, and through checkIntegrity() as well; the range has to
// be kept by the caller.
BillDefinitionsCompanion BillDefinitionsCompanion::insert(qint64 monthPlanId, QString name,
                                                          qint64 dueDay, qint64 defaultAmountCents,
                                                          qint64 sortOrder) {
    return {.monthPlanId = monthPlanId,
            .name = std::move(name),
            .dueDay = dueDay,
            .defaultAmountCents = defaultAmountCents,
            .sortOrder = sortOrder};
}

// The source and rule type arrive as plain integer codes, so an unknown code is not noticed here.
PaymentRulesCompanion PaymentRulesCompanion::insert(qint64 monthPlanId, qint64 billDefinitionId,
                                                    qint64 mathSource, qint64 ruleType,
                                                    qint64 sortOrder) {
    return {.monthPlanId = monthPlanId,
            .billDefinitionId = billDefinitionId,
            .mathSource = mathSource,
            .ruleType = ruleType,
            .sortOrder = sortOrder};
}

// Four of the arguments are qint64, and swapping two of them, such as position and amountCents,
// still compiles.
PayoutsCompanion PayoutsCompanion::insert(qint64 monthPlanId, qint64 position, QString description,
                                          qint64 amountCents, QDateTime date, qint64 sortOrder) {
    return {.monthPlanId = monthPlanId,
            .position = position,
            .description = std::move(description),
            .amountCents = amountCents,
            .date = std::move(date),
            .sortOrder = sortOrder};
}

MiscItemsCompanion MiscItemsCompanion::insert(qint64 monthPlanId, QString description,
                                              qint64 amountCents, qint64 sortOrder) {
    return {.monthPlanId = monthPlanId,
            .description = std::move(description),
            .amountCents = amountCents,
            .sortOrder = sortOrder};
}

// No value has to be given for a settings row, so every slot keeps its default.
AppSettingsCompanion AppSettingsCompanion::insert() {
    return {};
}

// The per-table members are one-line forwards to the layout-driven implementations above.

QList<ColumnValue> MonthPlansCompanion::columnMap() const {
    // The record named here picks the layout; naming another table's record would not compile,
    // because its companion is a different type.
    return columnMapOf<MonthPlan>(*this);
}
QString MonthPlansCompanion::toString() const {
    return textOf<MonthPlan>(*this);
}
// Returns normally when the change fits. Pass isInsert as true for a new row, so that missing
// required columns are caught; with false only the slots that are present are examined.
void checkIntegrity(const MonthPlansCompanion& change, bool isInsert) {
    checkIntegrityOf<MonthPlan>(change, isInsert);
}

QList<ColumnValue> PaycheckDefinitionsCompanion::columnMap() const {
    return columnMapOf<PaycheckDefinition>(*this);
}
QString PaycheckDefinitionsCompanion::toString() const {
    return textOf<PaycheckDefinition>(*this);
}
void checkIntegrity(const PaycheckDefinitionsCompanion& change, bool isInsert) {
    checkIntegrityOf<PaycheckDefinition>(change, isInsert);
}

QList<ColumnValue> PayPeriodItemsCompanion::columnMap() const {
    return columnMapOf<PayPeriodItem>(*this);
}
QString PayPeriodItemsCompanion::toString() const {
    return textOf<PayPeriodItem>(*this);
}
void checkIntegrity(const PayPeriodItemsCompanion& change, bool isInsert) {
    checkIntegrityOf<PayPeriodItem>(change, isInsert);
}

QList<ColumnValue> BillDefinitionsCompanion::columnMap() const {
    return columnMapOf<BillDefinition>(*this);
}
QString BillDefinitionsCompanion::toString() const {
    return textOf<BillDefinition>(*this);
}
void checkIntegrity(const BillDefinitionsCompanion& change, bool isInsert) {
    checkIntegrityOf<BillDefinition>(change, isInsert);
}

QList<ColumnValue> PaymentRulesCompanion::columnMap() const {
    return columnMapOf<PaymentRule>(*this);
}
QString PaymentRulesCompanion::toString() const {
    return textOf<PaymentRule>(*this);
}
void checkIntegrity(const PaymentRulesCompanion& change, bool isInsert) {
    checkIntegrityOf<PaymentRule>(change, isInsert);
}

QList<ColumnValue> PayoutsCompanion::columnMap() const {
    return columnMapOf<Payout>(*this);
}
QString PayoutsCompanion::toString() const {
    return textOf<Payout>(*this);
}
void checkIntegrity(const PayoutsCompanion& change, bool isInsert) {
    checkIntegrityOf<Payout>(change, isInsert);
}

QList<ColumnValue> MiscItemsCompanion::columnMap() const {
    return columnMapOf<MiscItem>(*this);
}
QString MiscItemsCompanion::toString() const {
    return textOf<MiscItem>(*this);
}
void checkIntegrity(const MiscItemsCompanion& change, bool isInsert) {
    checkIntegrityOf<MiscItem>(change, isInsert);
}

// With no slot present the list is empty, so code that builds a statement from it must allow for
// having no columns.
QList<ColumnValue> AppSettingsCompanion::columnMap() const {
    return columnMapOf<AppSetting>(*this);
}
QString AppSettingsCompanion::toString() const {
    return textOf<AppSetting>(*this);
}
void checkIntegrity(const AppSettingsCompanion& change, bool isInsert) {
    checkIntegrityOf<AppSetting>(change, isInsert);
}
