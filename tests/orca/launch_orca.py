#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts Orca as its own launcher does, with two differences the check needs: the debug log is
opened line-buffered, so every utterance is in the file as soon as Orca logs it, and no other
Orca of this user (another check running at the same time) is looked for or ended.
Usage: launch_orca.py PREFS_FOLDER DEBUG_FILE"""
import sys

from orca import debug

prefs, log = sys.argv[1], sys.argv[2]
sys.argv[1:] = []
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")

from orca import orca  # noqa: E402  (after the log is set, as Orca's launcher does)

manager = orca.getSettingsManager()
manager.activate(prefs, {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
