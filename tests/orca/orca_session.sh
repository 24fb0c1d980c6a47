#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside a private D-Bus session: starts the accessibility bus, Orca with private preferences and
# silent speech, the program once Orca is listening, then the check that sends keys and reads what
# Orca would have said. Ends every process it started.
# Usage: orca_session.sh PROGRAM DATABASE WORKDIR
set -euo pipefail
program=$1
database=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)

bus_pid=
orca_pid=
program_pid=
finish() {
    for pid in $program_pid $orca_pid $bus_pid; do
        kill "$pid" 2>/dev/null || true
    done
    # Orca ends its speech and event loop on SIGTERM; one that hangs is ended hard.
    for pid in $program_pid $orca_pid $bus_pid; do
        for _ in $(seq 30); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    done
}
trap finish EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/bus.log" &
bus_pid=$!
disown "$bus_pid"
for _ in $(seq 100); do
    if gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        break
    fi
    sleep 0.1
done

# Orca's preferences: speech through the silent server, no braille, no key echo, no sounds.
prefs=$work/orca-prefs
mkdir -p "$prefs"
cat >"$prefs/user-settings.conf" <<'JSON'
{
    "general": {"startingProfile": ["Default", "default"], "activeProfile": ["Default", "default"]},
    "pronunciations": {},
    "keybindings": {},
    "profiles": {
        "default": {
            "profile": ["Default", "default"],
            "speechServerFactory": "silent_speech",
            "speechServerInfo": null,
            "enableSpeech": true,
            "enableBraille": false,
            "enableBrailleMonitor": false,
            "enableKeyEcho": false,
            "enableSound": false,
            "enableTutorialMessages": false
        }
    }
}
JSON
log=$work/orca.log
PYTHONPATH=$here${PYTHONPATH:+:$PYTHONPATH} /usr/bin/python3 "$here/launch_orca.py" "$prefs" "$log" \
    >"$work/orca.out" 2>&1 &
orca_pid=$!
disown "$orca_pid"
for _ in $(seq 300); do
    grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log" 2>/dev/null && break
    if ! kill -0 "$orca_pid" 2>/dev/null; then
        echo "Orca ended before it was listening:" >&2
        cat "$work/orca.out" >&2
        exit 1
    fi
    sleep 0.1
done
if ! grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log"; then
    echo "Orca did not say it was on within 30 s" >&2
    exit 1
fi

QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$program" >"$work/program.log" 2>&1 &
program_pid=$!
disown "$program_pid"

status=0
/usr/bin/python3 "$here/orca_check.py" ${ORCA_CHECK_ARGS:-} --log "$log" --database "$database" \
    --program-pid "$program_pid" || status=$?
if [[ $status -ne 0 ]]; then
    echo "--- program output" >&2
    cat "$work/program.log" >&2
fi
exit "$status"
