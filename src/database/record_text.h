// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstddef>

#include "database/records.h"

// Hashes consistent with the records' ==: every field, in declaration order.
size_t qHash(const MonthPlan& record, size_t seed = 0);
size_t qHash(const PaycheckDefinition& record, size_t seed = 0);
size_t qHash(const PayPeriodItem& record, size_t seed = 0);
size_t qHash(const BillDefinition& record, size_t seed = 0);
size_t qHash(const PaymentRule& record, size_t seed = 0);
size_t qHash(const Payout& record, size_t seed = 0);
size_t qHash(const MiscItem& record, size_t seed = 0);
size_t qHash(const AppSetting& record, size_t seed = 0);

// Text form for diagnostics and test output, e.g. "MonthPlan(id: 3, year: 2025, month: 4,
// openingBalanceCents: 0, bufferAmountCents: 30000, eatingOutBudgetCents: 0, createdAt:
// 2025-04-01 09:15:02.000, clonedFromId: null)". Date-times in local time.
QString toString(const MonthPlan& record);
QString toString(const PaycheckDefinition& record);
QString toString(const PayPeriodItem& record);
QString toString(const BillDefinition& record);
QString toString(const PaymentRule& record);
QString toString(const Payout& record);
QString toString(const MiscItem& record);
QString toString(const AppSetting& record);
