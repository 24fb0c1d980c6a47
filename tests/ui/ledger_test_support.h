// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ledger tests: the dashboard on March 2026, with helpers to seed its rows.

#include <QDate>
#include <QDateTime>
#include <QScrollArea>
#include <QTest>

#include "dashboard_base_fixture.h"
#include "support/test_support.h"
#include "ui/ledger/ledger_table.h"

class LedgerTest : public SeededMonthFixture {
protected:
    // Starts the dashboard on the plan, the pointer resting on the top bar.
    void start() {
        SeededMonthFixture::start();
        // The pointer rests on the top bar, away from every row an earlier test hovered.
        QTest::mouseMove(screen.get(), QPoint(2, 2));
        // Let the first layout settle, so that positions the tests point at hold.
        QTest::qWait(50);
    }

    LedgerTable* ledger() { return screen->findChild<LedgerTable*>(); }
};

// The ledger's body scrolls: brings `widget` into view, as a user would before pointing.
inline void scrollIntoView(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(widget);
            return;
        }
    }
}
