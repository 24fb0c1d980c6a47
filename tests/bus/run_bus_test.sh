#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program under Xvfb with the accessibility bus of a private D-Bus session, on a month
# written beforehand, and reads it as a screen reader does (screen_reader_bus.py).
# Usage: run_bus_test.sh PROGRAM SEEDER [CLIENT]   (CLIENT: a client script beside this one,
# screen_reader_bus.py when not given)
set -euo pipefail
program=$1
seeder=$2
here=$(cd "$(dirname "$0")" && pwd)

source "$here/seeded_display.sh"
check_tools pyatspi

work=$(mktemp -d)
cleanup() {
    stop_seeded_display
    rm -rf "$work"
}
trap cleanup EXIT

use_private_home

client=$here/${3:-screen_reader_bus.py}
run_seeded_session "$seeder" timeout 150 dbus-run-session -- \
    bash "$here/bus_session.sh" "$program" "$database" "$work" "$client"
