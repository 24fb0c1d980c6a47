// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "dashboard_base_fixture.h"
#include "ui/balance_curve/balance_curve_band.h"
#include "ui/balance_curve/balance_curve_plot.h"
#include "ui/common/buttons/glyph_button.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/theme.h"
#include "ui/ledger/bill_row.h"
#include "ui/ledger/entry_row.h"
#include "ui/ledger/ledger_table.h"
#include "ui/ledger/pay_period_block.h"

using namespace Qt::StringLiterals;

namespace {

// March 2026 with a $300.00 buffer: the opening balance, Rent due on the 10th and a paycheck
// that comes on the 13th.
struct MonthShape {
    const char* name;
    qint64 openingCents;
    qint64 rentCents;
    QString line;
    QRgb colour;
    QString curveText;
};

const MonthShape shapes[] = {
    {"calm", 150000, 50000, u"Lowest: $1,000.00 on Mar 10"_s, theme::textLabel,
     u"Balance curve: lowest $1,000.00 on Mar 10"_s},
    {"under the buffer", 50000, 30000,
     u"Lowest: $200.00 on Mar 10 \u00B7 3 days under the buffer"_s, theme::warnAmber,
     u"Balance curve: lowest $200.00 on Mar 10; under the buffer Mar 10 to Mar 12"_s},
    // Under the buffer from the start, under zero from the 10th.
    {"under zero", 10000, 30000, u"Lowest: -$200.00 on Mar 10 \u00B7 12 days under the buffer"_s,
     theme::alertRed,
     u"Balance curve: lowest -$200.00 on Mar 10; under the buffer Mar 1 to Mar 12"_s},
};

class MonthPathViewTest : public SeededMonthFixture {
protected:
    qint64 rentId = 0;

    void seed(const MonthShape& shape) {
        MonthPlansCompanion plan;
        plan.openingBalanceCents = shape.openingCents;
        plan.bufferAmountCents = 30000;
        await(months.updateMonthPlan(planId, plan));
        rentId = addBill(u"Rent"_s, 10, shape.rentCents);
        addPaycheck(1, march(13), 100000);
    }

