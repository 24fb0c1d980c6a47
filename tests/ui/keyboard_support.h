// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The keyboard tests: a month with a row of every kind, walked with Tab from the screen's
// resting place of the focus.

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <functional>

#include "ledger_test_support.h"
#include "support/test_support.h"

class KeyboardTest : public LedgerTest {
protected:
    qint64 gift = 0;
    qint64 paycheck = 0;
    qint64 groceries = 0;
    qint64 rent = 0;
    qint64 books = 0;

    // An important event, a pay period with one item, a bill with an outstanding balance (so
    // that the outstanding block shows) and a misc item.
    void seedMonth() {
        gift = addPayout(0, QStringLiteral("Gift"), 2000, march(2));
        paycheck = addPaycheck(1, march(1), 150000);
        groceries = addItem(paycheck, QStringLiteral("Groceries"), 4200, march(3));
        BillDefinitionsCompanion outstanding;
        outstanding.outstandingBalanceCents = std::optional<qint64>(90000);
        rent = addBill(QStringLiteral("Rent"), 5, 80000, outstanding);
        books = await(months.addMiscItem(planId, 0));
        MiscItemsCompanion book;
        book.description = QStringLiteral("Books");
        book.amountCents = 1500;
        await(months.updateMiscItem(books, book));
    }

    // The control a screen reader knows by that name; null when there is none. An area that Tab
    // passes through on its way to its control may carry the control's name: the innermost
    // widget of that name is the control.
    QWidget* named(const QString& name) {
        QWidget* found = nullptr;
        for (QWidget* widget : screen->findChildren<QWidget*>()) {
            if (widget->accessibleName() == name &&
                (found == nullptr || found->isAncestorOf(widget))) {
                found = widget;
            }
        }
        return found;
    }

    static QWidget* focused() { return QApplication::focusWidget(); }

    // Presses the key where the focus is, as the user would.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused() != nullptr ? focused() : screen.get(), key, modifiers);
    }

    // Presses Tab until the focus is on the target; false when it never gets there.
    bool tabTo(const QWidget* target) {
        for (int presses = 0; presses < 400 && !target->hasFocus(); ++presses) {
            press(Qt::Key_Tab);
        }
        return target->hasFocus();
    }

    // Presses Tab until the focus comes back to a control it has been on, and says which
    // controls it met once round, in order. The check sees each control as it takes the focus.
    QList<QWidget*> tabRound(int maxPresses, const std::function<void(QWidget*)>& check = {}) {
        QList<QWidget*> seen;
        for (int presses = 0; presses < maxPresses; ++presses) {
            press(Qt::Key_Tab);
            QWidget* now = focused();
            EXPECT_NE(now, nullptr);
            if (now == nullptr || seen.contains(now)) {
                break;
            }
            if (check) {
                check(now);
            }
            seen.append(now);
        }
        return seen;
    }

    // Expects the landmarks among the visited names, in this order.
    static void expectInOrder(const QStringList& visited, const QStringList& landmarks) {
        qsizetype previous = -1;
        for (const QString& landmark : landmarks) {
            const qsizetype at = visited.indexOf(landmark);
            EXPECT_GT(at, previous) << landmark.toStdString() << " in "
                                    << visited.join(QStringLiteral(" | ")).toStdString();
            previous = std::max(previous, at);
        }
    }
};
