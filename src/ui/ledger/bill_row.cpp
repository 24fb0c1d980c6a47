// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/bill_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "database/companions.h"
#include "money/amount_text.h"
#include "money/money_format.h"
#include "ui/common/cells/figure_label.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/cells/refusals.h"
#include "ui/common/text/labels.h"
#include "ui/common/text/month_names.h"
#include "ui/common/text/shown_text.h"
#include "ui/common/theme.h"
#include "ui/ledger/balance_figure.h"
#include "ui/ledger/ledger_cells.h"
#include "ui/ledger/ledger_dates.h"
#include "ui/ledger/ledger_parts.h"
#include "ui/ledger/ledger_style.h"
#include "ui/ledger/noted_description.h"
#include "ui/ledger/paid_box.h"

using namespace Qt::StringLiterals;

namespace {

// Shows one bill of the month as a ledger row and turns each edit into a write of that bill.
// setInputs compares the new inputs with those in _shown and passes new values on only to the
// cells they concern. In the other direction, the cells' save callbacks each fill one field of a
// companion and hand it to _write, which updates the bill by its id and gives the result to the
// context. An edit leaves _bill and _shown as they are; only setInputs replaces them.
constexpr int wrenchSize = 12;

// The small wrench before an amount that the payment rules computed.
class WrenchMark : public QWidget {
public:
    explicit WrenchMark(QWidget* parent) : QWidget(parent) {
        setObjectName(u"ruleWrench"_s);
        setAccessibleName(u"Computed by the payment rules"_s);
        explain(this,
                u"Computed by your payment rules. Type an amount to set this month's own; "
                u"clear it to go back to the rules."_s);
        setFixedSize(wrenchSize, wrenchSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor colour = theme::withOpacity(theme::textDim, 0.6);
        // A handle from the lower left and an open jaw at the upper right.
        painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap));
        // The points are laid out for a square of 12 pixels, so a new wrenchSize needs new points.
        painter.drawLine(QPointF(2, 10), QPointF(6.5, 5.5));
        painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at the top and running 270 degrees leaves the upper right quarter open.
        painter.drawArc(QRectF(5, 1, 6, 6), 90 * 16, 270 * 16);
    }
};

}  // namespace

// The charge column of a bill: the amount cell across the whole column, so that its editor is as
// wide as every other charge's, and the wrench just before the amount's text while it shows.
class WrenchedCharge : public QWidget {
public:
    // Takes over the cell and the wrench, which are made without a parent. The cell fills the
    // column, so the wrench is raised to stay above it.
    WrenchedCharge(InlineEditCell* cell, QWidget* wrench, QWidget* parent)
        : QWidget(parent), _cell(cell), _wrench(wrench) {
        _cell->setParent(this);
        _wrench->setParent(this);
        _wrench->raise();
        connect(_cell, &InlineEditCell::editingChanged, this, [this] { place(); });
        place();
    }

    void setWrenchWanted(bool wanted) {
        _wanted = wanted;
        place();
    }

    // Lays the cell over the column and puts the wrench before its text; called again for
    // every new text.
    void place() {
        _cell->setGeometry(rect());
        const int text = QFontMetrics(_cell->font()).horizontalAdvance(_cell->displayText());
        // The amount is taken to end at the right edge. In a column 100 wide with text 40 wide,
        // the 12-pixel wrench goes to 100 - 40 - 2 - 12 = 46 and ends 2 pixels before the text. An
        // amount too long for that holds the wrench at the left edge.
        _wrench->move(qMax(0, width() - text - wrenchGap - _wrench->width()),
                      (height() - _wrench->height()) / 2);
        _wrench->setVisible(_wanted && !_cell->isEditing());
    }

