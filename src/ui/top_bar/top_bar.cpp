// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/top_bar/top_bar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "engine/saturating.h"
#include "money/money_format.h"
#include "ui/common/buttons/glyph_button.h"
#include "ui/common/cells/figure_label.h"
#include "ui/common/text/labels.h"
#include "ui/common/text/month_names.h"
#include "ui/common/text/month_path_text.h"
#include "ui/common/text/shown_text.h"
#include "ui/common/theme.h"
#include "ui/common/when_done.h"
#include "ui/top_bar/buffer_chip.h"
#include "ui/top_bar/clone_dialog.h"
#include "ui/top_bar/confirm_dialog.h"
#include "ui/top_bar/month_navigation.h"
#include "ui/top_bar/month_square.h"
#include "ui/top_bar/more_button.h"
#include "ui/top_bar/outstanding_block.h"
#include "ui/top_bar/outstanding_overlay.h"
#include "ui/top_bar/year_arrow.h"

using namespace Qt::StringLiterals;

namespace {

// Lays out the dashboard's top bar and turns its controls into month switches, dialogs and writes.
// The constructor builds the widgets once; setInputs then stores a snapshot and refreshes the
// figures, arrows and month grid from it. Taps read that stored snapshot or values captured when
// the grid was built, and reach the caller through optional callbacks in `_actions`. Buffer edits
// and the outstanding overlay write through the MonthDao and ask for a reload afterwards. The
// lowest-point line is placed last and again on each resize, because its place depends on the room
// the other widgets leave.
constexpr int chipRowSpacing = 10;

constexpr int monthsPerGridRow = 4;
constexpr int gapBeforeOutstanding = 40;

}  // namespace

// Stands in as the last month when the shown year has no entries in the month list.
MonthListEntry TopBar::_shownEntry() const {
    return {_inputs.plan.id, _inputs.plan.year, _inputs.plan.month};
}

TopBar::TopBar(MonthDao monthDao, Clock clock, TopBarActions actions, QSettings& prefs,
               QWidget* parent)
    : QWidget(parent),
      _monthDao(std::move(monthDao)),
      _clock(std::move(clock)),
      _actions(std::move(actions)),
      _prefs(prefs) {
    setObjectName(u"topBar"_s);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(0);

    _balanceColumn = new QVBoxLayout;
    _balanceColumn->setSpacing(2);
    _balanceColumn->addWidget(makeLabel(u"NET BALANCE"_s, theme::textLabel, 9, this));
    _netBalance = makeAmountLabel(theme::accentGreen, 22, this, QFont::Bold);
    _netBalance->setObjectName(u"netBalance"_s);
    _netBalance->setAccessibleName(u"Net balance"_s);
    _balanceColumn->addWidget(_netBalance);
    _bufferChip = new BufferChip(
        [this](qint64 monthPlanId, qint64 cents) { _saveBuffer(monthPlanId, cents); }, this);
    // A QBoxLayout instead of a QHBoxLayout, because _placeLowestPoint switches its direction at
    // run time.
    _chipRow = new QBoxLayout(QBoxLayout::LeftToRight);
    _chipRow->setSpacing(chipRowSpacing);
    // Neither the chip nor the line beside it is ever cut: in a narrow window the line goes under
    // the chip (see _placeLowestPoint).
    _bufferChip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _chipRow->addWidget(_bufferChip, 0, Qt::AlignLeft);
    _lowestPoint = styleLabel(new FigureLabel(this), theme::textLabel, 10);
    _lowestPoint->setObjectName(u"lowestPoint"_s);
    _lowestPoint->setAccessibleName(u"Lowest point"_s);
    // Its width does not count in the bar's minimum, so the window can still narrow: it is given
    // its whole width either way, as _placeLowestPoint moves it under the chip before the bar
    // would squeeze it.
    _lowestPoint->setMinimumWidth(1);
    _chipRow->addWidget(_lowestPoint, 0, Qt::AlignLeft | Qt::AlignVCenter);
    _chipRow->addStretch(1);
    _balanceColumn->addLayout(_chipRow);
    layout->addLayout(_balanceColumn);

    // The gap before the block shows and hides with it.
    _outstandingSlot = new QWidget(this);
    auto* slotLayout = new QHBoxLayout(_outstandingSlot);
    slotLayout->setContentsMargins(gapBeforeOutstanding, 0, 0, 0);
    _outstanding = new OutstandingBlock([this] { _showOutstandingOverlay(); }, _outstandingSlot);
    slotLayout->addWidget(_outstanding);
    layout->addWidget(_outstandingSlot, 0, Qt::AlignVCenter);
    layout->addStretch(1);

    _monthTitle = makeLabel({}, theme::textPrimary, 18, this, QFont::DemiBold);
    _monthTitle->setObjectName(u"monthTitle"_s);
    layout->addWidget(_monthTitle, 0, Qt::AlignVCenter);
    layout->addSpacing(4);
    _previousYear = new YearArrow(YearArrow::Direction::Previous, this);
    layout->addWidget(_previousYear, 0, Qt::AlignVCenter);
    _yearLabel = makeLabel({}, theme::textLabel, 18, this);
    _yearLabel->setObjectName(u"yearLabel"_s);
    layout->addWidget(_yearLabel, 0, Qt::AlignVCenter);
    _nextYear = new YearArrow(YearArrow::Direction::Next, this);
    layout->addWidget(_nextYear, 0, Qt::AlignVCenter);
    layout->addSpacing(16);
    // Does nothing when no month was found or no callback is set. The arrows copy this closure and
    // look the month up at the tap, so they follow the latest inputs.
    const auto goTo = [this](const std::optional<MonthListEntry>& month) {
        if (month && _actions.onSwitchMonth) {
            _actions.onSwitchMonth(month->id);
        }
    };
    _previousYear->setOnTap(
        [this, goTo] { goTo(latestMonthBeforeYear(_inputs.months, _inputs.plan.year)); });
    _nextYear->setOnTap(
        [this, goTo] { goTo(earliestMonthAfterYear(_inputs.months, _inputs.plan.year)); });

    _grid = new QGridLayout;
    // The squares keep their own room around them for the focus ring.
    _grid->setSpacing(0);
    layout->addLayout(_grid);
    layout->addSpacing(16);

    // The callbacks come from `_actions` because the `actions` parameter was already moved from in
    // the initializer list.
    auto* more = new MoreButton({.onPrint = _actions.onPrint,
                                 .onSavePdf = _actions.onSavePdf,
                                 .onExportCsv = _actions.onExportCsv},
                                this);
    layout->addWidget(more, 0, Qt::AlignVCenter);
    layout->addSpacing(4);

    auto* settings = new GlyphButton(QString(QChar(0x2699)), 16, [this] {
        if (_actions.onOpenSettings) {
            _actions.onOpenSettings();
        }
    });
    settings->setObjectName(u"settingsButton"_s);
    settings->setAccessibleName(u"Settings"_s);
    layout->addWidget(settings, 0, Qt::AlignVCenter);
    _settingsButton = settings;

    // Created once and kept outside the grid; _buildMonthGrid places it after the last month or
    // hides it.
    _addSquare = new MonthSquare(this);
    _addSquare->setObjectName(u"addMonthSquare"_s);
    _addSquare->setLook({.text = {}, .active = false, .current = false, .isAdd = true});
    _addSquare->setOnTap([this] { _confirmClone(); });
}

