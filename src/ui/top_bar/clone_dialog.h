// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

#include "engine/carry_over.h"
#include "engine/month_start.h"
#include "ui/top_bar/confirm_dialog.h"

class QCheckBox;

// "Ready to start planning January?" with a box for each figure the new month may take over
// from the month it starts from. Each box is remembered in the preferences, unchecked the first
// time; a box whose figure is $0.00 (or, for the items, a month without items) is not shown.
class CloneDialog : public ConfirmDialog {
    Q_OBJECT

public:
    CloneDialog(const QString& monthName, const engine::CarryOver& carried, QSettings& prefs,
                QWidget* parent);

    // The boxes shown and checked.
    CloneOptions options() const;

private:
    QCheckBox* _addBox(const QString& text, const QString& key, bool shown);

    QSettings& _prefs;
    QCheckBox* _startWithRemaining = nullptr;
    QCheckBox* _keepItems = nullptr;
    QCheckBox* _lowerDebts = nullptr;
};
