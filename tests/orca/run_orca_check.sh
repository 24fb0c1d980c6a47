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

for tool in Xvfb dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing $tool: run scripts/install-deps" >&2
        exit 1
    fi
done
if ! /usr/bin/python3 -c 'import pyatspi, orca.speechserver' 2>/dev/null; then
    echo "missing python3-pyatspi or orca: run scripts/install-deps" >&2
    exit 1
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    if [[ $keep == --keep ]]; then
        echo "logs kept in $work" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
export XDG_CACHE_HOME=$work/cache HOME=$work/home
mkdir -p "$XDG_DATA_HOME/tally-nest" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
database=$XDG_DATA_HOME/tally-nest/tally_nest.sqlite
"$seeder" "$database"

# Xvfb picks a free display and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
if [[ ! -s $work/display ]]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$(head -n1 "$work/display")

status=0
timeout -k 10 240 dbus-run-session -- bash "$here/orca_session.sh" "$program" "$database" "$work" \
    || status=$?
if [[ $status -ne 0 && $keep != --keep ]]; then
    echo "--- last of what Orca logged" >&2
    tail -n 60 "$work/orca.log" >&2 2>/dev/null || true
fi
exit "$status"
