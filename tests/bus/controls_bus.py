#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the running program's controls over the accessibility bus as a screen reader, voice
control or switch access does, on the month written by bus_seed_month.

- Routes of keys: after each, the last focus event names the object that holds the focus.
- Every add control and remove cross: its bus action changes the file and the rows shown as a
  click does (one row more or less).
- Controls that open and close something say so in their state after a press.
- Each rule list gives its current choice as its text; the settings are a dialog; a hint in
  place of a value is not read as one.
"""
import argparse
import sqlite3
import sys

import pyatspi

from bus_helpers import describe, find_app, focused, named, settle, wait_for, walk

TAB = 23
SHIFT = 50

# (what, control to start on, Shift held, presses of Tab, control that must hold the focus)
ROUTES = [
    ("Opening balance, Tab twice", "Opening balance", False, 2, "Remove pay period 1"),
    ("Add notable event, Tab", "Add notable event", False, 1, "Priority, Rent"),
    ("Eating out budget, Tab", "Eating out budget", False, 1, "Enabled, Gifts"),
    ("Date, Paycheck #1, Shift+Tab 3 times", "Date, Paycheck #1", True, 3, "Opening balance"),
    ("Shift+Tab reaches a row's note", "Amount, Gifts", True, 1, "Note, Gifts"),
]

# (control, table, rows it adds: +1, or removes: -1). In this order: the removals take rows that
# are there from the start, and each add control is still shown after the ones before it.
ROW_CONTROLS = [
    ("Add pay period", "paycheck_definitions", +1),
    ("Add item to pay period 1", "pay_period_items", +1),
    ("Add important event", "payouts", +1),
    ("Add notable event", "payouts", +1),
    ("Add bill", "bill_definitions", +1),
    ("Add misc item", "misc_items", +1),
    ("Remove Groceries", "pay_period_items", -1),
    ("Remove Car service", "payouts", -1),
    ("Remove Books", "misc_items", -1),
    ("Remove Gym", "bill_definitions", -1),
    ("Remove pay period 1", "paycheck_definitions", -1),
]

# A rule list and the choice it must give as its text.
RULE_LISTS = [
    ("Bill, rule 1 (Store card)", "Store card"),
    ("Source, rule 1 (Store card)", "Total Income"),
    ("Type, rule 1 (Store card)", "Math"),
    ("Type, rule 4 (Visa)", "Minimum"),
]


def press_tab(shift):
    if shift:
        pyatspi.Registry.generateKeyboardEvent(SHIFT, None, pyatspi.KEY_PRESS)
    pyatspi.Registry.generateKeyboardEvent(TAB, None, pyatspi.KEY_PRESSRELEASE)
    if shift:
        pyatspi.Registry.generateKeyboardEvent(SHIFT, None, pyatspi.KEY_RELEASE)
    settle()


def check_routes(app, failures):
    events = []

    def on_focus(event):
        if event.detail1 == 1:
            events.append(event.source)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    for what, start, shift, tabs, expected in ROUTES:
        node = named(app, start)
        if node is None:
            failures.append(f"{what}: no control {start!r}")
            continue
        if not node.getState().contains(pyatspi.STATE_SHOWING):
            # A control shown only while its area is active is reached from the one after it.
            after = named(app, expected)
            after.queryComponent().grabFocus()
            settle()
            press_tab(True)
        else:
            node.queryComponent().grabFocus()
            settle()
        events.clear()
        for _ in range(tabs):
            press_tab(shift)
        holder = focused(app)
        last = events[-1] if events else None
        if holder is None or holder.name != expected:
            failures.append(f"{what}: focus on {describe(holder)}, expected {expected!r}")
        elif last is None or last.name != holder.name or last.getRole() != holder.getRole():
            failures.append(f"{what}: last focus event named {describe(last)}, "
                            f"focus is on {describe(holder)}")
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")


def stored_rows(database, table):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return db.execute(f"SELECT COUNT(*) FROM {table}").fetchone()[0]


def check_row_controls(app, database, failures):
    for name, table, change in ROW_CONTROLS:
        # Whatever a bus user finds under the control's name must be the control: a strip or
        # area of the same name would take the press and add nothing.
        found = walk(app, lambda node, name=name: node.name == name)
        if [node.getRole() for node in found] != [pyatspi.ROLE_PUSH_BUTTON]:
            failures.append(f"{name!r}: found as {[describe(node) for node in found]}, "
                            "expected one push button")
            continue
        control = found[0]
        before = stored_rows(database, table)
        action = control.queryAction()
        if action.nActions == 0 or not action.doAction(0):
            failures.append(f"{name!r}: its action was refused")
            continue
        try:
            wait_for(f"{name!r} to change {table}",
                     lambda: stored_rows(database, table) == before + change, timeout=5)
        except SystemExit as timeout:
            failures.append(f"{timeout}: {stored_rows(database, table)} rows, from {before}")
        settle()
        # A new row opens its first cell in the editor, which a reader must be able to name.
        holder = focused(app)
        if change > 0 and (holder is None or not holder.name):
            failures.append(f"{name!r}: the new row's editor is {describe(holder)}")


def check_expanders(app, failures):
    fold = named(app, "Fold balance curve")
    if fold is None:
        failures.append("no 'Fold balance curve' control")
        return
    for expanded_after, name_after in [(False, "Show balance curve"),
                                       (True, "Fold balance curve")]:
        fold.queryAction().doAction(0)
        settle()
        state = fold.getState()
        if not state.contains(pyatspi.STATE_EXPANDABLE):
            failures.append(f"{fold.name!r}: not expandable")
        if state.contains(pyatspi.STATE_EXPANDED) != expanded_after:
            failures.append(f"{fold.name!r}: expanded is not {expanded_after} after a press")
        if fold.name != name_after:
            failures.append(f"fold control named {fold.name!r}, expected {name_after!r}")


def check_quiet_texts(app, failures):
    """A hint shown in place of a value ("add note...") is no value to read."""
    for node in walk(app, lambda node: node.name.startswith("Note, ")):
        try:
            text = node.queryText().getText(0, -1)
        except NotImplementedError:
            continue
        if text.endswith("..."):
            failures.append(f"{node.name!r}: its hint {text!r} is read as its value")


def check_rule_lists(app, failures):
    named(app, "Settings").queryAction().doAction(0)
    wait_for("the settings dialog", lambda: named(app, RULE_LISTS[0][0]))
    dialogs = walk(app, lambda node: node.getRole() == pyatspi.ROLE_DIALOG)
    if [node.name for node in dialogs] != ["Settings"]:
        failures.append(f"settings open: dialogs {[describe(node) for node in dialogs]}")
    for name, choice in RULE_LISTS:
        node = named(app, name)
        try:
            text = node.queryText().getText(0, -1)
        except NotImplementedError:
            text = None
        if node.getRole() != pyatspi.ROLE_COMBO_BOX or text != choice:
            failures.append(f"{name!r}: {node.getRoleName()} giving {text!r}, "
                            f"expected combo box giving {choice!r}")
    steps = [n for n in walk(app, lambda n: n.name.startswith("Show steps, "))
             if n.getState().contains(pyatspi.STATE_SHOWING)]
    if not steps:
        failures.append("no 'Show steps' control in the settings dialog")
        return
    line = steps[0]
    line.queryAction().doAction(0)
    settle()
    if not line.getState().contains(pyatspi.STATE_EXPANDED):
        failures.append(f"{line.name!r}: not expanded after a press")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--database", required=True)
    args = parser.parse_args()

    app = wait_for("the program on the accessibility bus", find_app, timeout=60)
    wait_for("the seeded month", lambda: named(app, "Charge, Groceries"))
    settle(1)

    failures = []
    check_routes(app, failures)
    check_expanders(app, failures)
    check_quiet_texts(app, failures)
    check_row_controls(app, args.database, failures)
    check_rule_lists(app, failures)
    if failures:
        print("Controls over the bus differ:", *failures, sep="\n  ", file=sys.stderr)
        return 1
    print(f"{len(ROUTES)} key routes, {len(ROW_CONTROLS)} row controls, "
          f"{len(RULE_LISTS)} rule lists as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
