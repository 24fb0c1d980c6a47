// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <functional>

#include "database/app_database.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/ledger/balance_figure.h"
#include "ui/ledger/bill_row.h"
#include "ui/ledger/entry_row.h"
#include "ui/ledger/noted_description.h"
#include "ui/ledger/paid_box.h"

using namespace Qt::StringLiterals;

namespace {

// What an inline edit cell shows and how it is named.
struct CellLook {
    // Two texts of the same cell: the one it presents and the one its configuration offers for
    // editing. They can differ, as in -$12.00 against 12.00, so both are compared.
    QString display;
    QString edit;
    QColor colour;
    bool autofocus = false;
    QString name;
    QString tip;
    // The defaulted comparison takes in every field, so a new field is compared at once. It must
    // also be filled in lookOf, or both sides keep its default and the comparison proves nothing
    // about it.
    bool operator==(const CellLook&) const = default;
};

// The values are matched to the fields by position. Several neighbours are QString, so swapping
// two of them would still compile.
CellLook lookOf(const InlineEditCell* cell) {
    return {cell->displayText(),      cell->config().editText, cell->config().color,
            cell->config().autofocus, cell->accessibleName(),  cell->toolTip()};
}

// Gives the text for a failure message. Colours are written with their alpha, so two that differ
// only in opacity can be told apart. The tool tip takes part in the comparison but not in this
// text.
std::string textOf(const CellLook& c) {
    return (c.display + u" / "_s + c.edit + u" / "_s + c.colour.name(QColor::HexArgb) + u" / "_s +
            c.name + (c.autofocus ? u" / autofocus"_s : QString()))
        .toStdString();
}

// The balance cell and the row's own fill and line, which every ledger row has.
struct BalanceLook {
    QString text;
    QColor colour;
    QString name;
    // A row without a highlight can have an invalid colour here, and two invalid colours compare
    // equal.
    QColor fill;
    QColor line;
    bool operator==(const BalanceLook&) const = default;
};

// Takes the base GridRow for fill and line and the balance figure separately, so item, payout and
// bill rows can share it. The text colour is read from the palette.
BalanceLook balanceLookOf(const GridRow& row, const BalanceFigure* balance) {
    return {balance->text(), balance->palette().color(QPalette::WindowText),
            balance->accessibleName(), row.fill(), row.line()};
}

// Fill and line are compared but not written here, so a mismatch in just those prints two equal
// texts.
std::string textOf(const BalanceLook& b) {
    return (b.text + u' ' + b.colour.name(QColor::HexArgb) + u" / "_s + b.name).toStdString();
}

// Everything an item or payout row shows, cell by cell.
struct RowLook {
    CellLook date, description, note, charge;
    bool noteShown = false;
    bool paid = false;
    QString paidName;
    QString removeName;
    BalanceLook balance;
    bool operator==(const RowLook&) const = default;
};

// The rows in these tests are never shown on screen, so isVisible() would be false for every note
// cell. isVisibleTo(&row) instead tells whether the cell would appear if the row did. The named
// initialisers have to keep the order of the fields.
RowLook lookOf(const EntryRow& row) {
    return {.date = lookOf(row.dateCell()),
            .description = lookOf(row.description()->mainCell()),
            .note = lookOf(row.description()->noteCell()),
            .charge = lookOf(row.chargeCell()),
            .noteShown = row.description()->noteCell()->isVisibleTo(&row),
            .paid = row.paidBox()->isChecked(),
            .paidName = row.paidBox()->accessibleName(),
            .removeName = row.removeButton()->accessibleName(),
            .balance = balanceLookOf(row, row.balanceCell())};
}

// GoogleTest finds this overload by its name and signature, through the namespace of RowLook, and
// uses it when EXPECT_EQ fails. Without it the message would show raw bytes.
void PrintTo(const RowLook& look, std::ostream* out) {
    *out << "date " << textOf(look.date) << "; description " << textOf(look.description)
         << "; note " << textOf(look.note) << (look.noteShown ? " (shown)" : " (hidden)")
         << "; charge " << textOf(look.charge) << "; paid " << look.paid << "; balance "
         << textOf(look.balance);
}

// Gathers the four arguments of EntryRow::setInputs, so that a step can change one of them and
// both rows still receive the same set.
struct RowInputs {
    EntryFields fields;
    engine::BalanceEntry line;
    bool autofocus = false;
    bool isLast = false;
};

// A row kept across reloads, each changing one thing, shows after every reload exactly what a
// new row given only that reload's inputs shows.
TEST(EntryRowUpdates, AKeptRowShowsWhatANewRowShowsAfterEveryChange) {
    // The steps build on each other: each edits the inputs the previous one left, so their order
    // matters. After "charge and balance" the stored amount is 1200 and the line -1200; "money in"
    // then turns only the line to 1200.
    const struct {
        const char* change;
        // Each lambda has a type of its own; std::function lets them share one array.
        std::function<void(RowInputs&)> apply;
    } steps[] = {
        {"balance only", [](RowInputs& in) { in.line.balanceCents = 91000; }},
        {"balance below zero", [](RowInputs& in) { in.line.balanceCents = -2500; }},
        {"stored amount only", [](RowInputs& in) { in.fields.amountCents = 4300; }},
        {"charge and balance",
         [](RowInputs& in) {
             // One reload that moves three figures together. A stored charge is positive while its
             // line is negative, hence 1200 and -1200.
             in.fields.amountCents = 1200;
             in.line.amountCents = -1200;
             in.line.balanceCents = 7000;
         }},
        {"money in", [](RowInputs& in) { in.line.amountCents = 1200; }},
        {"zero charge", [](RowInputs& in) { in.line.amountCents = 0; }},
        {"date", [](RowInputs& in) { in.fields.date = QDate(2026, 3, 21); }},
        {"paid", [](RowInputs& in) { in.fields.isPaid = true; }},
        {"unpaid", [](RowInputs& in) { in.fields.isPaid = false; }},
        {"description",
         [](RowInputs& in) {
             // Description and line label change together here, while the next step clears the
             // description alone and leaves the label at "Fuel".
             in.fields.description = u"Fuel"_s;
             in.line.label = u"Fuel"_s;
         }},
        {"empty description", [](RowInputs& in) { in.fields.description.clear(); }},
        {"comment removed", [](RowInputs& in) { in.fields.comment.reset(); }},
        {"comment added", [](RowInputs& in) { in.fields.comment = u"monthly"_s; }},
        {"autofocus on", [](RowInputs& in) { in.autofocus = true; }},
        {"autofocus off", [](RowInputs& in) { in.autofocus = false; }},
        {"date after the month", [](RowInputs& in) { in.fields.date = QDate(2026, 4, 2); }},
        {"plan month moves to the date",
         [](RowInputs& in) { in.fields.planMonth = QDate(2026, 4, 1); }},
        {"last row", [](RowInputs& in) { in.isLast = true; }},
        {"no longer last", [](RowInputs& in) { in.isLast = false; }},
    };

    // The line agrees with the fields: a charge of 4250 taken from 100000 leaves 95750. The date
    // starts inside the plan's month, which a later step changes to 2 April before the plan month
    // follows.
    RowInputs inputs{.fields = {.description = u"Groceries"_s,
                                .comment = u"weekly"_s,
                                .amountCents = 4250,
                                .date = QDate(2026, 3, 14),
                                .isPaid = false,
                                .planMonth = QDate(2026, 3, 1)},
                     .line = {u"Groceries"_s, -4250, 95750}};
    EntryRow kept(EntryActions{});
    // Filled once before the loop, so that even the first step updates a row that already has
    // content.
    kept.setInputs(inputs.fields, inputs.line, inputs.autofocus, inputs.isLast);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply(inputs);
        kept.setInputs(inputs.fields, inputs.line, inputs.autofocus, inputs.isLast);
        // Built anew for each step, so it carries nothing over from earlier inputs. If the kept
        // row failed to refresh a part that changed, the two looks would differ.
        EntryRow fresh(EntryActions{});
        fresh.setInputs(inputs.fields, inputs.line, inputs.autofocus, inputs.isLast);
        EXPECT_EQ(lookOf(kept), lookOf(fresh));
    }
}

