#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sends keys to the running program as a blind user would and reads what Orca would have said.

Orca logs every utterance ("SPEECH OUTPUT: '...'") in its debug log before its (silent) speech
server gets it; the log is written line by line, so what was said after a key is in the file
once Orca has handled the key's events.
"""
import argparse
import datetime
import os
import re
import subprocess
import sys
import time

# The helpers shared with the bus clients, in their folder.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bus"))
from bus_helpers import stored_groceries_cents, xdotool  # noqa: E402

TIMEOUT = 15.0
# "12:00:00.000 - SPEECH OUTPUT: 'Dec push button.'{'established': False}": the words, then the
# voice Orca would have used.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\[?\{.*\}\]?)?\s*$")
# "Debt-free in Dec 2030": an order's month in the debt plan.
DEBT_FREE = re.compile(r"Debt-free in [A-Z][a-z]{2} \d{4}")


class Speech:
    """What Orca said, read from its log as it grows."""

    def __init__(self, path):
        self._file = open(path, encoding="utf-8", errors="replace")
        self._pending = ""
        self.heard = []

    def _read(self):
        self._pending += self._file.read()
        *lines, self._pending = self._pending.split("\n")
        for line in lines:
            found = SPOKEN.search(line)
            if found and found.group(1).strip():
                self.heard.append(found.group(1))

    def mark(self):
        self._read()
        return len(self.heard)

    def since(self, mark):
        self._read()
        return self.heard[mark:]

    def wait_for(self, what, mark, holds, timeout=TIMEOUT):
        """Waits until an utterance after `mark` satisfies holds(); returns it, or None."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for line in self.since(mark):
                if holds(line):
                    return line
            time.sleep(0.1)
        return None

    def settle(self, mark, quiet=1.0, timeout=TIMEOUT):
        """Waits until Orca has been quiet for `quiet` seconds; returns what it said."""
        deadline = time.monotonic() + timeout
        count, since = -1, time.monotonic()
        while time.monotonic() < deadline:
            now = len(self.since(mark))
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                break
            time.sleep(0.1)
        return self.since(mark)


def windows_of(pid):
    try:
        return xdotool("search", "--onlyvisible", "--pid", str(pid), "--name", ".").split()
    except subprocess.CalledProcessError:  # none yet: xdotool fails when it finds nothing
        return []


