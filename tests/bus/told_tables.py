#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader is told, read over the accessibility bus: after each action, the words of
the notifications that showed (the objects a reader speaks without the focus moving), and for each
kind of ledger row, the description its focused cell gives (its running balance).
"""
import argparse
import calendar
import datetime
import sys
import time

import pyatspi

from bus_helpers import (find_app, heard, node_named, pump, showing_by_name, wait_for,
                         xdotool)

TODAY = datetime.date.today()
MONTH = TODAY.strftime("%b")
DAYS_IN_MONTH = calendar.monthrange(TODAY.year, TODAY.month)[1]
NEXT = (datetime.date(TODAY.year + 1, 1, 1) if TODAY.month == 12
        else datetime.date(TODAY.year, TODAY.month + 1, 1))

# Row kind, the focused cell, its row's balance figure, and words the description must hold
# besides the balance.
ROW_KINDS = [
    ("paycheck", "Amount, Paycheck #1", "Balance, Paycheck #1", []),
    ("item", "Charge, Groceries", "Balance, Groceries", []),
    ("bill", "Charge, Rent", "Balance, Rent", []),
    ("bill computed by rules", "Charge, Visa", "Balance, Visa", ["computed by payment rules"]),
    ("payout", "Charge, Car service", "Balance, Car service", []),
    ("item's paid box", "Paid, Groceries", "Balance, Groceries", []),
    ("bill's paid box", "Paid, Phone", "Balance, Phone", []),
]


class Told:
    """The names of notifications as they show, as a reader receives them."""

    def __init__(self):
        self.words = []
        pyatspi.Registry.registerEventListener(self._on_showing, "object:state-changed:showing")

    def _on_showing(self, event):
        try:
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                self.words.append(event.source.name)
        except Exception:  # an object that went away meanwhile
            pass

    def after(self, what, action, holds):
        """Runs the action; the first words told after it that satisfy holds(), or None."""
        pump()
        self.words.clear()
        action()
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            pump()
            for words in self.words:
                if holds(words):
                    return words
            time.sleep(0.1)
        return None


def press_keys(*keys):
    window = xdotool("search", "--onlyvisible", "--name", "^tally-nest").split()[0]
    for key in keys:
        xdotool("windowfocus", window)
        xdotool("key", "--clearmodifiers", key)


def set_text(app, name, text):
    return lambda: node_named(app, name).queryEditableText().setTextContents(text)


def press(app, name):
    return lambda: wait_for(name, lambda: node_named(app, name)).queryAction().doAction(0)


def focus(app, name):
    return lambda: node_named(app, name).queryComponent().grabFocus()


def start_next_month(app):
    def action():
        press(app, "Start next month")()
        desktop_app = app
        yes = wait_for("the question's Yes", lambda: node_named(desktop_app, "Yes"))
        yes.queryAction().doAction(0)
    return action


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--database", required=True)
    parser.parse_args()
    app = wait_for("the program on the accessibility bus", find_app, timeout=60)
    wait_for("the seeded month", lambda: node_named(app, "Charge, Groceries"))
    failures = []

    # Row kinds: the focused cell's description holds its row's balance.
    for kind, cell_name, balance_name, words in ROW_KINDS:
        nodes = showing_by_name(app)
        cell, balance = nodes.get(cell_name), nodes.get(balance_name)
        if cell is None or balance is None:
            failures.append(f"{kind}: {cell_name!r} or {balance_name!r} not shown")
            continue
        cell.queryComponent().grabFocus()
        wait_for(f"the focus on {cell_name}",
                 lambda: cell.getState().contains(pyatspi.STATE_FOCUSED))
        expected = ["balance " + heard(balance)] + words
        if not all(part in cell.description for part in expected):
            failures.append(f"{kind}: {cell_name!r} described as {cell.description!r}, "
                            f"expected it to hold {expected!r}")

    # Review mode places a figure's words by their characters' boxes: real ones, inside the figure.
    for name in ["Net balance", "Lowest point", "Charge, Groceries", "Buffer status"]:
        node = showing_by_name(app).get(name)
        if node is None:
            failures.append(f"{name!r} not shown")
            continue
        text = node.queryText()
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        first = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
        last = text.getCharacterExtents(text.characterCount - 1, pyatspi.DESKTOP_COORDS)
        inside = all(box.x <= x and x + w <= box.x + box.width and box.y <= y
                     and y + h <= box.y + box.height + 1 for x, y, w, h in [first, last])
        if min(first[2], first[3], last[2], last[3]) <= 0 or not inside or last[0] <= first[0]:
            failures.append(f"{name!r}: characters boxed at {first} and {last}, "
                            f"figure at {(box.x, box.y, box.width, box.height)}")

    told = Told()
    # Action, then what the reader must be told.
    actions = [
        ("commit a charge", set_text(app, "Charge, Groceries", "175.00"),
         f"Net balance $1,550.00, buffer OK +$1,450.00; lowest $1,550.00 on {MONTH} 20"),
        # Under $2,000 from Rent's day, the 3rd, to the month's end.
        ("set the buffer", set_text(app, "Buffer", "2000"),
         f"Net balance $1,550.00, buffer LOW -$450.00; lowest $1,550.00 on {MONTH} 20, "
         f"{DAYS_IN_MONTH - 2} days under the buffer"),
        ("set a charge under zero", set_text(app, "Charge, Groceries", "3000"),
         "under zero"),
        ("Ctrl+Z", lambda: press_keys("ctrl+z"), "Undid: Groceries $175.00 to $3,000.00"),
        ("remove a row", lambda: (focus(app, "Amount, Gifts")(), press(app, "Remove Gifts")()),
         "Removed Gifts $50.00"),
        # Escape after it leaves the refused text unsaved before the month changes.
        ("\"abc\" + Enter", set_text(app, "Charge, Groceries", "abc"),
         "Type an amount such as 1,250.00"),
        ("Escape", lambda: press_keys("Escape"), None),
        ("start next month", start_next_month(app), NEXT.strftime("%B %Y") + ": Net balance"),
    ]
    for what, action, expected in actions:
        if expected is None:
            action()
            continue
        words = told.after(what, action, lambda said: expected in said)
        if words is None:
            failures.append(f"{what}: not told {expected!r}; told {told.words!r}")
        # Told once: a second notification with the same words would be said twice.
        elif sum(expected in said for said in told.words) != 1:
            failures.append(f"{what}: told {told.words!r}, more than once")

    # The window names the month it shows.
    title = "tally-nest \u2014 " + NEXT.strftime("%B %Y")
    if wait_for(title, lambda: any(w.name == title for w in app), timeout=10) is None:
        failures.append(f"the window is not named {title!r}")

    if failures:
        print("What a screen reader is told differs:", *failures, sep="\n  ", file=sys.stderr)
        return 1
    print(f"{len(ROW_KINDS)} row kinds say their balance; the actions are told")
    return 0


if __name__ == "__main__":
    sys.exit(main())
