// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parts of the right-hand column: the dashboard on one month that the test seeds, with ways
// to find rows and cells, to point at them and to wait for the reload that follows a write.

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <algorithm>
#include <stdexcept>

#include "dashboard_base_fixture.h"
#include "support/test_support.h"

class RightColumnTest : public SeededMonthFixture {
protected:
    // A bill of the month with every column the insert does not name at its default.
    BillDefinitionsCompanion bill(const QString& name, qint64 dueDay = 1, qint64 sortOrder = 0) {
        return BillDefinitionsCompanion::insert(planId, name, dueDay, /*defaultAmountCents=*/0,
                                                sortOrder);
    }

    void updatePlan(const MonthPlansCompanion& change) {
        await(months.updateMonthPlan(planId, change));
    }

    // Shows the dashboard on the seeded month, its window active, the pointer off it.
    void start() {
        QCursor::setPos(-500, -500);
        SeededMonthFixture::start();
    }

    BillDefinition storedBill(qint64 id) {
        const QList<BillDefinition> bills = stored().bills;
        const auto found = std::find_if(bills.cbegin(), bills.cend(),
                                        [id](const BillDefinition& b) { return b.id == id; });
        if (found == bills.cend()) {
            throw std::runtime_error("no bill with that id");
        }
        return *found;
    }

    MiscItem storedMiscItem(qint64 id) {
        const QList<MiscItem> items = stored().miscItems;
        const auto found = std::find_if(items.cbegin(), items.cend(),
                                        [id](const MiscItem& m) { return m.id == id; });
        if (found == items.cend()) {
            throw std::runtime_error("no misc item with that id");
        }
        return *found;
    }

    // Waits until the dashboard shows the file's current content of the month.
    bool showsStored() {
        const MonthData now = stored();
        return shows([&](const MonthData& data) {
            return data.bills == now.bills && data.miscItems == now.miscItems &&
                   data.plan == now.plan;
        });
    }

    template <typename W>
    static W* in(const QWidget* parent, const QString& name) {
        return parent->findChild<W*>(name);
    }

    static void pointAt(QWidget* widget) { QTest::mouseMove(widget, widget->rect().center()); }

    // Puts the pointer on the top bar, away from every card of the column.
    void pointAway() { pointAt(find<QWidget>(QStringLiteral("topBar"))); }

    // The user moves on from a row: the focus that an ended edit leaves on its cell goes, and
    // the pointer leaves the column.
    void moveOn() {
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
        pointAway();
    }
};
