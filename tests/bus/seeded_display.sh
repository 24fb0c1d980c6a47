# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that start the program under Xvfb for a screen reader: private XDG
# folders and home inside $work, the month the seeder writes at the budget file's place
# ($database), and a private Xvfb whose process is $xvfb_pid and whose display is $DISPLAY.
# Usage: check_tools PYTHON_MODULES [TOOL...], then (with $work set) use_private_home, then
# run_seeded_session SEEDER SESSION..., and stop_seeded_display at the end

# Stops with a hint when a tool is missing: Xvfb, xdotool, a D-Bus session and the accessibility
# bus, the TOOLs given, and the PYTHON_MODULES (comma-separated) for Debian's own python3.
check_tools() {
    local modules=$1 tool
    shift
    for tool in Xvfb xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "missing $tool: run scripts/install-deps" >&2
            return 1
        fi
    done
    if ! /usr/bin/python3 -c "import $modules" 2>/dev/null; then
        echo "missing one of the Python modules $modules: run scripts/install-deps" >&2
        return 1
    fi
}

# Private XDG folders and home inside $work, and $database, the budget file's place in them.
use_private_home() {
    export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
    export XDG_CACHE_HOME=$work/cache HOME=$work/home
    mkdir -p "$XDG_DATA_HOME/tally-nest" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME" \
        "$HOME"
    chmod 700 "$XDG_RUNTIME_DIR"
    database=$XDG_DATA_HOME/tally-nest/tally_nest.sqlite
}

# A server ending elsewhere at that moment (a check run beside this one) can take the socket of
# the display it gives up with it, leaving the new server on that display unreachable: such a
# display is left for another.
start_display() {
    local attempt
    for attempt in 1 2 3; do
        if start_xvfb; then
            return 0
        fi
        stop_seeded_display
    done
    echo "Xvfb did not start on a display that answers:" >&2
    cat "$work/xvfb.log" >&2
    return 1
}

# Runs SESSION... on a display started for it. A session whose program could not reach the display's
# server (met in CI, a server gone or unreachable while a check beside it ended) runs once more on a
# display of its own, after what was seen of the lost one is told.
run_seeded_session() {
    local seeder=$1 attempt status
    shift
    "$seeder" "$database" || return 1
    for attempt in 1 2; do
        start_display || return 1
        status=0
        "$@" || status=$?
        if [[ $status -eq 0 ]] || ! grep -qs "could not connect to display" "$work/program.log"; then
            return "$status"
        fi
        echo "the program could not reach $DISPLAY, whose Xvfb is" \
            "$(kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo gone); Xvfb said:" >&2
        cat "$work/xvfb.log" >&2
        stop_seeded_display
        rm -f "$work/program.log"
    done
    return "$status"
}

# Starts Xvfb on a free display, which it writes once it accepts connections, and checks that a
# client reaches it.
start_xvfb() {
    rm -f "$work/display"
    # No reset when the last client leaves: the check below is the first client to leave, and a
    # server that regenerates under the program's first connection is one more thing that can fail.
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s $work/display ]] && break
        sleep 0.1
    done
    [[ -s $work/display ]] || return 1
    export DISPLAY=:$(head -n1 "$work/display")
    xdotool getdisplaygeometry >/dev/null 2>&1
}

# Ends the Xvfb started here and waits for it to be gone, so that no later server meets it ending.
stop_seeded_display() {
    if [[ -n ${xvfb_pid:-} ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
}
