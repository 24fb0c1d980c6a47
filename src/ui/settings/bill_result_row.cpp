// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/bill_result_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "money/money_format.h"
#include "ui/common/bills/due_day.h"
#include "ui/common/buttons/tap_button.h"
#include "ui/common/cells/figure_label.h"
#include "ui/common/text/labels.h"
#include "ui/common/text/shown_text.h"
#include "ui/common/text/spoken_notice.h"
#include "ui/common/theme.h"
#include "ui/settings/rule_texts.h"

using namespace Qt::StringLiterals;

namespace {

// Builds and refreshes one bill's entry in the payment results: the bill's line, an optional
// remark and the rule steps below it. The constructor makes the widgets once; setInputs then fills
// them from a BillInfo and has the step lines rebuilt only when the steps or the colour changed. A
// tap changes nothing here by itself: it goes out through one of the two callbacks, and the row
// looks different only after the next setInputs. The column widths also serve the results' header,
// through placeResultColumns.
constexpr double textSize = 9.5;
constexpr std::array<int, 7> fixedWidths = {16, 0, 100, 40, 90, 8, 42};
constexpr int stepIndent = 16;

// Makes a hidden widget keep its space in a layout. The policy is a copy, so the result has to be
// set on the widget again.
QSizePolicy keepingSpace(QSizePolicy policy) {
    policy.setRetainSizeWhenHidden(true);
    return policy;
}

// The tappable line of a bill: clear with a divider under it, or navy while its steps are open.
class ResultLine : public TapButton {
public:
    explicit ResultLine(std::function<void()> onTap, QWidget* parent)
        : TapButton(std::move(onTap), parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // No value from expanded() counts as closed. The open line takes the same navy as the step
        // lines, so they read as one block.
        if (expanded().value_or(false)) {
            painter.fillRect(rect(), QColor::fromRgba(theme::stepRowNavy));
        } else {
            painter.fillRect(QRect(0, height() - 1, width(), 1),
                             QColor::fromRgba(theme::dividerIndigo));
        }
        // Painted last, so that the fill does not cover it.
        paintFocusRing(painter);
    }
};

// The small rounded "full"/"min" tag: text in the payment's colour, a border at half and a fill
// at a tenth of it.
class ModeTag : public TapButton {
public:
    explicit ModeTag(std::function<void()> onTap, QWidget* parent)
        : TapButton(std::move(onTap), parent) {
        setFixedSize(36, 18);
        // The tag is hidden for bills that cannot switch modes; by keeping its space, such a line
        // stays as high as the others.
        setSizePolicy(keepingSpace(sizePolicy()));
        readAsChoice();
    }

    // The new word is stored before the helpers run, so shownWords() already returns it then,
    // while `before` still holds the old one for them to compare.
    void setLook(const QString& text, const QColor& colour) {
        const QString before = std::exchange(_text, text);
        announceShownText(this, before, text);
        sayNewWordOfFocused(this, before, text);
        // Only the exact word "min" gets the first text; any other word is explained as full.
        explain(this, text == u"min"_s
                          ? u"Paying the minimum: only this bill's minimum rules apply. "
                            u"Click: full."_s
                          : u"Paying in full: all of this bill's rules apply. Click: min."_s);
        _colour = colour;
        update();
    }

