#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs an installed tally-nest as a user would meet it: without a display it answers --version,
# --help and a wrong option and refuses to start; offscreen, in a home of its own, it opens
# today's month and, asked to end (SIGTERM), ends cleanly: status 0, nothing left behind.
# Usage: check_installed_program.sh PROGRAM VERSION
set -euo pipefail
program=$1
version=$2

scratch=$(mktemp -d)
pid=
trap '[[ -z $pid ]] || kill -KILL "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# Exit status, standard output and standard error of one run, with no display at all.
run_without_display() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM "$program" "$@" \
        >"$scratch/out" 2>"$scratch/err" || status=$?
    out=$(<"$scratch/out")
    err=$(<"$scratch/err")
}

run_without_display --version
[[ $status -eq 0 && $out == "tally-nest $version" ]] ||
    fail "--version gave status $status and '$out' $err"
run_without_display --help
[[ $status -eq 0 && $out == Usage:* ]] || fail "--help gave status $status and '$out' $err"
run_without_display --no-such-option
[[ $status -eq 2 && $err == "Unknown option 'no-such-option'."* ]] ||
    fail "a wrong option gave status $status and '$err'"
run_without_display
[[ $status -eq 1 && $err == "tally-nest needs a graphical session (no display found)." ]] ||
    fail "a start without a display gave status $status and '$err'"

home=$scratch/home
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
    XDG_RUNTIME_DIR=$home/runtime QT_QPA_PLATFORM=offscreen "$program" >"$scratch/log" 2>&1 &
pid=$!
# A first start shows today's month and keeps that choice in its preference store.
preferences=$home/config/tally-nest/tally-nest.conf
for ((tenths = 0; tenths < 600; tenths++)); do
    grep -qs '^selectedMonthId=' "$preferences" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
grep -qs '^selectedMonthId=' "$preferences" || fail "the program opened no month"

status=0
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "asked to end, the program ended with status $status"
[[ -s $home/data/tally-nest/tally_nest.sqlite ]] || fail "the program wrote no budget file"
leftovers=("$home"/runtime/tally-nest-*)
[[ ! -e ${leftovers[0]} ]] || fail "the program left ${leftovers[*]} behind"
if [[ $failed -ne 0 ]]; then
    echo "The program's output:"
    cat "$scratch/log"
fi

exit $failed
