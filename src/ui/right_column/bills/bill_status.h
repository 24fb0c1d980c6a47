// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <QString>

#include "database/companions.h"
#include "database/records.h"

// A bill's status as its tag shows it, and the step to the next one. "outside" bills stay out
// of the ledger; "auto" and "manual" tell whether the bill pays itself.
namespace bills {

enum class BillStatus { outside, manual, autoPay };

// outside wins over the auto-pay flag; a bill that is neither is manual.
BillStatus statusOf(const BillDefinition& bill);

QString statusLabel(BillStatus status);
QRgb statusColour(BillStatus status);
// What the status means and what a click on its tag changes, in plain words.
QString statusExplanation(BillStatus status);

// The columns a tap on the tag writes, moving outside -> auto -> manual -> outside. Only the
// flags that change are present.
BillDefinitionsCompanion nextStatusChange(BillStatus status);

// A bill counts as settled when it is paid, pays itself or stays outside the ledger.
bool isSettled(const BillDefinition& bill);

}  // namespace bills
