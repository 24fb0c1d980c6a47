// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "engine/month_assembler.h"

// What the printed month sheet says, as words and figures, before anything is laid out on paper.
namespace sheet {

// One column of a table: its caption, its share of the table's width and where its text sits.
struct Column {
    QString caption;
    double share = 1;
    bool alignRight = false;

    bool operator==(const Column&) const = default;
};

struct Row {
    enum class Kind { line, heading, total };
    QStringList cells;  // one per column; a heading has one text across the whole row
    Kind kind = Kind::line;
    bool alert = false;  // a balance under zero, printed in the alert colour

    bool operator==(const Row&) const = default;
};

struct Table {
    QString title;
    QList<Column> columns;
    QList<Row> rows;

    bool operator==(const Table&) const = default;
};

// A figure of the month's summary, such as "Net balance" and "$1,240.00".
struct Figure {
    QString label;
    QString value;
    bool alert = false;

    bool operator==(const Figure&) const = default;
};

struct MonthSheetContent {
    QString title;  // "May 2026"
    QList<Figure> figures;
    Table ledger;
    Table bills;
    Table spending;

    bool operator==(const MonthSheetContent&) const = default;
};

// The sheet of an assembled month: net balance, buffer and its status, the lowest point and its
// day; the ledger in date order with running balances, paid marks and a heading where each pay
// period begins; the bills with their amounts and what the payment rules computed; the enabled
// misc items and the eating-out budget.
MonthSheetContent monthSheetContent(const engine::ComputedMonth& month);

// "May 14": a day of the plan's month, as the sheet prints dates.
QString sheetDayText(int year, int month, int day);

}  // namespace sheet