    QSize sizeHint() const override { return _cell->sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    static constexpr int wrenchGap = 2;
    InlineEditCell* _cell;
    QWidget* _wrench;
    bool _wanted = false;
};

namespace {

// Empty text, or the bill's own value, clears this month's override.
std::optional<QString> overrideOf(const QString& text, const std::optional<QString>& own) {
    // A bill without a value of its own has an empty `own`, which equals no text, so any text
    // typed there becomes an override. With "Rent" as its own name, typing "Rent" gives no
    // override and "Rent 2" gives one.
    if (text.isEmpty() || text == own) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

BillRow::BillRow(LedgerContext context, QWidget* parent)
    : GridRow(ledger::rowHeight, parent), _context(std::move(context)) {
    setObjectName(u"billRow"_s);
    InlineEditCell::Config day = ledger::dateCellLook([this](const QString& t) { _saveDay(t); });
    // Returns the refusal to show, or nothing when the text is accepted. Empty text passes because
    // _saveDay takes it as clearing the override.
    day.validator = [this](const QString& text) -> std::optional<QString> {
        if (text.isEmpty() || _dayOf(text)) {
            return std::nullopt;
        }
        return QString::fromUtf16(dayOfMonthRefusal);
    };
    _date = new InlineEditCell(day, this);
    _date->setObjectName(u"dateCell"_s);
    _description = new NotedDescription(
        {.gap = 6, .mainStretch = 1, .noteStretch = 1}, [this](const QString& t) { _saveName(t); },
        [this](const QString& t) { _saveNote(t); }, this);
    _balance = new BalanceFigure(this);
    setCells({.date = _date,
              .mark = _makeMark(),
              .description = _description,
              .charge = _makeCharge(),
              .balance = _balance});
    // Has to follow setCells, whose arguments create _paid and _charge through _makeMark and
    // _makeCharge. The words are worked out from _shown at each call, so they follow the latest
    // inputs and are empty before the first.
    ledger::hearRowWords(
        {_date, _description->mainCell(), _description->noteCell(), _charge},
        [this] {
            if (!_shown) {
                return QString();
            }
            return ledger::rowWords(
                _shown->line.balanceCents,
                _shown->computedByRules && !_shown->bill.amountOverrideCents.has_value());
        },
        _paid);
}

// Sets _paid and _autoTag as well as returning the widget that holds them. The two share the mark
// column, and setInputs shows one or the other by whether the bill is on auto-pay.
QWidget* BillRow::_makeMark() {
    auto* mark = new QWidget(this);
    auto* layout = new QHBoxLayout(mark);
    layout->setContentsMargins(0, 0, 0, 0);
    _paid = new PaidBox([this](bool paid) { _write({.isPaid = paid}); }, mark);
    _autoTag = new FigureLabel(mark);
    _autoTag->setText(u"AUTO"_s);
    _autoTag->setFont(ledger::spaced(theme::textFont(ledger::captionPoints), 0.3));
    setTextColour(_autoTag, theme::textDim);
    _autoTag->setObjectName(u"autoTag"_s);
    explain(_autoTag,
            u"Auto-pay: paid automatically, nothing to tick. Change it in the bills "
            u"panel."_s);
    _autoTag->setAlignment(Qt::AlignCenter);
    layout->addWidget(_paid);
    layout->addWidget(_autoTag);
    return mark;
}

QWidget* BillRow::_makeCharge() {
    InlineEditCell::Config amount = ledger::chargeCellConfig({});
    // The shared charge look is taken first, then given this row's own check and save; the check
    // is the one for an optional amount, since clearing the cell is a valid edit.
    amount.validator = &money::validateOptionalAmount;
    amount.onSave = [this](const QString& text) { _saveAmount(text); };
    _charge = new InlineEditCell(amount);
    _charge->setObjectName(u"chargeCell"_s);
    _wrench = new WrenchMark(nullptr);
    _chargeColumn = new WrenchedCharge(_charge, _wrench, this);
    return _chargeColumn;
}

void BillRow::setInputs(const Inputs& inputs) {
    if (_shown == inputs) {
        return;
    }
    // Most reloads move only a bill's running balance: the other cells are given new values
    // only when their own changed.
    const std::optional<Inputs> before = std::exchange(_shown, inputs);
    const bool first = !before;
    // On the first call `before` is empty. Testing `first` ahead of it, and billChanged ahead of
    // it in the conditions further down, keeps it from being read then.
    const bool billChanged =
        first || before->bill != inputs.bill || before->planMonth != inputs.planMonth;
    _bill = inputs.bill;
    const BillDefinition& bill = inputs.bill;

    const QString shownName = bill.nameOverride.value_or(bill.name);
    if (billChanged) {
        // This month's day wins over the bill's own: due day 1 with an override of 15 gives "Apr
        // 15", along with the bare "15".
        const qint64 day = bill.dueDayOverride.value_or(bill.dueDay);
        ledger::showTexts(_date, shortMonthName(inputs.planMonth) + u' ' + QString::number(day),
                          QString::number(day));
        ledger::showColour(
            _date,
            QColor::fromRgba(bill.dueDayOverride.has_value() ? theme::paleBlue : theme::textLabel));

        _paid->setValue(bill.isPaid);
        _paid->setVisible(!bill.isAutoPay);
        _autoTag->setVisible(bill.isAutoPay);

        const std::optional<QString> shownNote =
            bill.subtitleOverride ? bill.subtitleOverride : bill.subtitle;
        _description->setMain(
            shownName, QColor::fromRgba(bill.nameOverride ? theme::paleBlue : theme::textPrimary),
            false);
        // Three looks: pale blue for a note set for this month, dim for the bill's own note, and
        // fainter still where there is none.
        QColor noteColour = QColor::fromRgba(theme::textDim);
        if (bill.subtitleOverride) {
            noteColour = theme::withOpacity(theme::paleBlue, 0.7);
        } else if (!shownNote) {
            noteColour = theme::withOpacity(theme::textDim, 0.4);
        }
        _description->setNote(shownNote, noteColour);
    }

    // The payment rules can arrive at another amount while the bill itself stays the same, so the
    // amounts and the rule flag are compared on their own.
    if (billChanged || before->computedByRules != inputs.computedByRules ||
        before->amountCents != inputs.amountCents ||
        before->line.amountCents != inputs.line.amountCents) {
        const bool overridden = bill.amountOverrideCents.has_value();
        ledger::showCharge(_charge, inputs.line.amountCents, inputs.amountCents,
                           QColor::fromRgba(overridden ? theme::paleBlue : theme::warnAmber));
        // Comes after showCharge because placing the wrench measures the text the cell then shows.
        // An amount typed for this month hides the wrench even when the rules computed one.
        _chargeColumn->setWrenchWanted(inputs.computedByRules && !overridden);
    }
    if (billChanged || before->line.balanceCents != inputs.line.balanceCents ||
        before->computedByRules != inputs.computedByRules) {
        _balance->setCents(inputs.line.balanceCents);
    }
    // Not tied to a change of the bill, since a row can become or stop being the last one while
    // its bill stays the same.
    setDataLook(false, inputs.isLast);

    // Either the bill's name or its override can change the shown name, so both are compared
    // before the cells are renamed for screen readers.
    if (first || before->bill.nameOverride != bill.nameOverride || before->bill.name != bill.name) {
        const QString name = ledger::rowName(shownName);
        _date->setAccessibleName(ledger::fieldName(u"Due day"_s, name));
        _paid->setAccessibleName(ledger::fieldName(u"Paid"_s, name));
        _autoTag->setAccessibleName(ledger::fieldName(u"Paid"_s, name));
        _description->setNames(u"Name"_s, name);
        _charge->setAccessibleName(ledger::fieldName(u"Charge"_s, name));
        _balance->setAccessibleName(ledger::fieldName(u"Balance"_s, name));
    }
}

// Needs the id that setInputs stored. The fields left out of `change` are the ones the edit did
// not touch.
void BillRow::_write(const BillDefinitionsCompanion& change) const {
    _context.refreshAfter(_context.monthDao.updateBill(_bill.id, change));
}

void BillRow::_saveDay(const QString& text) const {
    if (text.isEmpty()) {
        _write({.dueDayOverride = std::nullopt});
        return;
    }
    const auto day = _dayOf(text);
    if (!day) {
        return;  // the validator has refused it already
    }
    // The bill's own day is not kept as an override: with due day 15, typing 15 clears it and
    // typing 20 stores 20.
    _write({.dueDayOverride = *day == _bill.dueDay ? std::nullopt : day});
}

// The day is parsed for the shown month, so before the first setInputs no text counts as a day.
std::optional<qint64> BillRow::_dayOf(const QString& text) const {
    return _shown ? ledger::parseDayOfMonth(text, _shown->planMonth) : std::nullopt;
}

void BillRow::_saveName(const QString& text) const {
    _write({.nameOverride = overrideOf(text, _bill.name)});
}

void BillRow::_saveNote(const QString& text) const {
    _write({.subtitleOverride = overrideOf(text, _bill.subtitle)});
}

// Unlike the name and the note, an amount equal to the one already shown still becomes this
// month's override; only empty text clears it. Text that does not parse writes nothing.
void BillRow::_saveAmount(const QString& text) const {
    if (text.isEmpty()) {
        _write({.amountOverrideCents = std::nullopt});
    } else if (const auto cents = money::parseAmountCents(text)) {
        _write({.amountOverrideCents = cents});
    }
}
