// SPDX-License-Identifier: GPL-3.0-or-later
// A row's running balance is drawn, and heard with each of its cells and its paid box. An edit of
// one row moves the balances of the rows after it; the month read again after a write brings back
// only the rows written, and the words a reader hears are worked out when asked: after each
// change, made here or by another program, every row below must show and tell its new balance.

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QCheckBox>

#include "dashboard_base_fixture.h"
#include "support/test_support.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/ledger/balance_figure.h"
#include "ui/ledger/ledger_table.h"

using namespace Qt::StringLiterals;

namespace {

class HeardBalances : public SeededMonthFixture {
protected:
    template <typename W>
    W* named(const QString& name) {
        // The ledger's own: the bills panel names its controls by the same rows.
        for (W* widget : screen->findChild<LedgerTable*>()->findChildren<W*>()) {
            if (widget->accessibleName() == name) {
                return widget;
            }
        }
        return nullptr;
    }

    // What the row named `row` shows and tells of its balance, or why it does not match.
    std::optional<std::string> mismatch(const QString& row, const QString& balance,
                                        const QStringList& cellFields) {
        auto* figure = named<BalanceFigure>(u"Balance, "_s + row);
        auto* paid = named<QCheckBox>(u"Paid, "_s + row);
        if (figure == nullptr || paid == nullptr) {
            return "no balance or paid box for " + row.toStdString();
        }
        if (figure->text() != balance || heardText(figure) != balance) {
            return row.toStdString() + " shows " + figure->text().toStdString();
        }
        const QString words = u"balance "_s + balance;
        if (heardDescription(paid) != words) {
            return row.toStdString() + "'s paid box tells " + heardDescription(paid).toStdString();
        }
        for (const QString& field : cellFields) {
            auto* cell = named<InlineEditCell>(field + u", "_s + row);
            if (cell == nullptr || cell->heardAfter() != words) {
                return (field + u", "_s + row).toStdString() + " tells " +
                       (cell != nullptr ? cell->heardAfter().toStdString() : "nothing");
            }
        }
        return std::nullopt;
    }
};

TEST_F(HeardBalances, RowsBelowAChangeShowAndTellTheirNewBalance) {
    const qint64 paycheck = addPaycheck(1, march(1), 300000);
    addItem(paycheck, u"Rent"_s, 100000, march(2));
    const qint64 groceries = addItem(paycheck, u"Groceries"_s, 5000, march(10));
    addBill(u"Phone"_s, 20, 4000);
    start();

    struct Step {
        const char* what;
        std::function<void()> change;
        QString groceries;
        QString phone;
    };
    const Step steps[] = {
        {"as loaded", [] {}, u"$1,950.00"_s, u"$1,910.00"_s},
        {"the rent's charge edited above them",
         [&] { ASSERT_TRUE(enter(named<InlineEditCell>(u"Charge, Rent"_s), u"1200"_s)); },
         u"$1,750.00"_s, u"$1,710.00"_s},
        {"the groceries' charge written by another program",
         [&] {
             SQLite::Database other(dbPath.toStdString(), SQLite::OPEN_READWRITE);
             other.exec("UPDATE pay_period_items SET amount_cents = 10000 WHERE id = " +
                        std::to_string(groceries) + ";");
             db->checkForOutsideChanges();
         },
         u"$1,700.00"_s, u"$1,660.00"_s},
    };
    const QStringList itemCells{u"Date"_s, u"Description"_s, u"Note"_s, u"Charge"_s};
    const QStringList billCells{u"Name"_s, u"Charge"_s};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        std::optional<std::string> why;
        const bool settled = spinUntil([&] {
            why = mismatch(u"Groceries"_s, step.groceries, itemCells);
            if (!why) {
                why = mismatch(u"Phone"_s, step.phone, billCells);
            }
            return !why;
        });
        EXPECT_TRUE(settled) << why.value_or("");
    }
}

}  // namespace
