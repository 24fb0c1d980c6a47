// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/settings_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "ui/common/buttons/glyph_button.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/focus/focus_home.h"
#include "ui/common/focus/focus_in_view.h"
#include "ui/common/text/labels.h"
#include "ui/common/text/month_names.h"
#include "ui/common/text/quiet_build.h"
#include "ui/common/text/scroll_area_name.h"
#include "ui/common/theme.h"
#include "ui/common/when_done.h"
#include "ui/settings/backups_section.h"
#include "ui/settings/buffer_section.h"
#include "ui/settings/payment_results.h"
#include "ui/settings/rule_texts.h"
#include "ui/settings/rules_editor.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int sectionGap = 14;
constexpr int bodyMargin = 20;

// The header line: navy with a grey line under it.
class DialogHeader : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The fill covers the whole header, so it has to come before the line or it would paint
        // over it.
        painter.fillRect(rect(), QColor::fromRgba(theme::surfaceNavy));
        painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(theme::borderGrey));
    }
};

}  // namespace

// The dialog is built without a parent and the overlay adopts it. The overlay's constructor notes
// which widget has the focus, to give it back on closing, so setFocus must come after it. With the
// focus on the overlay, Escape works at once.
SettingsOverlay* showSettingsModal(QWidget* context, AppDatabase& db, const MonthData& data,
                                   std::function<void()> onDataChanged) {
    const QuietAccessibleBuild quiet;
    auto* dialog = new SettingsDialog(db, data, std::move(onDataChanged));
    auto* overlay = new SettingsOverlay(context, dialog);
    overlay->show();
    overlay->raise();
    overlay->setFocus();
    return overlay;
}

// The id and the buffer are read from _data, not from `data`, which has been moved from by then.
// This relies on _data being declared before both of them in the class.
SettingsDialog::SettingsDialog(AppDatabase& db, MonthData data, std::function<void()> onDataChanged,
                               QWidget* parent)
    : QWidget(parent),
      _settingsDao(db),
      _monthDao(db),
      _data(std::move(data)),
      _onDataChanged(std::move(onDataChanged)),
      _monthPlanId(_data.plan.id),
      _bufferCents(_data.plan.bufferAmountCents) {
    setObjectName(u"settingsDialog"_s);
    setAccessibleName(u"Settings"_s);
    new FocusHome(this);

    auto* layout = new QVBoxLayout(this);
    // One pixel on each side leaves the border drawn by paintEvent uncovered. naturalHeight counts
    // the top and bottom ones.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    _header = _buildHeader();
    layout->addWidget(_header);

    // Made without a parent, as are the sections below: adding them to the column's layout makes
    // them its children, and the scroll area takes over the column in setWidget.
    _column = new QWidget;
    _column->setObjectName(u"settingsBody"_s);
    auto* column = new QVBoxLayout(_column);
    column->setContentsMargins(bodyMargin, bodyMargin, bodyMargin, bodyMargin);
    column->setSpacing(sectionGap);
    _buffer = new BufferSection([this](qint64 cents) { _saveBuffer(cents); });
    _mathSources = new MathSourcesSection;
    _rulesEditor = new RulesEditor(_settingsDao, _monthPlanId);
    _results = new PaymentResults(
        {.onToggleExpanded = [this](qint64 billId) { _toggleExpanded(billId); },
         .onToggleMode = [this](qint64 billId, qint64 mode) { _toggleMode(billId, mode); }});
    column->addWidget(_buffer);
    column->addWidget(_mathSources);
    column->addWidget(_rulesEditor);
    column->addWidget(_results);
    // A restore goes straight to closeRequested, so _onDataChanged does not run on that path as it
    // does for the close button.
    _backups = new BackupsSection(db);
    // The window shows the restored file from its start; this month's data are gone with it.
    connect(_backups, &BackupsSection::restored, this, &SettingsDialog::closeRequested);
    column->addWidget(_backups);
    column->addStretch(1);

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(u"settingsScroll"_s);
    setScrollAreaName(_scroll, u"Settings"_s);
    // Tab goes to the controls inside, not to the scrolling frame.
    _scroll->setFocusPolicy(Qt::NoFocus);
    // The column follows the viewport's width, which is why the horizontal scroll bar can stay
    // off.
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidget(_column);
    keepFocusInView(_scroll);
    QPalette palette = _scroll->viewport()->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(theme::surfaceNavy));
    _scroll->viewport()->setPalette(palette);
    // Must come after setWidget, which turns this property on. Left on, the column would paint its
    // own background over the viewport's navy.
    _column->setAutoFillBackground(false);
    layout->addWidget(_scroll, 1);

    // A first pass with no rules, so that the sections hold values and naturalHeight has something
    // to measure before the watch delivers its first list.
    _rebuild();
    _settingsDao.watchPaymentRules(_monthPlanId, this,
                                   [this, shown = false](const QList<PaymentRule>& rules) mutable {
                                       // The first rules build most of the dialog at once; later
                                       // ones change what the user is at.
                                       std::optional<QuietAccessibleBuild> quiet;
                                       // exchange returns the old flag: false for the first list,
                                       // true for every later one. The optional keeps the quiet
                                       // build alive until the lambda ends, so it covers _rebuild
                                       // too.
                                       if (!std::exchange(shown, true)) {
                                           quiet.emplace();
                                       }
                                       _rules = rules;
                                       _rebuild();
                                   });
}

