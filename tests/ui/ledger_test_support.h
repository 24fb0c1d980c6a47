#pragma once

// The ledger tests: the dashboard on March 2026, with helpers to seed its rows.

#include <QDate>
#include <QDateTime>
#include <QTest>

#include "dashboard_base_fixture.h"
#include "database/companions.h"
#include "support/test_support.h"
#include "ui/ledger/ledger_table.h"

class LedgerTest : public SeededMonthFixture {
protected:
    static QDateTime march(int day) { return QDate(2026, 3, day).startOfDay(); }

    qint64 addPaycheck(qint64 sequence, QDateTime date, qint64 amountCents) {
        const qint64 id = await(months.addPaycheck(planId, date, sequence));
        await(months.updatePaycheck(id, {.amountCents = amountCents}));
        return id;
    }

    qint64 addItem(qint64 paycheckId, const QString& description, qint64 amountCents,
                   QDateTime date, qint64 sortOrder = 0) {
        const qint64 id = await(months.addPayPeriodItem(paycheckId, date, sortOrder));
        await(months.updatePayPeriodItem(id,
                                         {.description = description, .amountCents = amountCents}));
        return id;
    }

    qint64 addPayout(qint64 position, const QString& description, qint64 amountCents,
                     QDateTime date, qint64 sortOrder = 0) {
        const qint64 id = await(months.addPayout(planId, date, position, sortOrder));
        await(months.updatePayout(id, {.description = description, .amountCents = amountCents}));
        return id;
    }

    qint64 addBill(const QString& name, qint64 dueDay, qint64 amountCents,
                   BillDefinitionsCompanion extra = {}) {
        BillDefinitionsCompanion change =
            BillDefinitionsCompanion::insert(planId, name, dueDay, amountCents, 0);
        const qint64 id = await(months.addBill(change));
        if (!extra.columnMap().isEmpty()) {
            await(months.updateBill(id, extra));
        }
        return id;
    }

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
