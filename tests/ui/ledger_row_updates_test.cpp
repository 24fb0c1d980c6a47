#include <gtest/gtest.h>

#include <QLabel>
#include <functional>

#include "ui/controls/inline_edit_cell.h"
#include "ui/controls/remove_button.h"
#include "ui/ledger/entry_row.h"
#include "ui/ledger/noted_description.h"
#include "ui/ledger/paid_box.h"

using namespace Qt::StringLiterals;

namespace {

// Everything an item or payout row shows, cell by cell.
struct RowLook {
    struct Cell {
        QString display;
        QString edit;
        QColor colour;
        bool autofocus = false;
        QString name;
        bool operator==(const Cell&) const = default;
    };
    Cell date, description, note, charge;
    bool noteShown = false;
    bool paid = false;
    QString paidName;
    QString balance;
    QColor balanceColour;
    QString balanceName;
    QString removeName;
    QColor fill;
    QColor line;
    bool operator==(const RowLook&) const = default;
};

RowLook::Cell lookOf(const InlineEditCell* cell) {
    return {cell->displayText(), cell->config().editText, cell->config().color,
            cell->config().autofocus, cell->accessibleName()};
}

RowLook lookOf(const EntryRow& row) {
    return {.date = lookOf(row.dateCell()),
            .description = lookOf(row.description()->mainCell()),
            .note = lookOf(row.description()->noteCell()),
            .charge = lookOf(row.chargeCell()),
            .noteShown = row.description()->noteCell()->isVisibleTo(&row),
            .paid = row.paidBox()->isChecked(),
            .paidName = row.paidBox()->accessibleName(),
            .balance = row.balanceCell()->text(),
            .balanceColour = row.balanceCell()->palette().color(QPalette::WindowText),
            .balanceName = row.balanceCell()->accessibleName(),
            .removeName = row.removeButton()->accessibleName(),
            .fill = row.fill(),
            .line = row.line()};
}

void PrintTo(const RowLook& look, std::ostream* out) {
    const auto cell = [](const RowLook::Cell& c) {
        return (c.display + u" / "_s + c.edit + u" / "_s + c.colour.name(QColor::HexArgb) +
                u" / "_s + c.name + (c.autofocus ? u" / autofocus"_s : QString()))
            .toStdString();
    };
    *out << "date " << cell(look.date) << "; description " << cell(look.description) << "; note "
         << cell(look.note) << (look.noteShown ? " (shown)" : " (hidden)") << "; charge "
         << cell(look.charge) << "; paid " << look.paid << "; balance "
         << look.balance.toStdString() << ' '
         << look.balanceColour.name(QColor::HexArgb).toStdString();
}

struct RowInputs {
    EntryFields fields;
    engine::BalanceEntry line;
    bool autofocus = false;
    bool isLast = false;
};

// A row kept across reloads, each changing one thing, shows after every reload exactly what a
// new row given only that reload's inputs shows.
TEST(EntryRowUpdates, AKeptRowShowsWhatANewRowShowsAfterEveryChange) {
    const struct {
        const char* change;
        std::function<void(RowInputs&)> apply;
    } steps[] = {
        {"balance only", [](RowInputs& in) { in.line.balanceCents = 91000; }},
        {"balance below zero", [](RowInputs& in) { in.line.balanceCents = -2500; }},
        {"stored amount only", [](RowInputs& in) { in.fields.amountCents = 4300; }},
        {"charge and balance",
         [](RowInputs& in) {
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
             in.fields.description = u"Fuel"_s;
             in.line.label = u"Fuel"_s;
         }},
        {"empty description", [](RowInputs& in) { in.fields.description.clear(); }},
        {"comment removed", [](RowInputs& in) { in.fields.comment.reset(); }},
        {"comment added", [](RowInputs& in) { in.fields.comment = u"monthly"_s; }},
        {"autofocus on", [](RowInputs& in) { in.autofocus = true; }},
        {"autofocus off", [](RowInputs& in) { in.autofocus = false; }},
        {"last row", [](RowInputs& in) { in.isLast = true; }},
        {"no longer last", [](RowInputs& in) { in.isLast = false; }},
    };

    RowInputs inputs{.fields = {.description = u"Groceries"_s,
                                .comment = u"weekly"_s,
                                .amountCents = 4250,
                                .date = QDate(2026, 3, 14),
                                .isPaid = false},
                     .line = {u"Groceries"_s, -4250, 95750}};
    EntryRow kept(EntryActions{});
    kept.setInputs(inputs.fields, inputs.line, inputs.autofocus, inputs.isLast);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply(inputs);
        kept.setInputs(inputs.fields, inputs.line, inputs.autofocus, inputs.isLast);
        EntryRow fresh(EntryActions{});
        fresh.setInputs(inputs.fields, inputs.line, inputs.autofocus, inputs.isLast);
        EXPECT_EQ(lookOf(kept), lookOf(fresh));
    }
}

}  // namespace
