// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "dashboard_base_fixture.h"
#include "database/database_test_support.h"
#include "database/month_dao.h"
#include "support/test_support.h"
#include "ui/dashboard/dashboard_screen.h"
#include "ui/top_bar/confirm_dialog.h"
#include "ui/top_bar/month_square.h"

// The dashboard's months: the tests make the months they need and find them in the month grid.
class DashboardTest : public DashboardFixture {
protected:
    qint64 createPlan(qint64 year, qint64 month) { return insertPlan(*db, year, month); }

    // Waits until the dashboard shows the given month with data as it is now in the file.
    bool showsMonth(qint64 id) {
        return spinUntil([&] {
            return screen->currentMonthId() == id && screen->computed() &&
                   screen->computed()->data.plan.id == id;
        });
    }

    // The shown month as the month grid knows it.
    MonthListEntry shownEntry() const {
        const MonthPlan& plan = screen->computed()->data.plan;
        return {plan.id, plan.year, plan.month};
    }

    QString text(const QString& labelName) { return find<QLabel>(labelName)->text(); }

    MonthSquare* square(qint64 monthPlanId) {
        return find<MonthSquare>(QStringLiteral("monthSquare%1").arg(monthPlanId));
    }

    // The confirmation dialog once it is open; null when none opens.
    static ConfirmDialog* openDialog() {
        ConfirmDialog* dialog = nullptr;
        spinUntil([&] {
            dialog = qobject_cast<ConfirmDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr;
        });
        return dialog;
    }

    // Clicks the confirming button of the dialog that is open, and says what it asked.
    static QString confirmOpenDialog() {
        ConfirmDialog* dialog = openDialog();
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) {
            return {};
        }
        const QString title = dialog->windowTitle();
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("confirmYes")),
                          Qt::LeftButton);
        return title;
    }
};