    std::optional<QString> shownWords() const override { return _text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor border = _colour;
        border.setAlphaF(0.5F);
        QColor fill = _colour;
        fill.setAlphaF(0.1F);
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        // A pen one pixel wide is centred on its path, so the inset of half a pixel keeps the
        // whole border inside: on the 36 wide tag the path runs from 0.5 to 35.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        QFont font = painter.font();
        font.setPointSizeF(8);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(_colour);
        painter.drawText(rect(), Qt::AlignCenter, _text);
        paintFocusRing(painter);
    }

private:
    QString _text;
    QColor _colour;
};

// Replaces the colour's alpha; an alpha it already had is not multiplied in.
QColor faded(const QColor& colour, float opacity) {
    QColor result = colour;
    result.setAlphaF(opacity);
    return result;
}

// One applied rule under its bill: available, what the rule did, what it took, the running total.
class StepLine : public QWidget {
public:
    // A step line takes its figures and colour only here and has no setter: a changed step or
    // colour needs a new line, which is what _rebuildSteps makes.
    StepLine(const engine::RuleStep& step, const QColor& colour, QWidget* parent)
        : QWidget(parent) {
        setObjectName(u"stepLine"_s);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(stepIndent + 8, 4, 0, 4);
        layout->setSpacing(8);

        // The step's figures are named by what they are and by the step.
        const QString row = settings::stepDescription(step);
        QLabel* available = makeAmountLabel(theme::textDim, textSize - 0.5, this);
        available->setAccessibleName(u"Available, "_s + row);
        setTextColour(available, faded(QColor::fromRgba(theme::textDim), 0.7F).rgba());
        available->setText(money::formatCents(step.available));
        available->setFixedWidth(90);
        layout->addWidget(available);

        _description = makeLabel({}, theme::textLabel, textSize - 0.5, this);
        _description->setObjectName(u"stepDescription"_s);
        // With its width ignored by the layout, a long description cannot widen the dialog; it
        // takes the space left by the three fixed figures.
        _description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Kept apart from the label, whose text is replaced by a cut one. Cutting the cut text
        // again would never bring words back when the line grows wider.
        _fullDescription = row;
        _description->setText(_fullDescription);
        _description->setToolTip(_fullDescription);
        layout->addWidget(_description, 1);

        QLabel* applied = makeAmountLabel(theme::textPrimary, textSize - 0.5, this);
        applied->setAccessibleName(u"Applied, "_s + row);
        setTextColour(applied, faded(colour, 0.8F).rgba());
        applied->setText(u"+"_s + money::formatCents(step.applied));
        applied->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        applied->setFixedWidth(90);
        layout->addWidget(applied);

        QLabel* total = makeAmountLabel(theme::textPrimary, textSize - 0.5, this, QFont::DemiBold);
        total->setAccessibleName(u"Total so far, "_s + row);
        setTextColour(total, colour.rgba());
        total->setText(money::formatCents(step.runningTotal));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setFixedWidth(90);
        layout->addWidget(total);
        // The same widths as the gap and mode tag columns in fixedWidths, so that the running
        // total ends under the bill's charge. Change them together.
        layout->addSpacing(8 + 42);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(theme::stepRowNavy));
        painter.fillRect(QRect(stepIndent, height() - 1, width() - stepIndent, 1),
                         faded(QColor::fromRgba(theme::dividerIndigo), 0.6F));
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Cuts from the full description each time. The new text cannot change the label's width,
        // as its size policy ignores the text, so this does not lead to another resize.
        _description->setText(_description->fontMetrics().elidedText(
            _fullDescription, Qt::ElideRight, _description->width()));
    }

private:
    QLabel* _description = nullptr;
    QString _fullDescription;
};

}  // namespace

// The columns line up between header and lines only if both layouts have the same side margins and
// no spacing, as both callers set. No entry may be null: a gap needs an empty widget.
void placeResultColumns(QHBoxLayout* layout, const std::array<QWidget*, 7>& columns) {
    for (size_t i = 0; i < columns.size(); ++i) {
        QWidget* column = columns[i];
        if (fixedWidths[i] > 0) {
            column->setFixedWidth(fixedWidths[i]);
            layout->addWidget(column);
        } else {
            // Lets the name become narrower than its text; otherwise a long name would push the
            // fixed columns out of line. The vertical policy stays as it was.
            column->setMinimumWidth(0);
            column->setSizePolicy(QSizePolicy::Ignored, column->sizePolicy().verticalPolicy());
            layout->addWidget(column, 1);
        }
    }
}

BillResultRow::BillResultRow(std::function<void()> onToggleExpanded,
                             std::function<void()> onToggleMode, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"billResultRow"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Reads _info at the time of the tap, so one handler serves all later inputs. Taps on a bill
    // without steps do nothing.
    _line = new ResultLine(
        [this, onToggleExpanded = std::move(onToggleExpanded)] {
            if (!_info.steps.isEmpty() && onToggleExpanded) {
                onToggleExpanded();
            }
        },
        this);
    _line->setObjectName(u"billResultLine"_s);
    auto* lineLayout = new QHBoxLayout(_line);
    lineLayout->setContentsMargins(0, 6, 0, 6);
    lineLayout->setSpacing(0);
    _marker = makeLabel({}, theme::textDim, textSize, _line);
    _marker->setAlignment(Qt::AlignCenter);
    _name = makeLabel({}, theme::textPrimary, textSize, _line);
    _name->setObjectName(u"resultName"_s);
    _note = makeLabel({}, theme::textDim, textSize - 0.5, _line);
    _note->setObjectName(u"resultNote"_s);
    QFont italic = _note->font();
    italic.setItalic(true);
    _note->setFont(italic);
    _due = makeLabel({}, theme::textLabel, textSize, _line);
    _due->setObjectName(u"resultDue"_s);
    _charge = makeAmountLabel(theme::infoBlue, textSize, _line);
    _charge->setObjectName(u"resultCharge"_s);
    _charge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _modeTag = new ModeTag(std::move(onToggleMode), _line);
    _modeTag->setObjectName(u"modeTag"_s);
    // The tag needs a cell around it: placeResultColumns fixes the width of what it is given, and
    // would stretch the tag itself from 36 to 42.
    auto* tagCell = new QWidget(_line);
    auto* tagLayout = new QHBoxLayout(tagCell);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    tagLayout->addWidget(_modeTag, 0, Qt::AlignCenter);
    placeResultColumns(lineLayout,
                       {_marker, _name, _note, _due, _charge, new QWidget(_line), tagCell});
    layout->addWidget(_line);

    _remark = makeLabel({}, theme::textDim, textSize - 0.5, this);
    _remark->setObjectName(u"resultRemark"_s);
    _remark->setWordWrap(true);
    _remark->setContentsMargins(stepIndent + 8, 0, 0, 6);
    _remark->hide();
    layout->addWidget(_remark);

    _steps = new QWidget(this);
    _stepsLayout = new QVBoxLayout(_steps);
    _stepsLayout->setContentsMargins(0, 0, 0, 0);
    _stepsLayout->setSpacing(0);
    layout->addWidget(_steps);
    _steps->hide();
}

