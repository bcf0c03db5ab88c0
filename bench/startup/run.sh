#!/usr/bin/env bash
# Start-up benchmark: time from exec to the window mapped on the X server, and
# the CPU spent until then, the player against a bare Qt window, medians of
# RUNS turns each.
#   bash bench/startup/run.sh [BUILD_DIR] [RUNS]     (defaults: build, 10)
# Uses the X server in DISPLAY, or starts a private Xvfb when there is none.
# Both run on a private session bus, as on a desktop: with none, libdbus
# would have the yardstick try to launch one (the player never does), and
# the yardstick would pay for what the player does not.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
runs=${2:-10}

cmake --build "$build" --target tolvar-mp3 startup_bare_window startup_timer >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvar-startup.XXXXXX")
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 </dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$(cat "$work/display")
fi

# Both start in the same small directory; the player lists it at start-up.
mkdir -p "$work/browse/sub" "$work/runtime"
chmod 700 "$work/runtime"
touch "$work/browse/a.mp3" "$work/browse/b.txt"
cd "$work/browse"
export XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy
dbus-run-session -- "$build/bin/startup_timer" "$runs" "$build/bin/tolvar-mp3" "$build/bin/startup_bare_window"
