// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/payment_results.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "money/money_format.h"
#include "ui/common/bills/rule_payment.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"
#include "ui/settings/rule_texts.h"

using namespace Qt::StringLiterals;

namespace {

// The column captions with a divider line under them.
class ResultHeader : public QWidget {
public:
    // Goes through the same column function as the bill lines, with no spacing either, so each
    // caption stands over its values. The two bare widgets hold the places of the marker and the
    // gap.
    explicit ResultHeader(QWidget* parent) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 6);
        layout->setSpacing(0);
        const auto caption = [this](const QString& text, Qt::Alignment align = Qt::AlignLeft) {
            QLabel* label = makeLabel(text, theme::textDim, 8, this, QFont::DemiBold);
            label->setAlignment(align | Qt::AlignVCenter);
            return label;
        };
        placeResultColumns(layout, {new QWidget(this), caption(u"BILL"_s), caption(u"NOTE"_s),
                                    caption(u"DUE"_s), caption(u"CHARGE"_s, Qt::AlignRight),
                                    new QWidget(this), caption(u"MODE"_s, Qt::AlignCenter)});
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The layout's bottom margin of 6 keeps the captions clear of this line.
        painter.fillRect(QRect(0, height() - 1, width(), 1),
                         QColor::fromRgba(theme::dividerIndigo));
    }
};

// The pointer leads into the list passed in, so it is good only while that list lives unchanged.
// Null means that no bill has this id.
const BillDefinition* findBill(const QList<BillDefinition>& bills, qint64 id) {
    for (const BillDefinition& bill : bills) {
        if (bill.id == id) {
            return &bill;
        }
    }
    return nullptr;
}

}  // namespace

namespace settings {

QList<BillInfo> billInfos(const engine::RuleSolverResult& result,
                          const QList<BillDefinition>& bills,
                          const QHash<qint64, qint64>& modeOverrides) {
    QList<BillInfo> infos;
    // Adds the line of one bill. `paid` says that the solver has a payment entry for it, whatever
    // the amount; without one, the bill is dropped unless it is in minimum mode with no minimum
    // rule.
    const auto append = [&](const BillDefinition& found, qint64 chargeCents, bool paid) {
        // The bill as the dialog sees it: with the mode chosen here, when there is one.
        BillDefinition bill = found;
        // Set before rulePaymentOf is called, so that the colour and the tag follow the mode
        // chosen in the dialog. Only the copy changes, not the caller's bill.
        bill.paymentMode = modeOverrides.value(bill.id, bill.paymentMode);
        const bills::RulePayment payment = bills::rulePaymentOf(bill, result);
        if (!paid && !payment.minimumModeWithoutMinimum) {
            return;
        }
        // A bill without recorded steps gets an empty list here, and its line then does not open.
        infos.append({.billId = bill.id,
                      .name = bill.name,
                      .note = bill.subtitle.value_or(QString()),
                      .dueDay = bill.dueDay,
                      .chargeCents = chargeCents,
                      .color = QColor::fromRgba(payment.colour),
                      .mode = bill.paymentMode,
                      .canToggleMode = payment.canToggleMode,
                      .steps = result.steps.value(bill.id),
                      .remark = paid ? QString() : receivedNothingText()});
    };
    for (const auto& [billId, chargeCents] : result.payments) {
        if (const BillDefinition* found = findBill(bills, billId)) {
            append(*found, chargeCents, true);
        }
    }
    // Bills in minimum mode whose rules were all skipped follow, so that the mode can be
    // switched back.
    for (const auto& [billId, types] : result.configuredTypes) {
        const BillDefinition* found = findBill(bills, billId);
        // A bill with a payment entry, even one of 0, already got its line above. This check keeps
        // each bill to one line, which PaymentResults needs because it keeps rows by bill id.
        if (found != nullptr && !result.payments.contains(billId)) {
            append(*found, 0, false);
        }
    }
    return infos;
}

QString receivedNothingText() {
    return u"Received nothing: in minimum mode only minimum rules run, and this bill has none. "
           u"Switch it to full to apply its rules."_s;
}

QString noBillText(const engine::RuleWithoutBill& rule) {
    return u"No bill: %1 taken from %2"_s.arg(money::formatCents(rule.takenCents),
                                              mathSourceLabel(rule.source));
}

}  // namespace settings

