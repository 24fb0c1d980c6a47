// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/right_column/bills/bill_status.h"

#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace bills {

BillStatus statusOf(const BillDefinition& bill) {
    if (bill.isOutside) {
        return BillStatus::outside;
    }
    return bill.isAutoPay ? BillStatus::autoPay : BillStatus::manual;
}

QString statusLabel(BillStatus status) {
    switch (status) {
        case BillStatus::outside:
            return u"outside"_s;
        case BillStatus::manual:
            return u"manual"_s;
        case BillStatus::autoPay:
            return u"auto"_s;
    }
    // Reached only by a value outside the enumerators. With no default case in the switch,
    // compilers can warn when a new status is not handled.
    return {};
}

QRgb statusColour(BillStatus status) {
    switch (status) {
        case BillStatus::outside:
            return theme::infoBlue;
        case BillStatus::manual:
            return theme::textDim;
        case BillStatus::autoPay:
            return theme::accentGreen;
    }
    return theme::textDim;
}

// Each "Click" part repeats the step made by nextStatusChange, so a change to the order there must
// be made here too.
QString statusExplanation(BillStatus status) {
    switch (status) {
        case BillStatus::outside:
            return u"Outside: paid from another account, not counted in this month. "
                   u"Click: auto-pay."_s;
        case BillStatus::manual:
            return u"Manual: tick it paid in the ledger yourself. Click: outside."_s;
        case BillStatus::autoPay:
            return u"Auto-pay: paid automatically, counted as settled. Click: manual."_s;
    }
    return {};
}

BillDefinitionsCompanion nextStatusChange(BillStatus status) {
    BillDefinitionsCompanion change;
    switch (status) {
        case BillStatus::outside:
            change.isAutoPay = true;
            // Both flags are needed: statusOf tests isOutside first, so setting auto-pay alone
            // would leave the bill outside.
            change.isOutside = false;
            break;
        case BillStatus::manual:
            // A manual bill already has auto-pay off, so one flag is enough.
            change.isOutside = true;
            break;
        case BillStatus::autoPay:
            // An auto-pay status implies that isOutside is false; clearing this flag therefore
            // yields manual.
            change.isAutoPay = false;
            break;
    }
    return change;
}

bool isSettled(const BillDefinition& bill) {
    // Any one flag suffices, so an auto-pay or outside bill counts even while isPaid is false.
    return bill.isPaid || bill.isAutoPay || bill.isOutside;
}

}  // namespace bills