QList<BillDefinition> TopBar::outstandingBills(const QList<BillDefinition>& bills) {
    QList<BillDefinition> result;
    for (const BillDefinition& bill : bills) {
        // Drops bills whose balance is missing, zero or negative and keeps the order of the rest.
        if (bill.outstandingBalanceCents.value_or(0) >= 1) {
            result.append(bill);
        }
    }
    return result;
}

std::array<std::optional<qint64>, 4> TopBar::outstandingTotals(const QList<BillDefinition>& bills) {
    std::array<std::optional<qint64>, 4> totals;
    for (const BillDefinition& bill : outstandingBills(bills)) {
        // A bill without a balance type counts under code 0.
        const qint64 code = bill.balanceType.value_or(0);
        // A code outside 0 to 3 has no column, and using it as an index would run past the array.
        if (code < 0 || code >= static_cast<qint64>(totals.size())) {
            continue;
        }
        auto& total = totals[static_cast<size_t>(code)];
        // The balance is known to be present, as outstandingBills kept only bills with at least
        // one cent. A total starts at 0 with the first bill of its type: 5000 and 2500 under code
        // 1 give 7500 there, and types without a bill stay empty.
        total = engine::satAdd(total.value_or(0), *bill.outstandingBalanceCents);
    }
    return totals;
}