PaymentResults::PaymentResults(Actions actions, QWidget* parent)
    : SettingsCard(u"BILL PAYMENTS (LIVE)"_s,
                   u"Computed from current month data with above rules applied"_s, parent),
      _actions(std::move(actions)) {
    setObjectName(u"paymentResults"_s);
    body()->addWidget(new ResultHeader(this));
    // Bill rows and no-bill lines have a layout each. The second group thus stays below the first,
    // and a row's index in _rowsLayout can be compared directly with its place in the infos.
    _rowsLayout = new QVBoxLayout;
    _rowsLayout->setSpacing(0);
    body()->addLayout(_rowsLayout);
    _noBillLayout = new QVBoxLayout;
    _noBillLayout->setSpacing(0);
    body()->addLayout(_noBillLayout);
}

// Reuses the row of each bill that is still listed. Rows move from _rows to `kept` as their bills
// come up, so whatever is left in _rows afterwards belongs to bills that are gone. Each bill id
// may occur only once in `infos`: a second one would find its row already taken and get another.
void PaymentResults::setInputs(const QList<settings::BillInfo>& infos,
                               const QSet<qint64>& expandedBillIds,
                               const QList<engine::RuleWithoutBill>& rulesWithoutBill) {
    _showNoBillLines(rulesWithoutBill);
    QHash<qint64, BillResultRow*> kept;
    // Filled again in the loop, so it ends up holding just the listed bills.
    _shownModes.clear();
    for (qsizetype i = 0; i < infos.size(); ++i) {
        const settings::BillInfo& info = infos[i];
        BillResultRow* row = _rows.take(info.billId);
        if (row == nullptr) {
            const qint64 billId = info.billId;
            // The handlers capture the id alone, because the row outlives this info. The mode is
            // looked up at the time of the tap and is therefore the one last shown.
            row = new BillResultRow(
                [this, billId] {
                    if (_actions.onToggleExpanded) {
                        _actions.onToggleExpanded(billId);
                    }
                },
                [this, billId] {
                    if (_actions.onToggleMode) {
                        _actions.onToggleMode(billId, _shownModes.value(billId));
                    }
                },
                this);
            row->setObjectName(u"billResult%1"_s.arg(billId));
        }
        row->setInputs(info, expandedBillIds.contains(info.billId));
        _shownModes.insert(info.billId, info.mode);
        kept.insert(info.billId, row);
        // Moves only rows that are out of place. When A, B, C becomes C, A, B, C goes from 2 to 0;
        // A and B are then found at 1 and 2 and stay. A new row has index -1 and is inserted.
        // Vanished rows are pushed behind the listed ones and taken out below.
        if (_rowsLayout->indexOf(row) != i) {
            _rowsLayout->removeWidget(row);
            _rowsLayout->insertWidget(static_cast<int>(i), row);
        }
        row->show();
    }
    // Hidden at once, since a widget taken out of its layout would stay visible where it was.
    // deleteLater keeps the row alive until control is back in the event loop, so a setInputs
    // called from the row's own tap handler does not destroy it while that handler runs.
    for (BillResultRow* vanished : std::as_const(_rows)) {
        _rowsLayout->removeWidget(vanished);
        vanished->hide();
        vanished->deleteLater();
    }
    _rows = kept;
}

// These lines have no id and are matched by position: surplus ones are deleted from the end,
// missing ones added, and then all texts are set. Going from 3 rules to 1 deletes two lines and
// rewrites the first.
void PaymentResults::_showNoBillLines(const QList<engine::RuleWithoutBill>& rules) {
    while (_noBillLines.size() > rules.size()) {
        delete _noBillLines.takeLast();
    }
    while (_noBillLines.size() < rules.size()) {
        QLabel* line = makeLabel({}, theme::textLabel, 9, this);
        line->setObjectName(u"noBillLine"_s);
        line->setContentsMargins(16, 6, 0, 6);
        const QString why =
            u"A payment rule without a bill (\"select bill\", or a bill deleted since) still "
            u"takes money from its source."_s;
        line->setToolTip(why);
        line->setAccessibleDescription(why);
        _noBillLayout->addWidget(line);
        line->show();  // at once, not on the layout's next turn
        _noBillLines.append(line);
    }
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const QString text = settings::noBillText(rules[i]);
        _noBillLines[i]->setText(text);
        _noBillLines[i]->setAccessibleName(text);
    }
}
