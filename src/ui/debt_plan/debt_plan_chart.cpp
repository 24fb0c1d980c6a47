// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/debt_plan/debt_plan_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

#include "money/money_format.h"
#include "ui/common/focus/reading_stop.h"
#include "ui/common/theme.h"
#include "ui/debt_plan/debt_plan_text.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double labelFontSize = 8;
// This is also the painting order: the planned line comes first and is the widest, so its edges
// still show where a thinner line covers it.
constexpr std::array orders = {engine::DebtOrder::asPlanned, engine::DebtOrder::snowball,
                               engine::DebtOrder::avalanche};

// The months the chart spans: up to the latest debt-free month of the three orders, or ten
// years when one never gets there (a longer span would flatten the others against the axis).
int shownMonths(const engine::DebtPlan& debts) {
    // Starting at 1 keeps the division by months in xOf defined even with no debt-free month.
    int months = 1;
    bool never = false;
    for (const auto order : orders) {
        const auto& outcome = debts.outcome(order);
        if (outcome.debtFreeMonth) {
            // The debt-free month counts from 0, so the span is one more. Months 14, 30 and 22
            // give 31.
            months = std::max(months, *outcome.debtFreeMonth + 1);
        } else {
            never = true;
        }
    }
    // If one order never ends and the others give 31, the span is 120; if another gives 151, it
    // stays 151.
    return never ? std::max(months, 120) : months;
}

}  // namespace

DebtPlanChart::DebtPlanChart(QWidget* parent) : QWidget(parent) {
    _readingStop = new ReadingStop(this, QAccessible::Chart);
    setObjectName(u"debtPlanChart"_s);
    setAccessibleName(u"Total owed month by month"_s);
    setMinimumHeight(160);
}

QColor DebtPlanChart::colourOf(engine::DebtOrder order) {
    // The planned order leaves the switch and shares the final return, which also covers a value
    // outside the enumerators.
    switch (order) {
        case engine::DebtOrder::snowball:
            return QColor::fromRgba(theme::infoBlue);
        case engine::DebtOrder::avalanche:
            return QColor::fromRgba(theme::warnAmber);
        case engine::DebtOrder::asPlanned:
            break;
    }
    return QColor::fromRgba(theme::accentGreen);
}

void DebtPlanChart::setInputs(const engine::DebtPlan& debts, const MonthPlan& plan) {
    _debts = debts;
    _plan = plan;
    // The spoken text is renewed together with the data, so a screen reader and the painted lines
    // describe the same plan.
    setAccessibleName(debt_text::chartText(debts, plan));
    update();
}

QSize DebtPlanChart::sizeHint() const {
    return {560, 200};
}

void DebtPlanChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(theme::surfaceNavy));
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(theme::borderGrey));
    // Painted before the check for debts, so the reading stop is drawn on an empty chart too.
    _readingStop->paint(painter);
    if (_debts.debts.isEmpty()) {
        return;
    }
    const int months = shownMonths(_debts);
    // Starting at 1 keeps yOf from dividing by zero when all totals are 0.
    qint64 high = 1;
    for (const auto order : orders) {
        const auto& owed = _debts.outcome(order).owedCents;
        // Points past the span are left out, so the scale fits what is drawn. Index 0 is the left
        // edge and index months the right one, which makes up to months + 1 points.
        for (qsizetype k = 0; k < owed.size() && k <= months; ++k) {
            high = std::max(high, owed[k]);
        }
    }
    // The margins hold the labels: the amount ends at 18 of the 20 above, and the month names end
    // 20 below the area, within its 22.
    const QRectF area = QRectF(rect()).adjusted(12, 20, -12, -22);
    const auto xOf = [&](qsizetype month) { return area.left() + area.width() * month / months; };
    // With an area 158 high and a highest total of 100000 cents, 25000 cents lies 39.5 above the
    // bottom line.
    const auto yOf = [&](qint64 cents) {
        return area.bottom() -
               area.height() * static_cast<double>(cents) / static_cast<double>(high);
    };

    // Zero, faint, and the highest total, as the balance curve labels its lines.
    painter.setPen(QPen(theme::withOpacity(theme::textDim, 0.6), 1));
    painter.drawLine(QPointF(area.left(), area.bottom()), QPointF(area.right(), area.bottom()));
    painter.setFont(theme::amountFont(labelFontSize));
    painter.setPen(QColor::fromRgba(theme::textLabel));
    painter.drawText(QRectF(area.left(), 2, area.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                     money::formatCents(high));
    painter.drawText(QRectF(area.left(), area.bottom() + 4, area.width(), 16),
                     Qt::AlignLeft | Qt::AlignVCenter, debt_text::monthText(_plan, 0));
    // Offsets count from the plan's month as 0, so a span of 31 months is labelled with offset 30.
    painter.drawText(QRectF(area.left(), area.bottom() + 4, area.width(), 16),
                     Qt::AlignRight | Qt::AlignVCenter, debt_text::monthText(_plan, months - 1));

    for (const auto order : orders) {
        const auto& owed = _debts.outcome(order).owedCents;
        QPainterPath line;
        // value(0) gives 0 for an empty list, where indexing would be out of range.
        line.moveTo(xOf(0), yOf(owed.value(0)));
        for (qsizetype k = 1; k < owed.size() && k <= months; ++k) {
            line.lineTo(xOf(k), yOf(owed[k]));
        }
        painter.setPen(QPen(colourOf(order), order == engine::DebtOrder::asPlanned ? 2.0 : 1.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
    }
}