QWidget* SettingsDialog::_buildHeader() {
    auto* header = new DialogHeader(this);
    header->setObjectName(u"settingsHeader"_s);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(18, 10, 10, 10);
    layout->setSpacing(10);
    QLabel* icon = makeLabel(QString(QChar(0x2699)), theme::textLabel, 14, header);
    layout->addWidget(icon);
    layout->addWidget(makeLabel(u"Settings"_s, theme::textPrimary, 14, header, QFont::DemiBold));
    _monthLabel = makeLabel(u"%1 %2"_s.arg(fullMonthName(_data.plan.month)).arg(_data.plan.year),
                            theme::textLabel, 11, header);
    _monthLabel->setObjectName(u"settingsMonth"_s);
    layout->addWidget(_monthLabel, 0, Qt::AlignBottom);
    layout->addStretch(1);
    _close = new GlyphButton(QString(QChar(0x2715)), 13, [this] {
        if (_onDataChanged) {
            _onDataChanged();
        }
        Q_EMIT closeRequested();
    });
    _close->setObjectName(u"settingsClose"_s);
    _close->setAccessibleName(u"Close settings"_s);
    layout->addWidget(_close);
    return header;
}

// Derives everything shown from the buffer, the rules, the loaded bills and the mode overrides.
// The order matters: the solver needs the sources, and the sections need its result. Whoever
// changes one of those inputs must call this afterwards.
void SettingsDialog::_rebuild() {
    // A set, so a bill with several rules counts once.
    QSet<qint64> ruledBillIds;
    for (const PaymentRule& rule : std::as_const(_rules)) {
        ruledBillIds.insert(rule.billDefinitionId);
    }
    _sources = engine::computeMathSources(_bufferCents, _data, ruledBillIds);
    QHash<qint64, qint64> modes;
    QHash<qint64, std::optional<qint64>> balances;
    for (const BillDefinition& bill : std::as_const(_data.bills)) {
        // An override wins over the loaded mode, because _data keeps the old one. A bill loaded
        // with mode 0 and then switched has 1 in _modeOverrides, so 1 goes to the solver.
        modes.insert(bill.id, _modeOverrides.value(bill.id, bill.paymentMode));
        balances.insert(bill.id, bill.outstandingBalanceCents);
    }
    _result = engine::solveRules(modes, balances, _rules, _sources);

    _buffer->setBufferCents(_bufferCents);
    // The sources follow the buffer, and are heard with its cell: their section has no control.
    _buffer->cell()->setHeardAfter(settings::mathSourcesText(_sources));
    _mathSources->setValues(_sources);
    _rulesEditor->setInputs(_rules, _data.bills);
    // Comes after setInputs, which makes the rows these texts are matched to by position.
    _rulesEditor->setResultTexts(settings::ruleResultTexts(_rules, _result, modes));
    QSet<qint64> billIds;
    for (const BillDefinition& bill : std::as_const(_data.bills)) {
        billIds.insert(bill.id);
    }
    const QList<settings::BillInfo> infos =
        settings::billInfos(_result, _data.bills, _modeOverrides);
    const QList<engine::RuleWithoutBill> withoutBill =
        engine::rulesWithoutBill(_rules, _result, billIds);
    // The section disappears only when there is neither a bill to show nor a rule without one.
    _results->setVisible(!infos.isEmpty() || !withoutBill.isEmpty());
    _results->setInputs(infos, _expandedBillIds, withoutBill);
    // Emitted last, once the sections have their new content, because the overlay answers by
    // measuring the dialog and placing it again.
    Q_EMIT rebuilt();
}

// A negative amount is stored as 0: -500 becomes 0, while 1250 stays 1250. The rebuild then puts
// the stored value back into the cell.
void SettingsDialog::_saveBuffer(qint64 cents) {
    const qint64 stored = std::max<qint64>(cents, 0);
    _monthDao.updateMonthPlan(_monthPlanId, MonthPlansCompanion{.bufferAmountCents = stored});
    _bufferCents = stored;
    _rebuild();
    if (_onDataChanged) {
        _onDataChanged();
    }
}

// remove returns false when the id was not in the set, which means the bill was closed and is now
// opened. Nothing is written, so _onDataChanged does not run.
void SettingsDialog::_toggleExpanded(qint64 billId) {
    if (!_expandedBillIds.remove(billId)) {
        _expandedBillIds.insert(billId);
    }
    _rebuild();
}

// Switches from the mode the user sees, since the one in _data may be out of date: 1 becomes 0,
// anything else becomes 1. The override is recorded only in the completion callback, so until then
// the dialog keeps showing the old mode.
void SettingsDialog::_toggleMode(qint64 billId, qint64 shownMode) {
    const qint64 mode = shownMode == 1 ? 0 : 1;
    whenDone(_monthDao.updateBill(billId, BillDefinitionsCompanion{.paymentMode = mode}), this,
             [this, billId, mode](qint64) {
                 _modeOverrides.insert(billId, mode);
                 _rebuild();
                 if (_onDataChanged) {
                     _onDataChanged();
                 }
             });
}

// Measures the column itself, not the scroll area around it, whose own hint does not stand for the
// full content. With a header of 50 and a column of 600 this gives 652. The overlay may grant
// less, and then the column scrolls.
int SettingsDialog::naturalHeight() const {
    return _header->sizeHint().height() + _column->sizeHint().height() + 2;
}

void SettingsDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(theme::borderGrey), 1));
    painter.setBrush(QColor::fromRgba(theme::surfaceNavy));
    // A pen 1 pixel wide is centred on its path, so the half-pixel inset puts the border exactly
    // on the outermost pixels. At a width of 760 the path runs from 0.5 to 759.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
