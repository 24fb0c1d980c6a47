/*
 * Builds the window's top strip: net balance with an editable buffer, outstanding totals, month
 * title, a grid of the shown year's months and a settings button. The constructor creates the
 * lasting widgets once. setInputs() then stores a snapshot and refills them from it, rebuilding
 * the month grid last. Click handlers and dialogs read that stored snapshot, so they act on the
 * month set by the latest setInputs(). Choices leave through optional callbacks that are tested
 * before each call; a new buffer is first written through the DAO and announced afterwards.
 */
#include "ui/top_bar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/saturating.h"
#include "money/money_format.h"
#include "ui/buffer_chip.h"
#include "ui/month_names.h"
#include "ui/month_square.h"
#include "ui/outstanding_block.h"
#include "ui/outstanding_overlay.h"
#include "ui/theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/labels.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int monthsPerGridRow = 4;

QList<MonthListEntry> monthsOfYear(const QList<MonthListEntry>& months, qint64 year) {
    QList<MonthListEntry> result;
    for (const MonthListEntry& month : months) {
        if (month.year == year) {
            result.append(month);
        }
    }
    return result;
}

}  // namespace

TopBar::TopBar(MonthDao monthDao, Clock clock, TopBarActions actions, QWidget* parent)
    : QWidget(parent),
      _monthDao(std::move(monthDao)),
      _clock(std::move(clock)),
      _actions(std::move(actions)) {
    setObjectName(u"topBar"_s);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(0);

    auto* balanceColumn = new QVBoxLayout;
    balanceColumn->setSpacing(2);
    balanceColumn->addWidget(makeLabel(u"NET BALANCE"_s, theme::textLabel, 9, this));
    _netBalance = makeAmountLabel(theme::accentGreen, 22, this, QFont::Bold);
    _netBalance->setObjectName(u"netBalance"_s);
    balanceColumn->addWidget(_netBalance);
    _bufferChip = new BufferChip([this](qint64 cents) { _saveBuffer(cents); }, this);
    balanceColumn->addWidget(_bufferChip, 0, Qt::AlignLeft);
    layout->addLayout(balanceColumn);

    layout->addSpacing(40);
    _outstanding = new OutstandingBlock([this] { _showOutstandingOverlay(); }, this);
    layout->addWidget(_outstanding, 0, Qt::AlignVCenter);
    layout->addStretch(1);

    _monthTitle = makeLabel({}, theme::textPrimary, 18, this, QFont::DemiBold);
    _monthTitle->setObjectName(u"monthTitle"_s);
    layout->addWidget(_monthTitle, 0, Qt::AlignVCenter);
    layout->addSpacing(8);
    _yearLabel = makeLabel({}, theme::textLabel, 18, this);
    _yearLabel->setObjectName(u"yearLabel"_s);
    layout->addWidget(_yearLabel, 0, Qt::AlignVCenter);
    layout->addSpacing(20);

    _grid = new QGridLayout;
    _grid->setSpacing(4);
    layout->addLayout(_grid);
    layout->addSpacing(16);

    auto* settings = new QToolButton(this);
    settings->setObjectName(u"settingsButton"_s);
    settings->setAccessibleName(u"Settings"_s);
    settings->setText(QString(QChar(0x2699)));
    settings->setAutoRaise(true);
    settings->setCursor(Qt::PointingHandCursor);
    QFont gearFont = settings->font();
    gearFont.setPointSizeF(16);
    settings->setFont(gearFont);
    setTextColour(settings, theme::textLabel);
    // The callback is looked up at click time, so a bar built without it has a button that does
    // nothing.
    connect(settings, &QToolButton::clicked, this, [this] {
        if (_actions.onOpenSettings) {
            _actions.onOpenSettings();
        }
    });
    layout->addWidget(settings, 0, Qt::AlignVCenter);

    // The add square is created once and kept outside the grid here; _buildMonthGrid() gives it a
    // place and decides whether it shows.
    _addSquare = new MonthSquare(this);
    _addSquare->setObjectName(u"addMonthSquare"_s);
    _addSquare->setLook({.text = {}, .active = false, .current = false, .isAdd = true});
    _addSquare->setOnTap([this] { _confirmClone(); });
}

// Keeps bills that owe at least one cent. A bill without a balance counts as 0 and drops out, as
// does a negative balance.
QList<BillDefinition> TopBar::outstandingBills(const QList<BillDefinition>& bills) {
    QList<BillDefinition> result;
    for (const BillDefinition& bill : bills) {
        if (bill.outstandingBalanceCents.value_or(0) >= 1) {
            result.append(bill);
        }
    }
    return result;
}

// Sums balances per balance type, with the type code as array index. A slot stays empty until a
// bill falls into it, which lets the block tell "no such bills" from a sum. Two bills of code 1
// owing 1500 and 2500 give slot 1 the value 4000 and leave the others empty.
std::array<std::optional<qint64>, 4> TopBar::outstandingTotals(const QList<BillDefinition>& bills) {
    std::array<std::optional<qint64>, 4> totals;
    for (const BillDefinition& bill : outstandingBills(bills)) {
        // A bill without a type is counted under code 0, while a code outside 0 to 3 has no slot
        // and is skipped.
        const qint64 code = bill.balanceType.value_or(0);
        if (code < 0 || code >= static_cast<qint64>(totals.size())) {
            continue;
        }
        auto& total = totals[static_cast<size_t>(code)];
        // The dereference relies on outstandingBills() having passed only bills that hold a
        // balance.
        total = engine::satAdd(total.value_or(0), *bill.outstandingBalanceCents);
    }
    return totals;
}