    QLabel* lowestPoint() { return find<QLabel>(u"lowestPoint"_s); }
    BalanceCurvePlot* curve() { return find<BalanceCurvePlot>(u"balanceCurve"_s); }
    LedgerTable* ledger() { return find<LedgerTable>(u"ledgerTable"_s); }
};

TEST_F(MonthPathViewTest, SummaryLineAndCurveTextInEachState) {
    for (const MonthShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        seed(shape);
        start();
        EXPECT_EQ(lowestPoint()->text(), shape.line);
        EXPECT_EQ(lowestPoint()->palette().color(QPalette::WindowText),
                  QColor::fromRgba(shape.colour));
        EXPECT_EQ(accessibleName(curve()), shape.curveText);
        // The next shape starts over from an empty month.
        screen.reset();
        await(months.deleteBill(rentId));
        for (const PaycheckWithItems& period : stored().paychecks) {
            await(months.deletePaycheck(period.paycheck.id));
        }
    }
}

TEST_F(MonthPathViewTest, AChargeEditMovesTheLineAndTheCurveTogether) {
    seed(shapes[1]);
    start();
    ASSERT_EQ(lowestPoint()->text(), shapes[1].line);

    BillRow* rent = ledger()->billRow(rentId);
    ASSERT_NE(rent, nullptr);
    ASSERT_TRUE(enter(rent->chargeCell(), u"100"_s));
    ASSERT_TRUE(spinUntil([&] { return lowestPoint()->text() == u"Lowest: $400.00 on Mar 10"_s; }))
        << lowestPoint()->text().toStdString();
    // Painted from the same load: no further turn of the event loop is needed.
    EXPECT_EQ(accessibleName(curve()), u"Balance curve: lowest $400.00 on Mar 10"_s);
    EXPECT_EQ(lowestPoint()->palette().color(QPalette::WindowText),
              QColor::fromRgba(theme::textLabel));
}

// The eating-out budget takes the month under the buffer from the 1st: the summary line
// says so in the buffer's colour, beside a chip that says LOW, and the curve's tooltip says
// how spending without a day is counted.
TEST_F(MonthPathViewTest, SpendingWithoutADayTellsTheSameStoryAsTheBufferChip) {
    MonthPlansCompanion plan;
    plan.openingBalanceCents = 100000;
    plan.bufferAmountCents = 30000;
    plan.eatingOutBudgetCents = 80000;
    await(months.updateMonthPlan(planId, plan));
    start();
    EXPECT_EQ(find<QLabel>(u"bufferStatus"_s)->text(), u"BUFFER: LOW (-$100.00)"_s);
    EXPECT_EQ(lowestPoint()->text(), u"Lowest: $200.00 on Mar 1 \u00B7 31 days under the buffer"_s);
    EXPECT_EQ(lowestPoint()->palette().color(QPalette::WindowText),
              QColor::fromRgba(theme::warnAmber));
    EXPECT_TRUE(curve()->toolTip().contains(u"is counted from the 1st"_s));
    EXPECT_EQ(curve()->accessibleDescription(), curve()->toolTip());
}

TEST_F(MonthPathViewTest, FoldingIsRemembered) {
    seed(shapes[0]);
    start();
    auto* band = find<BalanceCurveBand>(u"balanceCurveBand"_s);
    EXPECT_TRUE(curve()->isVisible());
    EXPECT_EQ(accessibleName(band->foldButton()), u"Fold balance curve"_s);

    QTest::mouseClick(band->foldButton(), Qt::LeftButton);
    EXPECT_FALSE(curve()->isVisible());
    EXPECT_EQ(accessibleName(band->foldButton()), u"Show balance curve"_s);

    // A new window over the same preferences opens folded.
    screen.reset();
    start();
    EXPECT_FALSE(curve()->isVisible());
    QTest::mouseClick(find<BalanceCurveBand>(u"balanceCurveBand"_s)->foldButton(), Qt::LeftButton);
    EXPECT_TRUE(curve()->isVisible());
    screen.reset();
    start();
    EXPECT_TRUE(curve()->isVisible());
}

TEST_F(MonthPathViewTest, ClickingADayFocusesItsFirstRow) {
    seed(shapes[0]);
    const qint64 paycheckId = stored().paychecks.first().paycheck.id;
    const qint64 groceriesId = addItem(paycheckId, u"Groceries"_s, 4000, march(10));
    addItem(paycheckId, u"Fuel"_s, 3000, march(20), 1);
    start();
    ASSERT_TRUE(spinUntil([&] { return curve()->width() > 0; }));

    struct Click {
        int day;
        std::function<QWidget*()> cell;
    };
    const Click clicks[] = {
        // The pay period comes before the bills: its item is the day's first row.
        {10, [&] { return ledger()->block(paycheckId)->itemRow(groceriesId)->dateCell(); }},
        {13, [&] { return ledger()->block(paycheckId)->dateCell(); }},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.day);
        QTest::mouseClick(curve(), Qt::LeftButton, {}, curve()->pointOfDay(click.day));
        QWidget* cell = click.cell();
        EXPECT_TRUE(spinUntil([&] { return cell->hasFocus(); }));
    }
    // A day without rows leaves the focus where it is.
    QWidget* before = QApplication::focusWidget();
    QTest::mouseClick(curve(), Qt::LeftButton, {}, curve()->pointOfDay(25));
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(MonthPathViewTest, HoverPicksTheDayUnderThePointer) {
    seed(shapes[1]);
    start();
    ASSERT_TRUE(spinUntil([&] { return curve()->width() > 0; }));
    for (const int day : {1, 10, 31}) {
        QTest::mouseMove(curve(), curve()->pointOfDay(day));
        EXPECT_TRUE(spinUntil([&] { return curve()->hoveredDay() == day; })) << day;
    }
}

// Neither the buffer chip nor the line beside it is ever cut: where the bar is too narrow for both
// side by side (the smallest window), the line goes under the chip.
TEST_F(MonthPathViewTest, TheChipAndTheLineShowWholeSideBySideOrOneUnderTheOther) {
    MonthPlansCompanion plan;
    plan.openingBalanceCents = 50000;
    plan.bufferAmountCents = 30000;
    await(months.updateMonthPlan(planId, plan));
    // A debt, so that the outstanding total takes its room in the bar.
    addBill(u"Tuition"_s, 14, 1045000, {.outstandingBalanceCents = std::optional<qint64>(2800000)});
    addPaycheck(1, march(15), 1250000);
    start();
    ASSERT_EQ(lowestPoint()->text(),
              u"Lowest: -$9,950.00 on Mar 14 \u00B7 1 day under the buffer"_s);

    QWidget* chip = find<QWidget>(u"bufferChip"_s);
    auto* status = find<QLabel>(u"bufferStatus"_s);
    auto* amount = find<InlineEditCell>(u"bufferAmount"_s);
    const auto placed = [&](const QWidget* widget) {
        return QRect(widget->mapTo(screen.get(), QPoint()), widget->size());
    };
    const auto whole = [](const QLabel* label) {
        return label->fontMetrics().horizontalAdvance(label->text()) <=
               label->contentsRect().width();
    };
    for (const auto& [width, beside] : {std::pair{1280, true}, std::pair{900, false}}) {
        SCOPED_TRACE(width);
        screen->resize(width, 600);
        // The line moves in one layout pass and takes its width in the next.
        ASSERT_TRUE(spinUntil([&] {
            return (placed(lowestPoint()).top() < placed(chip).bottom()) == beside &&
                   whole(lowestPoint());
        })) << lowestPoint()->width();
        EXPECT_TRUE(whole(status)) << status->width();
        EXPECT_EQ(amount->shownText(), amount->displayText());
        EXPECT_LT(placed(lowestPoint()).right(),
                  placed(find<QWidget>(u"outstandingBlock"_s)).left());
    }
}

}  // namespace