def wait_for_window(pid, known=(), timeout=60):
    """A shown window of the program that is not in `known`."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        fresh = [window for window in windows_of(pid) if window not in known]
        if fresh:
            return fresh[-1]
        time.sleep(0.2)
    sys.exit(f"no new window of the program within {timeout} s")


class Keys:
    """Keys sent to the window that has the X focus. Without a window manager nobody gives it
    the focus: each key first puts the focus on the window it is meant for."""

    def __init__(self, window):
        self.window = window

    def press(self, *keys):
        for key in keys:
            xdotool("windowfocus", self.window)
            xdotool("key", "--clearmodifiers", key)
            time.sleep(0.2)

    def type(self, text):
        xdotool("windowfocus", self.window)
        xdotool("type", "--delay", "60", text)


def month_after(today):
    year, month = (today.year + 1, 1) if today.month == 12 else (today.year, today.month + 1)
    return datetime.date(year, month, 1).strftime("%B %Y")


class Check:
    def __init__(self, speech, keys):
        self.speech = speech
        self.keys = keys
        self.failures = []
        self.walk = []

    def heard_after(self, what, keys, holds, timeout=TIMEOUT):
        """Presses the keys; the first utterance after them that satisfies holds(), or None
        (a failure, with what was heard instead)."""
        mark = self.speech.mark()
        self.keys.press(*keys)
        line = self.speech.wait_for(what, mark, holds, timeout)
        if line is None:
            self.failures.append(f"{what}: not heard; heard {self.speech.since(mark)!r}")
        return line

    def tab_to(self, name, key="Tab", most=40):
        """Presses Tab (or Shift+Tab) until Orca names the control; keeps what each stop said."""
        for _ in range(most):
            mark = self.speech.mark()
            self.keys.press(key)
            said = self.speech.settle(mark, quiet=0.7)
            self.walk.append((key, said))
            if any(line.startswith(name) for line in said):
                return said
        self.failures.append(f"{name!r} never named after {most} presses of {key}")
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--database", required=True)
    parser.add_argument("--program-pid", required=True, type=int)
    parser.add_argument("--walk", type=int, default=0,
                        help="only press Tab this many times and print what each stop said")
    args = parser.parse_args()

    speech = Speech(args.log)
    mark = speech.mark()
    window = wait_for_window(args.program_pid)
    keys = Keys(window)
    xdotool("windowfocus", window)
    check = Check(speech, keys)
    # The window's name carries the month shown.
    title = "tally-nest \u2014 " + datetime.date.today().strftime("%B %Y")
    if speech.wait_for("the window", mark, lambda l: l.startswith(title)) is None:
        check.failures.append(f"the window did not say {title!r}: {speech.since(mark)!r}")
    speech.settle(mark)

    if args.walk:
        for _ in range(args.walk):
            mark = speech.mark()
            keys.press("Tab")
            print(" | ".join(speech.settle(mark, quiet=0.7)))
        return 0

    # Tab to a charge: the row's running balance is said with it.
    said = check.tab_to("Charge, Groceries")
    if said is not None and not any("balance $2,950.00" in line for line in said):
        check.failures.append(f"the charge did not say its row's balance: {said!r}")

    # An edit that moves the month: the new net balance is said, once.
    mark = speech.mark()
    keys.press("Return")
    keys.type("175")
    keys.press("Return")
    moved = speech.wait_for("the net balance", mark, lambda l: "Net balance $1,550.00" in l)
    if moved is None:
        check.failures.append(f"the edit's net balance not heard: {speech.since(mark)!r}")
    if stored_groceries_cents(args.database) != 17500:
        check.failures.append("the typed charge did not reach the file")

    # Ctrl+Z: what was undone is said.
    check.heard_after("the undo", ["ctrl+z"], lambda l: "Undid" in l)

    # A refused entry: the reason is said.
    mark = speech.mark()
    keys.press("Return")
    keys.type("abc")
    keys.press("Return")
    if speech.wait_for("the refusal", mark, lambda l: "Type an amount" in l) is None:
        check.failures.append(f"the refusal's reason not heard: {speech.since(mark)!r}")
    keys.press("Escape")

    # The More menu: each entry is named as the arrows reach it, before the next key.
    if check.tab_to("More", key="shift+Tab") is not None:
        keys.press("space")
        for entry in ["Print\u2026", "Save as PDF\u2026", "Export CSV\u2026"]:
            check.heard_after(f"the More menu's {entry!r}", ["Down"],
                              lambda l, e=entry: l.startswith(e), timeout=5)
        keys.press("Escape")

    # The settings, opened from the gear next to More: a user who tabs on a second after opening
    # hears each of the first two stops as it is reached, and the dialog announced (a burst of
    # new objects once held the reader seconds back, and it skipped the stops passed meanwhile).
    mark = speech.mark()
    keys.press("Tab", "space")
    time.sleep(1.0)
    for stop in ["Close settings", "Buffer amount"]:
        check.heard_after(f"the settings' {stop!r}", ["Tab"], lambda l, s=stop: l.startswith(s),
                          timeout=4)
    if not any(line.startswith("Settings dialog") for line in speech.since(mark)):
        check.failures.append(f"the settings not announced: {speech.since(mark)!r}")
    keys.press("Escape")

    # The debt plan, opened by its shortcut: an order's debt-free month is said on Tab.
    known = windows_of(args.program_pid)
    mark = speech.mark()
    keys.press("ctrl+shift+d")
    keys.window = wait_for_window(args.program_pid, known, timeout=TIMEOUT)
    # Tab once the dialog is announced; a round of its eight stops reaches the order wherever
    # the first Tab lands.
    speech.wait_for("the debt plan", mark, lambda l: l.startswith("Debt plan"))
    # The table of debts takes the focus: the first Down reads the first debt (due first).
    if speech.wait_for("the debts' table", mark, lambda l: l.startswith("Debts")) is None:
        check.failures.append(f"the debts' table not named: {speech.since(mark)!r}")
    check.heard_after("the first debt", ["Down"], lambda l: l.startswith("Store card"))
    said = check.tab_to("as planned", most=9)
    if said is not None and not any(DEBT_FREE.search(line) for line in said):
        check.failures.append(f"the debt plan's order did not say its debt-free month: {said!r}")
    keys.press("Escape")
    keys.window = window
    xdotool("windowfocus", window)

    # Starting the next month: the new month is named.
    if check.tab_to("Start next month", key="shift+Tab") is not None:
        known = windows_of(args.program_pid)
        next_month = month_after(datetime.date.today())
        mark = speech.mark()
        keys.press("space")
        keys.window = wait_for_window(args.program_pid, known, timeout=TIMEOUT)
        month_alone = next_month.split()[0]
        if speech.wait_for("the question", mark, lambda l: month_alone in l) is None:
            check.failures.append(f"the question did not name {month_alone}: "
                                  f"{speech.since(mark)!r}")
        check.tab_to("Yes", most=6)
        mark = speech.mark()
        keys.press("space")
        # Without a window manager nobody gives the window back the focus the dialog had.
        keys.window = window
        xdotool("windowfocus", window)
        # A new month brings a deluge of new objects that the reader works through first.
        line = speech.wait_for("the next month", mark, lambda l: next_month in l, timeout=45)
        if line is None:
            check.failures.append(f"the new month not named: {speech.since(mark)!r}")

    # A status chip is a choice that says its word with its name, and turned from the keyboard
    # it says its new word (the first chip back from the top bar is the last bill's).
    said = check.tab_to("Status, ", key="shift+Tab", most=40)
    if said is not None:
        if not any(re.fullmatch(r"Status, [^.]+ combo box\.", l) for l in said) \
                or not any(l in ("manual.", "outside.", "auto.") for l in said):
            check.failures.append(f"the status chip not heard as a choice with its word: {said!r}")
        check.heard_after("the turned status", ["space"],
                          lambda l: re.search(r"Status, [^:]+: (manual|outside|auto)", l))

    for key, said in check.walk:
        print(f"{key}: {' | '.join(said)}")
    if check.failures:
        print("What Orca said differs:", *check.failures, sep="\n  ", file=sys.stderr)
        return 1
    print("Orca said the row's balance, the net balance, the undo, the refusal, the More menu, "
          "the settings' first stops, the first debt, the debt-free month, the new month and the status as a choice")
    return 0


if __name__ == "__main__":
    sys.exit(main())
