#!/usr/bin/env bash
# Start-up as a desktop sees it: exec until the window manager has mapped the
# window, the player against a bare Qt window with a label, in turn, medians
# of RUNS turns each, on a private Xvfb managed by openbox: the wall time and
# the CPU each spent until then (all threads, user and system), each ratio
# against its limit, both from the same turns. The timing is run.sh's, from
# outside both processes; this only puts a window manager between the program
# and the screen, as every desktop does.
#   bash bench/startup/managed.sh [BUILD_DIR] [RUNS]     (defaults: build, 7)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
runs=${2:-7}

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvar-managed.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 </dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")

openbox --sm-disable >"$work/openbox.log" 2>&1 </dev/null &
pids=("$!" "${pids[@]}")
# The manager is there once it names its check window on the root.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "openbox did not take the screen within 5 s" >&2; cat "$work/openbox.log" >&2; exit 1; }

bash "$here/run.sh" "$build" "$runs"
