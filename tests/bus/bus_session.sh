#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside a private D-Bus session: starts the accessibility bus, then the program with Qt's bridge
# on, then the screen-reader client; ends both at the end.
# Usage: bus_session.sh PROGRAM DATABASE WORKDIR
set -euo pipefail
program=$1
database=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)

/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/bus.log" &
bus_pid=$!
program_pid=
finish() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
    kill "$bus_pid" 2>/dev/null || true
}
trap finish EXIT

# The launcher answers on the session bus once the accessibility bus is up.
for _ in $(seq 100); do
    if gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        break
    fi
    sleep 0.1
done

QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$program" >"$work/program.log" 2>&1 &
program_pid=$!

status=0
# Another client may read the same month: BUS_CLIENT names it.
/usr/bin/python3 "${BUS_CLIENT:-$here/screen_reader_bus.py}" --database "$database" || status=$?
if [[ $status -ne 0 ]]; then
    echo "--- program output" >&2
    cat "$work/program.log" >&2
fi
exit "$status"