void BillResultRow::setInputs(const settings::BillInfo& info, bool expanded) {
    // Has to be worked out before _info is overwritten below. The colour counts too, because step
    // lines take it when they are made. The first call builds even when there are no steps, as
    // _stepsBuilt is still false.
    const bool stepsChanged =
        !_stepsBuilt || info.steps != _info.steps || info.color != _info.color;
    _info = info;
    // Keeps what the caller asked for: isExpanded() can be true for a bill without steps, although
    // nothing is open.
    _expanded = expanded;
    const bool reacts = !info.steps.isEmpty();

    // Points up while open and down while closed; a line that cannot open has no marker.
    _marker->setText(reacts ? QString(expanded ? QChar(0x25B4) : QChar(0x25BE)) : QString());
    _name->setText(info.name);
    // 100 is the note's width in fixedWidths, and the two must stay equal. The tool tip has the
    // uncut note.
    _note->setText(_note->fontMetrics().elidedText(info.note, Qt::ElideRight, 100));
    _note->setToolTip(info.note);
    _due->setText(bills::dueDayText(info.dueDay));
    setFigure(_charge, money::formatCents(info.chargeCents));
    setTextColour(_charge, info.color.rgba());

    TapButton* line = _line;
    // Only a line with steps opens; the others are plain lines, never expanded.
    line->setExpanded(reacts && expanded);
    line->update();
    line->setCursor(reacts ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Lines that do nothing are left out of the Tab order.
    line->setFocusPolicy(reacts ? Qt::TabFocus : Qt::NoFocus);
    line->setAccessibleName(
        reacts ? u"%1 steps, %2"_s.arg(expanded ? u"Hide"_s : u"Show"_s, info.name) : info.name);
    _charge->setAccessibleName(u"Charge, "_s + info.name);
    // The line is the control that reaches the result: it is heard with it.
    QString heard = u"charge %1, due %2"_s.arg(money::formatCents(info.chargeCents), _due->text());
    if (!info.remark.isEmpty()) {
        heard += u". "_s + info.remark;
    }
    line->setAccessibleDescription(heard);

    // The header knows the tag only as a TapButton, since ModeTag is local here; the cast holds
    // because the constructor puts nothing else in _modeTag. Mode 1 reads "min", every other value
    // "full".
    static_cast<ModeTag*>(_modeTag)->setLook(info.mode == 1 ? u"min"_s : u"full"_s, info.color);
    _modeTag->setAccessibleName(u"Payment mode, "_s + info.name);
    _modeTag->setVisible(info.canToggleMode);
    _remark->setText(info.remark);
    _remark->setVisible(!info.remark.isEmpty());

    if (stepsChanged) {
        _rebuildSteps(info);
    }
    _steps->setVisible(expanded && reacts);
}

void BillResultRow::_rebuildSteps(const settings::BillInfo& info) {
    _stepsBuilt = true;
    // takeAt hands over the layout item but does not delete its widget, so both are deleted. This
    // also removes the closing divider of the previous build.
    while (QLayoutItem* item = _stepsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const engine::RuleStep& step : info.steps) {
        _stepsLayout->addWidget(new StepLine(step, info.color, _steps));
    }
    // Ends the block with a divider over the full width, where those of the steps start at the
    // indent. It is added without steps as well, but setInputs keeps the container hidden then.
    auto* closing = new QFrame(_steps);
    closing->setFixedHeight(1);
    closing->setAutoFillBackground(true);
    QPalette palette = closing->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(theme::dividerIndigo));
    closing->setPalette(palette);
    _stepsLayout->addWidget(closing);
}
