// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <functional>

#include "database/records.h"
#include "engine/rule_solver.h"
#include "engine/rules_without_bill.h"
#include "ui/settings/bill_result_row.h"
#include "ui/settings/settings_card.h"

class QLabel;

namespace settings {

// One line per entry of the solver's payments, in their order, for the bills of the month
// (outside bills included); entries of deleted bills or bill 0 have no line. `modeOverrides`
// holds the modes chosen in the dialog that the bills do not show yet.
// Bills in minimum mode whose rules were all skipped (none is a minimum rule) follow with a
// charge of 0 and a remark, so that their mode can be switched back.
QList<BillInfo> billInfos(const engine::RuleSolverResult& result,
                          const QList<BillDefinition>& bills,
                          const QHash<qint64, qint64>& modeOverrides);

// The remark of a bill in minimum mode that received nothing.
QString receivedNothingText();

// "No bill: $12.00 taken from Net Balance".
QString noBillText(const engine::RuleWithoutBill& rule);

}  // namespace settings

// "BILL PAYMENTS (LIVE)": what the rules pay on each bill, line by line, then a line for each
// rule without a bill saying what it took. The dialog hides it when it has no line at all.
// Lines are kept by bill id.
class PaymentResults : public SettingsCard {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(qint64 billId)> onToggleExpanded;
        std::function<void(qint64 billId, qint64 mode)> onToggleMode;  // the mode shown now
    };

    explicit PaymentResults(Actions actions, QWidget* parent = nullptr);

    void setInputs(const QList<settings::BillInfo>& infos, const QSet<qint64>& expandedBillIds,
                   const QList<engine::RuleWithoutBill>& rulesWithoutBill);

    BillResultRow* row(qint64 billId) const { return _rows.value(billId); }
    const QList<QLabel*>& noBillLines() const { return _noBillLines; }

private:
    void _showNoBillLines(const QList<engine::RuleWithoutBill>& rules);

    Actions _actions;
    QVBoxLayout* _rowsLayout = nullptr;
    QHash<qint64, BillResultRow*> _rows;
    QHash<qint64, qint64> _shownModes;
    QVBoxLayout* _noBillLayout = nullptr;
    QList<QLabel*> _noBillLines;
};
