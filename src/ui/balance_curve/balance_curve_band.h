// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QWidget>

#include "engine/month_path.h"

class BalanceCurvePlot;
class GlyphButton;
class QLabel;

// The band between the top bar and the ledger: a slim header with a fold control, and the
// balance curve under it unless folded. The fold is kept in the preferences.
class BalanceCurveBand : public QWidget {
    Q_OBJECT

public:
    BalanceCurveBand(QSettings& prefs, QWidget* parent = nullptr);

    void setInputs(const engine::MonthPath& path, qint64 month, qint64 bufferCents);

    bool isFolded() const;
    void setFolded(bool folded);

    BalanceCurvePlot* plot() const { return _plot; }
    GlyphButton* foldButton() const { return _fold; }

Q_SIGNALS:
    void dayClicked(int day);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _showFold();

    QSettings& _prefs;
    GlyphButton* _fold = nullptr;
    BalanceCurvePlot* _plot = nullptr;
};
