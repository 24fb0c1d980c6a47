#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program under Xvfb with Orca listening, on a month written beforehand, sends keys as a
# blind user would and checks what Orca would have said (orca_check.py).
# Usage: run_orca_check.sh PROGRAM SEEDER [--keep]   (--keep leaves the logs in a printed folder)
set -euo pipefail
program=$1
seeder=$2
keep=${3:-}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../bus/seeded_display.sh"
check_tools pyatspi,orca.speechserver

work=$(mktemp -d)
cleanup() {
    stop_seeded_display
    if [[ $keep == --keep ]]; then
        echo "logs kept in $work" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

use_private_home

status=0
run_seeded_session "$seeder" timeout -k 10 240 dbus-run-session -- \
    bash "$here/orca_session.sh" "$program" "$database" "$work" || status=$?
if [[ $status -ne 0 && $keep != --keep ]]; then
    echo "--- last of what Orca logged" >&2
    tail -n 60 "$work/orca.log" >&2 2>/dev/null || true
fi
exit "$status"
