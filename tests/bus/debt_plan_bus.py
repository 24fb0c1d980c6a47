#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The debt plan as a screen reader meets it: opened by its shortcut, walked by Tab, every stop
named with its figures; the table's cells read under their column headers; the chart's words
holding the three debt-free months.

The seeded month owes $450.00 on Store card and $1,000.00 on Visa, without rates, from $30.00 of
income that both draw on. Store card pays its $25.00 minimum first; Visa's 10 % plus $10.00 gets
the $5.00 left, and its $20.00 minimum nothing. Store card is paid off by its 18th payment, 17
months on. Then Visa takes the $30.00 whole: $910.00 left after 18 payments of $5.00 needs 31 more,
so the month is debt-free 48 months on. Snowball and avalanche (no rates: the smaller balance
first) pay the same $30.00 a month on $1,450.00: 49 payments, the same month.
"""
import argparse
import datetime
import sys

import pyatspi

from bus_helpers import (describe, find_app, focused, settle, visible_windows, wait_for, walk,
                         xdotool)

TODAY = datetime.date.today()


def month_on(months):
    index = TODAY.year * 12 + TODAY.month - 1 + months
    return datetime.date(index // 12, index % 12 + 1, 1).strftime("%b %Y")


DEBT_FREE = month_on(48)

# The table: a row per debt, under the headers.
HEADERS = ["Debt", "Balance", "Rate", "This month", "Paid off", "Interest"]
ROWS = [
    ["Store card", "$450.00", "no rate", "$25.00", month_on(17), "$0.00"],
    ["Visa", "$1,000.00", "no rate", "$5.00", DEBT_FREE, "$0.00"],
]

# Tab stops from the first, in order: (role, name, words the description holds).
STOPS = [
    ("table", "Debts", ""),
    ("panel", "as planned", f"Debt-free in {DEBT_FREE}, $0.00 interest"),
    # The seeded month has one remaining-balance rule: its "Use this order" buttons are off, and
    # each panel says why.
    ("panel", "snowball",
     f"Debt-free in {DEBT_FREE}, $0.00 interest; snowball: the same month, the same interest. "
     "The month has fewer than two remaining-balance rules: there is no order to use."),
    ("panel", "avalanche",
     f"Debt-free in {DEBT_FREE}, $0.00 interest; avalanche: the same month, the same interest. "
     "The month has fewer than two remaining-balance rules: there is no order to use."),
    ("chart", f"Total owed month by month. Debt-free: as planned {DEBT_FREE}, snowball "
     f"{DEBT_FREE}, avalanche {DEBT_FREE}.", ""),
    ("push button", "Close the debt plan", ""),
]


def the_dialog(app):
    found = walk(app, lambda node: node.name == "Debt plan" and node.getRole() in (
        pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW))
    return found[0] if found else None


def check_table(dialog, failures):
    tables = walk(dialog, lambda node: node.getRole() == pyatspi.ROLE_TABLE)
    if not tables:
        failures.append("no table in the debt plan")
        return
    table = tables[0].queryTable()
    headers = [table.getColumnHeader(c).name for c in range(table.nColumns)]
    if headers != HEADERS:
        failures.append(f"table headers {headers!r}, expected {HEADERS!r}")
    cells = [[table.getAccessibleAt(r, c).name for c in range(table.nColumns)]
             for r in range(table.nRows)]
    if cells != ROWS:
        failures.append(f"table cells {cells!r}, expected {ROWS!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--database", required=True)
    parser.parse_args()
    app = wait_for("the program on the accessibility bus", find_app, timeout=60)
    wait_for("the seeded month", lambda: walk(app, lambda n: n.name == "Charge, Groceries"))
    settle(1)

    main_window = xdotool("search", "--onlyvisible", "--name", "^tally-nest").split()[0]
    xdotool("windowfocus", main_window)
    xdotool("key", "--clearmodifiers", "ctrl+shift+d")
    dialog = wait_for("the debt plan", lambda: the_dialog(app))
    # Titled with the month it plans from ("Debt plan from December 2026").
    window = wait_for("the debt plan's window", lambda: visible_windows("^Debt plan"))[0]
    failures = []
    check_table(dialog, failures)

    heard = []
    for _ in STOPS:
        xdotool("windowfocus", window)
        xdotool("key", "Tab")
        settle(0.6)
        node = focused(dialog)
        # A table reports the focus on its current cell; the table is what the stop names.
        while node is not None and node.getRole() == pyatspi.ROLE_TABLE_CELL:
            node = node.parent
        heard.append(node)
    # The first Tab leaves where the dialog put the focus: the walk is a round, in any phase.
    names = [node.name if node is not None else None for node in heard]
    start = names.index(STOPS[0][1]) if STOPS[0][1] in names else 0
    heard = heard[start:] + heard[:start]
    for node, (role, name, words) in zip(heard, STOPS):
        if node is None or node.getRoleName() != role or node.name != name \
                or words not in node.description:
            failures.append(f"stop {name!r}: {describe(node)} described as "
                            f"{getattr(node, 'description', None)!r}, expected {role} holding "
                            f"{words!r}")

    if failures:
        print("The debt plan as a reader meets it differs:", *failures, sep="\n  ",
              file=sys.stderr)
        return 1
    print(f"{len(STOPS)} stops named with their figures; {len(ROWS)} debts read in the table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
