#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sends keys to the running program as a blind user would and reads what Orca would have said.

Orca logs every utterance ("SPEECH OUTPUT: '...'") in its debug log before its (silent) speech
server gets it; the log is written line by line, so what was said after a key is in the file
once Orca has handled the key's events.
"""
import argparse
import re
import sqlite3
import subprocess
import sys
import time

TIMEOUT = 15.0
# "12:00:00.000 - SPEECH OUTPUT: 'Dec push button.'{'established': False}": the words, then the
# voice Orca would have used.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\{.*\})?\s*$")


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


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                          timeout=10).stdout


def program_window(pid):
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        try:
            found = xdotool("search", "--onlyvisible", "--pid", str(pid), "--name", "tally-nest")
        except subprocess.CalledProcessError:
            found = ""
        if found.split():
            return found.split()[0]
        time.sleep(0.2)
    sys.exit("the program's window did not show within 60 s")


def press(window, *keys):
    xdotool("windowfocus", window)
    for key in keys:
        xdotool("key", "--window", window, key) if False else xdotool("key", key)
        time.sleep(0.15)


def type_text(window, text):
    xdotool("windowfocus", window)
    xdotool("type", "--delay", "40", text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--database", required=True)
    parser.add_argument("--program-pid", required=True, type=int)
    parser.add_argument("--explore", type=int, default=0)
    args = parser.parse_args()

    speech = Speech(args.log)
    window = program_window(args.program_pid)
    mark = speech.mark()
    xdotool("windowfocus", window)
    print("start:", speech.settle(mark, quiet=2.0))
    for step in range(args.explore):
        mark = speech.mark()
        press(window, "Tab")
        print(f"Tab {step + 1}:", speech.settle(mark, quiet=0.6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
