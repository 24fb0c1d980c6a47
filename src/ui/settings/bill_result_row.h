// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "engine/rule_solver.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TapButton;

namespace settings {

// One line of the bill payment results, as built for a body build and then only read.
struct BillInfo {
    qint64 billId = 0;
    QString name;
    QString note;  // empty: none
    qint64 dueDay = 0;
    qint64 chargeCents = 0;
    QColor color;
    qint64 mode = 0;  // as the dialog sees it
    bool canToggleMode = false;
    QList<engine::RuleStep> steps;
    QString remark;  // a line under the bill's line, always shown; empty: none

    bool operator==(const BillInfo&) const = default;
};

}  // namespace settings

// The columns shared by the results' header and lines: expand marker, name, note, due day,
// charge, a gap and the mode tag. The name takes the free width.
void placeResultColumns(QHBoxLayout* layout, const std::array<QWidget*, 7>& columns);

// A bill's computed payment in the settings dialog: a line that opens and closes its rule
// steps on a tap (when it has any), and the "full"/"min" tag when the bill can switch modes.
class BillResultRow : public QWidget {
    Q_OBJECT

public:
    BillResultRow(std::function<void()> onToggleExpanded, std::function<void()> onToggleMode,
                  QWidget* parent = nullptr);

    void setInputs(const settings::BillInfo& info, bool expanded);

    TapButton* line() const { return _line; }
    TapButton* modeTag() const { return _modeTag; }
    QLabel* chargeLabel() const { return _charge; }
    QLabel* dueLabel() const { return _due; }
    QLabel* remarkLabel() const { return _remark; }
    bool isExpanded() const { return _expanded; }
    // Holds the step lines; shown while the bill is expanded.
    QWidget* steps() const { return _steps; }

private:
    void _rebuildSteps(const settings::BillInfo& info);

    TapButton* _line = nullptr;
    QLabel* _marker = nullptr;
    QLabel* _name = nullptr;
    QLabel* _note = nullptr;
    QLabel* _due = nullptr;
    QLabel* _charge = nullptr;
    TapButton* _modeTag = nullptr;
    QLabel* _remark = nullptr;
    QWidget* _steps = nullptr;
    QVBoxLayout* _stepsLayout = nullptr;
    settings::BillInfo _info;
    bool _expanded = false;
    bool _stepsBuilt = false;
};