// Everything a bill row of the ledger shows.
struct BillLook {
    CellLook day, name, note, charge;
    bool paid = false;
    bool paidShown = false;
    bool autoShown = false;
    bool wrenchShown = false;
    BalanceLook balance;
    bool operator==(const BillLook&) const = default;
};

// As with entry rows, visibility is asked relative to the row, because the row itself is not
// shown.
BillLook lookOf(const BillRow& row) {
    return {.day = lookOf(row.dateCell()),
            .name = lookOf(row.description()->mainCell()),
            .note = lookOf(row.description()->noteCell()),
            .charge = lookOf(row.chargeCell()),
            .paid = row.paidBox()->isChecked(),
            .paidShown = row.paidBox()->isVisibleTo(&row),
            .autoShown = row.autoTag()->isVisibleTo(&row),
            .wrenchShown = row.wrench()->isVisibleTo(&row),
            .balance = balanceLookOf(row, row.balanceCell())};
}

void PrintTo(const BillLook& look, std::ostream* out) {
    *out << "day " << textOf(look.day) << "; name " << textOf(look.name) << "; note "
         << textOf(look.note) << "; charge " << textOf(look.charge) << "; paid " << look.paid
         << (look.paidShown ? " (shown)" : " (hidden)") << "; auto " << look.autoShown
         << "; wrench " << look.wrenchShown << "; balance " << textOf(look.balance);
}

