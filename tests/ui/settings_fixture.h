// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the settings dialog tests: a month over a real file in a temporary folder, the
// dialog opened over a window, and ways to drive its drop-down lists and cells as a user does.

#include <QAbstractItemView>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <memory>

#include "dashboard_base_fixture.h"
#include "support/test_support.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/settings/rule_dropdown.h"
#include "ui/settings/rule_row.h"
#include "ui/settings/rules_editor.h"
#include "ui/settings/settings_dialog.h"

class SettingsDialogTest : public SeededMonthFixture {
protected:
    std::unique_ptr<QWidget> window;
    QPointer<SettingsOverlay> overlay;
    int refreshes = 0;
    qint64 nextBillOrder = 0;
    qint64 nextRuleOrder = 0;
    QStringList lastStoredRules;  // what rulesBecome() saw last

    void TearDown() override {
        window.reset();
        SeededMonthFixture::TearDown();
    }

    // Opening balance, one paycheck and one pay-period item: total income and the ledger.
    void setMonth(qint64 openingCents, qint64 incomeCents, qint64 spentCents, qint64 bufferCents) {
        await(months.updateMonthPlan(planId, MonthPlansCompanion{
                                                 .openingBalanceCents = openingCents,
                                                 .bufferAmountCents = bufferCents,
                                             }));
        const QDateTime date(QDate(2026, 3, 1), QTime(0, 0));
        const qint64 paycheck = await(months.addPaycheck(planId, date, 1));
        await(months.updatePaycheck(paycheck,
                                    PaycheckDefinitionsCompanion{.amountCents = incomeCents}));
        const qint64 item = await(months.addPayPeriodItem(paycheck, date, 0));
        await(months.updatePayPeriodItem(item, PayPeriodItemsCompanion{.amountCents = spentCents}));
    }

    qint64 addBill(const QString& name, qint64 dueDay, std::optional<qint64> outstanding = {},
                   qint64 mode = 0, bool outside = false, std::optional<QString> subtitle = {}) {
        BillDefinitionsCompanion change =
            BillDefinitionsCompanion::insert(planId, name, dueDay, 1000, nextBillOrder++);
        change.outstandingBalanceCents = outstanding;
        change.paymentMode = mode;
        change.isOutside = outside;
        change.subtitle = subtitle;
        return await(months.addBill(change));
    }

    qint64 addRule(qint64 billId, qint64 type, qint64 source, std::optional<qint64> minimum = {},
                   std::optional<double> multiplier = {}, std::optional<qint64> addition = {}) {
        PaymentRulesCompanion change =
            PaymentRulesCompanion::insert(planId, billId, source, type, nextRuleOrder++);
        change.minimumAmountCents = minimum;
        change.multiplier = multiplier;
        change.additionCents = addition;
        return await(settingsDao.addPaymentRule(change));
    }

    // The worked example of the payment rules: sources of 3000 (income) and 1000 (net); A owes
    // 800, B 200, C nothing and pays only its minimums.
    struct Example {
        qint64 a, b, c;
    };
    Example setUpWorkedExample() {
        setMonth(0, 3000, 2000, 0);
        Example bills{addBill(QStringLiteral("Visa"), 22, 800, 0, false, QStringLiteral("rewards")),
                      addBill(QStringLiteral("Car loan"), 12, 200),
                      addBill(QStringLiteral("Store card"), 3, std::nullopt, 1)};
        addRule(bills.a, 0, 2, 50);
        addRule(bills.b, 0, 2, 25);
        addRule(bills.a, 2, 2);
        addRule(bills.b, 2, 2);
        addRule(bills.c, 1, 2, std::nullopt, 0.10, 10);
        addRule(bills.c, 0, 0, 30);
        return bills;
    }

    // Opens the dialog over a window, as the dashboard does, and waits for the first rule list.
    SettingsDialog* open(QSize windowSize = {1280, 800}) {
        if (!window) {
            window = std::make_unique<QWidget>();
        }
        if (!window->isVisible()) {
            window->resize(windowSize);
            window->show();
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        const MonthData data = await(months.loadMonthData(planId));
        const qint64 ruleCount =
            stored(QStringLiteral("SELECT id FROM payment_rules WHERE month_plan_id = %1;")
                       .arg(planId))
                .size();
        overlay = showSettingsModal(window.get(), *db, data, [this] { ++refreshes; });
        EXPECT_TRUE(spinUntil([&] { return dialog()->rulesEditor()->rows().size() == ruleCount; }));
        return dialog();
    }

    SettingsDialog* dialog() const { return overlay ? overlay->dialog() : nullptr; }
    RulesEditor* editor() const { return dialog()->rulesEditor(); }
    RuleRow* ruleRow(qsizetype index) const { return editor()->rows().value(index); }

    using SeededMonthFixture::stored;

    // Every row of the query, its columns joined by "|" (NULL shown as "NULL"), read through
    // the program's own connection.
    QStringList stored(const QString& sql) {
        return await(db->run([sql](SQLite::Database& c) { return queryRows(c, sql); }));
    }

    // The month's stored rules in order: bill|source|type|minimum|multiplier|addition.
    QStringList storedRules() {
        return stored(QStringLiteral("SELECT bill_definition_id, math_source, rule_type, "
                                     "minimum_amount_cents, multiplier, addition_cents FROM "
                                     "payment_rules WHERE month_plan_id = %1 ORDER BY sort_order, "
                                     "id;")
                          .arg(planId));
    }

    // Waits until the stored rules read `expected` and the dialog has drawn them.
    bool rulesBecome(const QStringList& expected) {
        return spinUntil([&] {
            lastStoredRules = storedRules();
            return lastStoredRules == expected &&
                   editor()->rows().size() == static_cast<qsizetype>(expected.size());
        });
    }

    // Chooses an item of a drop-down list by its label through its open list, as a click does.
    static void choose(RuleDropdown* dropdown, const QString& label) {
        dropdown->showPopup();
        QAbstractItemView* view = dropdown->view();
        ASSERT_TRUE(spinUntil([&] { return view->isVisible(); }));
        const int row = dropdown->findText(label);
        ASSERT_GE(row, 0) << label.toStdString();
        const QRect item = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        if (view->isVisible()) {
            dropdown->hidePopup();  // a disabled item leaves the list open
        }
    }

    // Clicks a cell, types the text and presses Enter.
    static void typeInto(InlineEditCell* cell, const QString& text) {
        // A list that was open a moment ago may have left the window inactive.
        cell->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(cell->window()));
        ASSERT_TRUE(enter(cell, text));
    }
};
