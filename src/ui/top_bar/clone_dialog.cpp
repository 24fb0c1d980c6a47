// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/top_bar/clone_dialog.h"

#include <QCheckBox>

#include "money/money_format.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

// The dialog keeps a reference to the preferences and writes to it on each toggle, so they must
// outlive the dialog. Boxes appear above the buttons in the order they are added here.
CloneDialog::CloneDialog(const QString& monthName, const engine::CarryOver& carried,
                         QSettings& prefs, QWidget* parent)
    : ConfirmDialog(u"Ready to start planning %1?"_s.arg(monthName), {}, u"Yes"_s,
                    theme::accentGreen, parent),
      _prefs(prefs) {
    _startWithRemaining = _addBox(u"Start with this month's net balance (%1)"_s.arg(
                                      money::formatCents(carried.netBalanceCents)),
                                  u"cloneStartWithRemaining"_s, carried.netBalanceCents != 0);
    _keepItems = _addBox(u"Keep this month's item amounts and days"_s, u"cloneKeepItems"_s,
                         carried.hasItems);
    _lowerDebts = _addBox(u"Lower debts by this month's payments (%1 in all)"_s.arg(
                              money::formatCents(carried.debtReductionCents)),
                          u"cloneLowerDebts"_s, carried.debtReductionCents != 0);
}

QCheckBox* CloneDialog::_addBox(const QString& text, const QString& key, bool shown) {
    auto* box = new QCheckBox(text, this);
    // The box's name is also its key in the preferences.
    box->setObjectName(key);
    QFont font = box->font();
    font.setPointSizeF(10);
    box->setFont(font);
    setTextColour(box, theme::textPrimary);
    // The stored choice is restored before toggled is connected, so opening the dialog writes
    // nothing back.
    box->setChecked(_prefs.value(key, false).toBool());
    box->setVisible(shown);
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) { _prefs.setValue(key, on); });
    // A box that is not shown still exists as a child and keeps its stored choice, but takes no
    // room in the layout.
    if (shown) {
        addAboveButtons(box);
    }
    return box;
}

CloneOptions CloneDialog::options() const {
    // isHidden() tells whether the box itself was hidden, whereas isVisible() would also be false
    // once the dialog has closed. A hidden box counts as not chosen even if its remembered state
    // is checked.
    const auto chosen = [](const QCheckBox* box) { return !box->isHidden() && box->isChecked(); };
    return {.startWithRemaining = chosen(_startWithRemaining),
            .keepItemAmountsAndDays = chosen(_keepItems),
            .lowerDebts = chosen(_lowerDebts)};
}