void TopBar::setInputs(const TopBarInputs& inputs) {
    // Stored first, since the private helpers called below read `_inputs` and not the parameter.
    _inputs = inputs;

    setFigure(_netBalance, money::formatCents(inputs.netBalanceCents));
    // Zero still counts as green; only a negative balance turns red.
    setTextColour(_netBalance, inputs.netBalanceCents < 0 ? theme::alertRed : theme::accentGreen);

    _bufferChip->setVisible(inputs.bufferCents > 0);
    _bufferChip->setAmounts(inputs.plan.id, inputs.bufferCents, inputs.netBalanceCents);
    _showLowestPoint();

    const auto totals = outstandingTotals(inputs.bills);
    // Uses the same filter as the overlay's list, so the block cannot be clicked open onto an
    // empty panel.
    _outstandingSlot->setVisible(!outstandingBills(inputs.bills).isEmpty());
    _outstanding->setTotals(totals);
    explain(_outstanding, inputs.debtSummary);

    _monthTitle->setText(fullMonthName(inputs.plan.month));
    _yearLabel->setText(QString::number(inputs.plan.year));
    _showYearArrows();
    _buildMonthGrid();
    // Must come last: it measures size hints, which depend on the texts, visibility and squares
    // set above.
    _placeLowestPoint();
}

void TopBar::_showLowestPoint() {
    const engine::MonthPath& path = _inputs.path;
    QString text = lowestPointText(path, _inputs.plan.month);
    if (const QString under = daysUnderBufferText(path); !under.isEmpty()) {
        text += u" \u00B7 "_s + under;
    }
    setFigure(_lowestPoint, text);
    // An empty line is hidden, which also tells _placeLowestPoint that it needs no room.
    _lowestPoint->setVisible(!text.isEmpty());
    setTextColour(_lowestPoint, pathColour(path, _inputs.bufferCents));
}

void TopBar::_placeLowestPoint() {
    // Not yet placed by the window's layout, the bar's width says nothing; its first resize will
    // place the line.
    if (!testAttribute(Qt::WA_Resized)) {
        return;
    }
    // The room the balance column has once everything else has what it asks for; the stretches
    // ask for nothing. It does not depend on where the line stands, so the choice cannot flip
    // back and forth.
    const int room = width() - (layout()->sizeHint().width() - _balanceColumn->sizeHint().width());
    int besideWidth = _lowestPoint->sizeHint().width();
    // Asks whether the chip would show once the bar does, so the answer is also right before the
    // window is visible.
    if (_bufferChip->isVisibleTo(this)) {
        besideWidth += _bufferChip->sizeHint().width() + chipRowSpacing;
    }
    const bool beside = _lowestPoint->isHidden() || besideWidth <= room;
    const auto direction = beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Sets the direction only on a real change, so a resize does not disturb the layout for
    // nothing.
    if (_chipRow->direction() != direction) {
        _chipRow->setDirection(direction);
    }
}

void TopBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _placeLowestPoint();
}

// Uses the same lookups as the arrows' taps, so an arrow is visible exactly when it has a month to
// go to.
void TopBar::_showYearArrows() {
    _previousYear->setVisible(latestMonthBeforeYear(_inputs.months, _inputs.plan.year).has_value());
    _nextYear->setVisible(earliestMonthAfterYear(_inputs.months, _inputs.plan.year).has_value());
}

void TopBar::_buildMonthGrid() {
    const QList<MonthListEntry> months = monthsOfYear(_inputs.months, _inputs.plan.year);

    // Squares stay alive across reloads; only vanished months lose theirs.
    QHash<qint64, MonthSquare*> kept;
    for (const MonthListEntry& month : months) {
        // Taking the square out of the map leaves only the squares of vanished months behind for
        // the cleanup below.
        MonthSquare* square = _monthSquares.take(month.id);
        if (square == nullptr) {
            square = new MonthSquare(this);
            square->setObjectName(u"monthSquare%1"_s.arg(month.id));
        }
        const bool current = month.id == _inputs.plan.id;
        square->setLook({.text = shortMonthName(month.month),
                         .active = true,
                         .current = current,
                         .isAdd = false});
        // The year and which month is shown are said with the square; the shown month's square
        // also reads the month's answers, so they are heard with a control that takes the focus.
        const QString named = fullMonthName(month.month) + u' ' + QString::number(month.year);
        square->setAccessibleDescription(
            current ? u"%1, the month shown. %2"_s.arg(
                          named, monthAnswersText(_inputs.netBalanceCents, _inputs.path,
                                                  month.month, _inputs.bufferCents))
                    : named);
        // Set anew on every build because the closure holds copies: a kept square would otherwise
        // go on acting as current after another month is shown. Tapping the shown month offers to
        // delete it if it lies in the future; other taps switch to the square's month.
        square->setOnTap([this, month, current] {
            if (current && _isFutureMonth(month)) {
                _confirmDelete(month);
            } else if (_actions.onSwitchMonth) {
                _actions.onSwitchMonth(month.id);
            }
        });
        kept.insert(month.id, square);
    }
    for (MonthSquare* vanished : std::as_const(_monthSquares)) {
        // Hidden at once, because deletion waits for the event loop. That wait also protects a
        // square whose own tap led to this rebuild.
        vanished->hide();
        vanished->deleteLater();
    }
    _monthSquares = kept;

    while (_grid->count() > 0) {
        // Deletes only the layout item; the square is a child of the bar and lives on to be placed
        // again.
        delete _grid->takeAt(0);
    }
    int place = 0;
    for (const MonthListEntry& month : months) {
        MonthSquare* square = _monthSquares.value(month.id);
        // Fills rows of four: the sixth month has place 5 and goes to row 1, column 1.
        _grid->addWidget(square, place / monthsPerGridRow, place % monthsPerGridRow);
        square->show();
        ++place;
    }

    // The add square follows the last month of the year, December included, as long as the
    // month after it is still to be started.
    const MonthListEntry last = months.isEmpty() ? _shownEntry() : months.last();
    // Searches the months of all years: after December it looks for January of the next year. With
    // twelve months the add square has place 12, which is row 3, column 0.
    const bool showAdd = !findMonth(_inputs.months, monthAfter(last)).has_value();
    if (showAdd) {
        _grid->addWidget(_addSquare, place / monthsPerGridRow, place % monthsPerGridRow);
    }
    _addSquare->setVisible(showAdd);
}

