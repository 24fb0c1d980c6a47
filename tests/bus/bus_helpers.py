# SPDX-License-Identifier: GPL-3.0-or-later
"""Finding and waiting, shared by the clients that read the program as a screen reader does: over
the accessibility bus (the nodes under the program, by name, focus or any test), through the
budget file, and with keys sent by xdotool.
"""
import sqlite3
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME = "tally-nest"
TIMEOUT = 20.0


def pump():
    """Delivers the bus events that have arrived to the listeners."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def settle(seconds=0.5):
    """Lets the bus events of the next moments reach the listeners."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        time.sleep(0.05)


def wait_for(what, produce, timeout=TIMEOUT):
    """Polls until produce() returns something true; fails with `what` after the timeout."""
    deadline = time.monotonic() + timeout
    while True:
        pump()
        value = produce()
        if value:
            return value
        if time.monotonic() > deadline:
            sys.exit(f"timed out waiting for {what}")
        time.sleep(0.1)


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APP_NAME:
            return app
    return None


def walk(root, keep):
    """Every node under root for which keep(node) holds, hidden ones included."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            if node is None:
                continue
            if keep(node):
                found.append(node)
            stack.extend(child for child in node)
        except Exception:  # a node that went away while walking
            continue
    return found


def heard(node):
    """The text a screen reader gets for the node; None when it offers no text."""
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def showing_by_name(root):
    """Every showing node under root by accessible name, in reading order. Where a caption and
    the figure it introduces share a name, the one with text is what a reader gets the figure
    from."""
    found = {}
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        try:
            if not node.getState().contains(pyatspi.STATE_SHOWING):
                continue
            if node.name not in found or heard(found[node.name]) is None:
                found[node.name] = node
            stack.extend(reversed([child for child in node]))
        except Exception:  # a node that went away while walking
            continue
    return found


def node_named(app, name):
    """The showing node of this name."""
    return showing_by_name(app).get(name)


def named(app, name):
    """The control of this name, shown or not: a bus user may press one that shows only while
    its area is active."""
    nodes = walk(app, lambda node: node.name == name and node.getRole() != pyatspi.ROLE_FILLER)
    showing = [n for n in nodes if n.getState().contains(pyatspi.STATE_SHOWING)]
    return (showing or nodes or [None])[0]


def focused(app):
    nodes = walk(app, lambda node: node.getState().contains(pyatspi.STATE_FOCUSED))
    return nodes[0] if nodes else None


def describe(node):
    return "nothing" if node is None else f"{node.getRoleName()} {node.name!r}"


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                          timeout=10).stdout


def visible_windows(title_pattern):
    """The ids of the shown windows whose title matches; none yet is not an error."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title_pattern],
                           capture_output=True, text=True, timeout=10)
    return found.stdout.split()


def stored_groceries_cents(database):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        row = db.execute(
            "SELECT amount_cents FROM pay_period_items WHERE description = 'Groceries'"
        ).fetchone()
    return row[0] if row else None