// The same for the bills of the ledger, whose overrides and rule amounts change on their own.
TEST(BillRowUpdates, AKeptRowShowsWhatANewRowShowsAfterEveryChange) {
    using Inputs = BillRow::Inputs;
    // These steps accumulate too. The due day override of 20 is still set when the month becomes
    // 4, and clearing it afterwards brings back day 1 in that new month.
    const struct {
        const char* change;
        std::function<void(Inputs&)> apply;
    } steps[] = {
        {"balance only", [](Inputs& in) { in.line.balanceCents = 40000; }},
        {"balance below zero", [](Inputs& in) { in.line.balanceCents = -100; }},
        {"amount computed by the rules",
         [](Inputs& in) {
             in.computedByRules = true;
             in.amountCents = 6400;
             in.line.amountCents = -6400;
         }},
        {"amount overridden",
         [](Inputs& in) {
             // The rules flag stays true from the step before, so this covers an override on top
             // of a computed amount.
             in.bill.amountOverrideCents = 5000;
             in.amountCents = 5000;
             in.line.amountCents = -5000;
         }},
        {"override cleared",
         [](Inputs& in) {
             // Returns to the bill's default of 12000. The next step sets an override of the same
             // 12000, so no figure changes, only the presence of an override.
             in.bill.amountOverrideCents.reset();
             in.computedByRules = false;
             in.amountCents = 12000;
             in.line.amountCents = -12000;
         }},
        {"overridden at the amount in force",
         [](Inputs& in) { in.bill.amountOverrideCents = 12000; }},
        {"due day overridden", [](Inputs& in) { in.bill.dueDayOverride = 20; }},
        {"another month", [](Inputs& in) { in.planMonth = 4; }},
        {"due day override cleared", [](Inputs& in) { in.bill.dueDayOverride.reset(); }},
        {"paid", [](Inputs& in) { in.bill.isPaid = true; }},
        {"auto-pay", [](Inputs& in) { in.bill.isAutoPay = true; }},
        {"no longer auto-pay", [](Inputs& in) { in.bill.isAutoPay = false; }},
        {"name overridden",
         [](Inputs& in) {
             // The label is given by hand; the later name and note steps leave it as it is.
             in.bill.nameOverride = u"Flat"_s;
             in.line.label = u"Flat (rent)"_s;
         }},
        {"own name changed", [](Inputs& in) { in.bill.name = u"Lease"_s; }},
        {"note overridden", [](Inputs& in) { in.bill.subtitleOverride = u"this month"_s; }},
        {"own note removed", [](Inputs& in) { in.bill.subtitle.reset(); }},
        {"note override cleared", [](Inputs& in) { in.bill.subtitleOverride.reset(); }},
        {"last row", [](Inputs& in) { in.isLast = true; }},
    };

    // Declared before the database so that it is destroyed after it, and the directory is removed
    // only once the database object is gone.
    QTemporaryDir dir;
    AppDatabase db(dir.filePath(u"tally_nest.sqlite"_s));
    // The callbacks and owner stay empty because no step edits a cell; the rows are only given
    // inputs and read.
    const LedgerContext context{.monthDao = MonthDao(db, systemClock()),
                                .onDataChanged = {},
                                .owner = nullptr,
                                .onItemAdded = {}};
    // Starts with no overrides: the amount equals the default of 12000, and 100000 less that
    // leaves the balance of 88000.
    Inputs inputs{.bill = {.id = 3,
                           .name = u"Rent"_s,
                           .subtitle = u"flat"_s,
                           .dueDay = 1,
                           .defaultAmountCents = 12000},
                  .planMonth = 3,
                  .line = {u"Rent (flat)"_s, -12000, 88000},
                  .computedByRules = false,
                  .amountCents = 12000,
                  .isLast = false};
    BillRow kept(context);
    kept.setInputs(inputs);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply(inputs);
        kept.setInputs(inputs);
        // Shares the context with the kept row, so the only difference between the two is the
        // history of inputs.
        BillRow fresh(context);
        fresh.setInputs(inputs);
        EXPECT_EQ(lookOf(kept), lookOf(fresh));
    }
}

}  // namespace