// Compares whole months, so the current month is not future: in May 2025, June 2025 and January
// 2026 are, May 2025 is not.
bool TopBar::_isFutureMonth(const MonthListEntry& month) const {
    const QDate today = _clock().date();
    return month.year > today.year() || (month.year == today.year() && month.month > today.month());
}

void TopBar::_confirmClone() {
    // The month named is the one confirming starts: the month after the last of the year,
    // cloned from that last month.
    const QList<MonthListEntry> months = monthsOfYear(_inputs.months, _inputs.plan.year);
    // The same choice as in _buildMonthGrid, so the dialog names the month the add square stands
    // for.
    const MonthListEntry source = months.isEmpty() ? _shownEntry() : months.last();
    if (!_actions.loadCarryOver) {
        _openCloneDialog(source, {});
        return;
    }
    // Without the figures the question is still asked, with nothing to carry over.
    whenDone(
        _actions.loadCarryOver(source.id), this,
        [this, source](const engine::CarryOver& carried) { _openCloneDialog(source, carried); },
        [this, source] { _openCloneDialog(source, {}); });
}

void TopBar::_openCloneDialog(const MonthListEntry& source, const engine::CarryOver& carried) {
    auto* dialog =
        new CloneDialog(fullMonthName(monthAfter(source).month), carried, _prefs, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open returns at once, so the answer arrives through this signal. The options are read here,
    // while the dialog still exists; closing it deletes it afterwards. The caller is given the
    // source month, not the one to be created.
    connect(dialog, &QDialog::accepted, this, [this, source, dialog] {
        if (_actions.onCloneMonth) {
            _actions.onCloneMonth(source, dialog->options());
        }
    });
    dialog->open();
}

void TopBar::_confirmDelete(const MonthListEntry& month) {
    auto* dialog = new ConfirmDialog(
        u"Delete %1 %2?"_s.arg(fullMonthName(month.month)).arg(month.year),
        u"Undo (Ctrl+Z) brings it back."_s, u"Yes, delete"_s, theme::alertRed, window());
    // Frees the dialog however it is closed; only accepting it runs the deletion.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const qint64 id = month.id;
    connect(dialog, &QDialog::accepted, this, [this, id] {
        if (_actions.onDeleteMonth) {
            _actions.onDeleteMonth(id);
        }
    });
    dialog->open();
}

void TopBar::_showOutstandingOverlay() {
    // Shared by type and rate changes, as both alter the figures the bar shows.
    const auto reload = [this] {
        if (_actions.onDataChanged) {
            _actions.onDataChanged();
        }
    };
    showOutstandingOverlay(this, outstandingBills(_inputs.bills), _monthDao,
                           {.onTypeChanged = reload,
                            .onRateSaved = reload,
                            .onOpenDebtPlan = _actions.onOpenDebtPlan});
}

void TopBar::_saveBuffer(qint64 monthPlanId, qint64 cents) {
    MonthPlansCompanion change;
    // A negative amount is stored as 0: -500 becomes 0.
    change.bufferAmountCents = std::max<qint64>(cents, 0);
    // The id comes from the chip's callback, not from `_inputs`, so the write does not depend on
    // which month is shown by now. The reload waits until the write is done, so it can read the
    // new amount.
    whenDone(_monthDao.updateMonthPlan(monthPlanId, change), this, [this](qint64) {
        if (_actions.onDataChanged) {
            _actions.onDataChanged();
        }
    });
}

void TopBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme::surfaceNavy));
    // Drawn after the background, which would otherwise cover this bottom border.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(theme::borderGrey));
}
