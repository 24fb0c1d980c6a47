// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>

#include "database/app_database.h"
#include "database/month_dao.h"
#include "database/month_data.h"
#include "database/settings_dao.h"
#include "engine/rule_solver.h"
#include "ui/settings/settings_overlay.h"

class BackupsSection;
class BufferSection;
class GlyphButton;
class MathSourcesSection;
class PaymentResults;
class QLabel;
class QScrollArea;
class RulesEditor;

// Opens the settings dialog over `context`, the screen that shows the month, for the month
// data that screen loaded, without waiting for it. `onDataChanged` runs after buffer and
// payment-mode writes and when the dialog is closed with its close button; a click outside it
// closes it without that.
SettingsOverlay* showSettingsModal(QWidget* context, AppDatabase& db, const MonthData& data,
                                   std::function<void()> onDataChanged);

// The dialog itself: the month's safety buffer, the four math sources, the payment rules
// editor, the live bill payments and the backups of the file. It watches the month's rules and runs
// the solver again on every new rule list and on every change of its buffer, payment modes or open
// bills; the month data it was opened with are never reloaded.
class SettingsDialog : public QWidget {
    Q_OBJECT

public:
    SettingsDialog(AppDatabase& db, MonthData data, std::function<void()> onDataChanged,
                   QWidget* parent = nullptr);

    qint64 bufferCents() const { return _bufferCents; }
    // The solver's result of the last body build.
    const engine::RuleSolverResult& result() const { return _result; }
    const engine::MathSourceValues& sources() const { return _sources; }

    QLabel* monthLabel() const { return _monthLabel; }
    GlyphButton* closeButton() const { return _close; }
    BufferSection* bufferSection() const { return _buffer; }
    MathSourcesSection* mathSourcesSection() const { return _mathSources; }
    RulesEditor* rulesEditor() const { return _rulesEditor; }
    PaymentResults* paymentResults() const { return _results; }
    BackupsSection* backupsSection() const { return _backups; }

    // The height the whole dialog would take without scrolling.
    int naturalHeight() const;

Q_SIGNALS:
    // The close button was pressed (after the refresh callback ran).
    void closeRequested();
    // The body was built again from the current rules and state.
    void rebuilt();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _buildHeader();
    void _rebuild();
    void _saveBuffer(qint64 cents);
    void _toggleExpanded(qint64 billId);
    void _toggleMode(qint64 billId, qint64 shownMode);

    SettingsDao _settingsDao;
    MonthDao _monthDao;
    MonthData _data;
    std::function<void()> _onDataChanged;
    qint64 _monthPlanId;

    QList<PaymentRule> _rules;
    qint64 _bufferCents;
    QHash<qint64, qint64> _modeOverrides;
    QSet<qint64> _expandedBillIds;
    engine::MathSourceValues _sources;
    engine::RuleSolverResult _result;

    QWidget* _header = nullptr;
    QLabel* _monthLabel = nullptr;
    GlyphButton* _close = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _column = nullptr;
    BufferSection* _buffer = nullptr;
    MathSourcesSection* _mathSources = nullptr;
    RulesEditor* _rulesEditor = nullptr;
    PaymentResults* _results = nullptr;
    BackupsSection* _backups = nullptr;
};
