#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running program over the accessibility bus as a screen reader does.

Each control is found by its accessible name and read through the Text interface, which is what
a screen reader speaks for it; a charge is then set through the EditableText interface, and the
new amount must reach the budget file and the new balance the bus.
"""
import argparse
import datetime
import sqlite3
import sys

import pyatspi

from bus_helpers import (find_app, heard, node_named, showing_by_name, stored_groceries_cents,
                         wait_for)

THIS_MONTH = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
              "Dec"][datetime.date.today().month - 1]

# What the seeded month shows, as (accessible name, heard text).
SHOWN = [
    ("Opening balance", "$2,970.00"),
    ("Amount, Paycheck #1", "+$30.00"),
    ("Balance, Paycheck #1", "$3,000.00"),
    ("Charge, Groceries", "-$50.00"),
    ("Balance, Groceries", "$2,950.00"),
    ("Charge, Rent", "-$1,000.00"),
    ("Balance, Rent", "$1,950.00"),
    ("Paid, Rent", "AUTO"),
    ("Charge, Phone", "-$45.00"),
    ("Charge, Store card", "-$25.00"),
    ("Charge, Visa", "-$5.00"),
    ("Charge, Car service", "-$120.00"),
    ("Remaining", "$1,755.00"),
    ("Net balance", "$1,675.00"),
    ("Buffer", "$100.00"),
    ("Buffer status", "BUFFER: OK (+$1,575.00)"),
    ("Status, Rent", "auto"),
    ("Status, Phone", "manual"),
    ("Status, Gym", "outside"),
    ("Priority, Rent", "high"),
    ("Priority, Phone", "medium"),
    ("Priority, Gym", "low"),
    ("Clear freeform, Store card", "CC"),
    ("Payment, Store card", "$25.00"),
    ("Bills paid", "2/5 paid"),
    ("Kind, Gifts", "recurring"),
    ("Amount, Gifts", "$50.00"),
    ("Misc total", "$80.00"),
    # The seeded month is this calendar month; its last charge falls on the 20th.
    ("Lowest point", f"Lowest: $1,675.00 on {THIS_MONTH} 20"),
]

# What the settings dialog shows.
SETTINGS_SHOWN = [
    ("Total Income", "$30.00"),
    ("Buffer amount", "$100.00"),
    ("Payment mode, Store card", "min"),
    ("Payment mode, Visa", "full"),
]

# Tags and icons explain themselves in the words of their tooltip.
DESCRIBED = [
    ("Status, Gym", "Outside: paid from another account, not counted in this month. Click: auto-pay."),
    ("Status, Rent", "Auto-pay: paid automatically, counted as settled. Click: manual."),
    ("Status, Phone", "Manual: tick it paid in the ledger yourself. Click: outside."),
    # The shown month's button reads the month's answers, the buffer's margin with them.
    (THIS_MONTH, datetime.date.today().strftime("%B %Y") + ", the month shown. Net balance "
     f"$1,675.00, buffer OK +$1,575.00; lowest $1,675.00 on {THIS_MONTH} 20"),
]

def check_table(app, table, failures):
    nodes = showing_by_name(app)
    for name, expected in table:
        node = nodes.get(name)
        if node is None:
            failures.append(f"{name!r}: no showing control with this name")
            continue
        text = heard(node)
        if text != expected:
            failures.append(f"{name!r}: heard {text!r}, expected {expected!r}")


def alert_saying(app, start):
    """The showing alert whose message begins with `start`, if any. Its label has the same name,
    so it is looked for by role, not through showing_by_name()."""
    stack = [app]
    while stack:
        node = stack.pop()
        try:
            if not node.getState().contains(pyatspi.STATE_SHOWING):
                continue
            if node.getRole() == pyatspi.ROLE_ALERT and node.name.startswith(start):
                return node
            stack.extend(child for child in node)
        except Exception:  # a node that went away while walking
            continue
    return None


def stored_misc_count(database, description):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return db.execute(
            "SELECT COUNT(*) FROM misc_items WHERE description = ?", (description,)
        ).fetchone()[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--database", required=True)
    args = parser.parse_args()

    app = wait_for("the program on the accessibility bus", find_app, timeout=60)
    wait_for("the seeded month", lambda: node_named(app, "Charge, Groceries"))

    failures = []
    check_table(app, SHOWN, failures)
    # The balance curve is one element, named by what it shows.
    curve = f"Balance curve: lowest $1,675.00 on {THIS_MONTH} 20"
    if node_named(app, curve) is None:
        failures.append(f"no showing element named {curve!r}")
    nodes = showing_by_name(app)
    for name, words in DESCRIBED:
        node = nodes.get(name)
        if node is not None and node.description != words:
            failures.append(f"{name!r}: described as {node.description!r}, expected {words!r}")

    # A charge set through the bus is saved as if typed, and the new balance is announced.
    changed = []
    listener = lambda event: changed.append(event.source.name)
    pyatspi.Registry.registerEventListener(listener, "object:text-changed:insert")
    charge = node_named(app, "Charge, Groceries")
    try:
        charge.queryEditableText().setTextContents("75.00")
    except NotImplementedError:
        failures.append("'Charge, Groceries': no EditableText interface")
    else:
        wait_for("7500 cents for Groceries in the file",
                 lambda: stored_groceries_cents(args.database) == 7500)
        wait_for("the new balance on the bus",
                 lambda: heard(node_named(app, "Balance, Groceries")) == "$2,925.00")
        wait_for("the bridge to be told of the new balance",
                 lambda: "Balance, Groceries" in changed)
        check_table(app, [("Charge, Groceries", "-$75.00"), ("Remaining", "$1,730.00")], failures)

        # Refused text: nothing written, and the cell says why.
        charge.queryEditableText().setTextContents("twelve")
        explained = wait_for("the refused cell to say why", lambda: charge.description)
        if explained != "Type an amount such as 1,250.00":
            failures.append(f"refused cell described as {explained!r}")
        if stored_groceries_cents(args.database) != 7500:
            failures.append("refused text reached the file")
    pyatspi.Registry.deregisterEventListener(listener, "object:text-changed:insert")

    # A removal is heard as an alert, and its Undo button brings the row back. The row's controls
    # show once the focus is in it, as they do for a keyboard user.
    node_named(app, "Amount, Gifts").queryComponent().grabFocus()
    remove = wait_for("the remove control of Gifts", lambda: node_named(app, "Remove Gifts"))
    remove.queryAction().doAction(0)
    wait_for("Gifts gone from the file", lambda: stored_misc_count(args.database, "Gifts") == 0)
    wait_for("the removal heard as an alert", lambda: alert_saying(app, "Removed "))
    removed = alert_saying(app, "Removed ").name
    undo = wait_for("the removal's Undo button", lambda: node_named(app, "Undo: " + removed))
    undo.queryAction().doAction(0)
    wait_for("Gifts back in the file", lambda: stored_misc_count(args.database, "Gifts") == 1)
    wait_for("the undo heard as an alert", lambda: alert_saying(app, "Undid: "))
    check_table(app, [("Amount, Gifts", "$50.00"), ("Misc total", "$80.00")], failures)

    # The settings dialog, opened as a screen reader user would: the gear's press action.
    node_named(app, "Settings").queryAction().doAction(0)
    wait_for("the settings dialog", lambda: node_named(app, "Total Income"))
    check_table(app, SETTINGS_SHOWN, failures)

    if failures:
        print("What a screen reader gets differs:", *failures, sep="\n  ", file=sys.stderr)
        return 1
    print(f"{len(SHOWN) + len(SETTINGS_SHOWN)} controls heard as shown; a charge set over the bus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
