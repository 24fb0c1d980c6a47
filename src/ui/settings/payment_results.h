#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <functional>

#include "database/records.h"
#include "engine/rule_solver.h"
#include "ui/settings/bill_result_row.h"
#include "ui/settings/settings_card.h"

namespace settings {

// One line per entry of the solver's payments, in their order, for the bills of the month
// (outside bills included); entries of deleted bills or bill 0 have no line. `modeOverrides`
// holds the modes chosen in the dialog that the bills do not show yet.
QList<BillInfo> billInfos(const engine::RuleSolverResult& result,
                          const QList<BillDefinition>& bills,
                          const QHash<qint64, qint64>& modeOverrides);

}  // namespace settings

// "BILL PAYMENTS (LIVE)": what the rules pay on each bill, line by line. The dialog hides it
// when no rule was applied at all. Lines are kept by bill id.
class PaymentResults : public SettingsCard {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(qint64 billId)> onToggleExpanded;
        std::function<void(qint64 billId, qint64 mode)> onToggleMode;  // the mode shown now
    };

    explicit PaymentResults(Actions actions, QWidget* parent = nullptr);

    void setInputs(const QList<settings::BillInfo>& infos, const QSet<qint64>& expandedBillIds);

    BillResultRow* row(qint64 billId) const { return _rows.value(billId); }

private:
    Actions _actions;
    QVBoxLayout* _rowsLayout = nullptr;
    QHash<qint64, BillResultRow*> _rows;
    QHash<qint64, qint64> _shownModes;
};