void TopBar::setInputs(const TopBarInputs& inputs) {
    _inputs = inputs;

    _netBalance->setText(money::formatCents(inputs.netBalanceCents));
    setTextColour(_netBalance, inputs.netBalanceCents < 0 ? theme::alertRed : theme::accentGreen);

    // A buffer of 0 or less hides the chip.
    _bufferChip->setVisible(inputs.bufferCents > 0);
    _bufferChip->setAmounts(inputs.bufferCents, inputs.netBalanceCents);

    const auto totals = outstandingTotals(inputs.bills);
    _outstanding->setVisible(!outstandingBills(inputs.bills).isEmpty());
    _outstanding->setTotals(totals);

    _monthTitle->setText(fullMonthName(inputs.plan.month));
    _yearLabel->setText(QString::number(inputs.plan.year));
    _buildMonthGrid();
}

void TopBar::_buildMonthGrid() {
    const QList<MonthListEntry> months = monthsOfYear(_inputs.months, _inputs.plan.year);

    // Squares stay alive across reloads; only vanished months lose theirs.
    QHash<qint64, MonthSquare*> kept;
    for (const MonthListEntry& month : months) {
        // take() removes the entry it returns, so whatever is left in _monthSquares after this
        // loop belongs to months that are gone. An unknown id yields a null pointer and gets a new
        // square.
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
        // The handler holds copies of the month and its current flag, so it has to be set again on
        // each rebuild. Only the current square of a future month asks about deleting; other taps
        // report the id to onSwitchMonth.
        square->setOnTap([this, month, current] {
            if (current && _isFutureMonth(month)) {
                _confirmDelete(month);
            } else if (_actions.onSwitchMonth) {
                _actions.onSwitchMonth(month.id);
            }
        });
        kept.insert(month.id, square);
    }
    // deleteLater() waits for the event loop, so the square is hidden first to leave the screen at
    // once.
    for (MonthSquare* vanished : std::as_const(_monthSquares)) {
        vanished->hide();
        vanished->deleteLater();
    }
    _monthSquares = kept;

    // Deleting a layout item leaves its widget alive, since the squares are children of the bar.
    // Emptying the grid lets the remaining months close up when one has gone.
    while (_grid->count() > 0) {
        delete _grid->takeAt(0);
    }
    int place = 0;
    for (const MonthListEntry& month : months) {
        MonthSquare* square = _monthSquares.value(month.id);
        // Places fill row by row: place 5 lands in row 5 / 4 = 1, column 5 % 4 = 1.
        _grid->addWidget(square, place / monthsPerGridRow, place % monthsPerGridRow);
        square->show();
        ++place;
    }

    // A year without months counts as last month 0, so the add square takes the first cell. Once
    // month 12 is last there is no add square.
    const qint64 last = months.isEmpty() ? 0 : months.last().month;
    bool nextExists = false;
    for (const MonthListEntry& month : months) {
        nextExists = nextExists || month.month == last + 1;
    }
    const bool showAdd = last < 12 && !nextExists;
    if (showAdd) {
        _grid->addWidget(_addSquare, place / monthsPerGridRow, place % monthsPerGridRow);
    }
    _addSquare->setVisible(showAdd);
}

// Compares whole months with the clock's date at the time of the call. With today in June, July of
// the same year is future and June itself is not.
bool TopBar::_isFutureMonth(const MonthListEntry& month) const {
    const QDate today = _clock().date();
    return month.year > today.year() || (month.year == today.year() && month.month > today.month());
}

void TopBar::_confirmClone() {
    const QList<MonthListEntry> months = monthsOfYear(_inputs.months, _inputs.plan.year);
    const qint64 last = months.isEmpty() ? _inputs.plan.month : months.last().month;
    // Wraps around the year: 3 gives 4, and 12 gives 12 % 12 + 1 = 1.
    const qint64 next = last % 12 + 1;
    auto* dialog = new ConfirmDialog(u"Ready to start planning %1?"_s.arg(fullMonthName(next)), {},
                                     u"Yes"_s, theme::accentGreen, window());
    // open() returns at once, so the dialog has to free itself when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this] {
        if (_actions.onCloneMonth) {
            _actions.onCloneMonth();
        }
    });
    dialog->open();
}

void TopBar::_confirmDelete(const MonthListEntry& month) {
    auto* dialog =
        new ConfirmDialog(u"Delete %1 %2?"_s.arg(fullMonthName(month.month)).arg(month.year),
                          u"This cannot be undone."_s, u"Yes, delete"_s, theme::alertRed, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The id is copied because the lambda runs after this method has returned, when the reference
    // may no longer be valid.
    const qint64 id = month.id;
    connect(dialog, &QDialog::accepted, this, [this, id] {
        if (_actions.onDeleteMonth) {
            _actions.onDeleteMonth(id);
        }
    });
    dialog->open();
}

void TopBar::_showOutstandingOverlay() {
    showOutstandingOverlay(this, outstandingBills(_inputs.bills), _monthDao, [this] {
        if (_actions.onDataChanged) {
            _actions.onDataChanged();
        }
    });
}

void TopBar::_saveBuffer(qint64 cents) {
    MonthPlansCompanion change;
    // Negative amounts are stored as 0, so -500 becomes 0.
    change.bufferAmountCents = std::max<qint64>(cents, 0);
    // The data change is announced only after the update has finished. The chip is not touched
    // here; it gets its new amounts with the next setInputs().
    _monthDao.updateMonthPlan(_inputs.plan.id, change).then(this, [this](qint64) {
        if (_actions.onDataChanged) {
            _actions.onDataChanged();
        }
    });
}

void TopBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme::surfaceNavy));
    // Drawn after the background so that the one-pixel border covers its bottom row; at height 60
    // that is y = 59.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(theme::borderGrey));
}
