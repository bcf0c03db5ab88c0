#!/usr/bin/env bash
# Runs a test program on Qt's Wayland platform under a private weston: its
# desktop shell on the headless backend, which offers text input but no seat.
#
#   run-under-seatless-weston.sh PROGRAM [ARGS...]
set -euo pipefail
command -v weston >/dev/null || { echo "weston is not installed; scripts/install-deps.sh installs it" >&2; exit 1; }
runtime=$(mktemp -d "${TMPDIR:-/tmp}/tolvar-weston.XXXXXX")
chmod 700 "$runtime"
weston_pid=""
stop() {
    [ -z "$weston_pid" ] || { kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; }
    rm -rf "$runtime"
}
trap stop EXIT

XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --shell=desktop-shell.so --socket=seatless \
    --idle-time=0 >"$runtime/weston.log" 2>&1 </dev/null &
weston_pid=$!
deadline=$(($(date +%s) + 10))
until [ -S "$runtime/seatless" ]; do
    kill -0 "$weston_pid" 2>/dev/null || { echo "weston ended at start: $(tail -n 3 "$runtime/weston.log")" >&2; exit 1; }
    [ "$(date +%s)" -lt "$deadline" ] || { echo "weston opened no socket within 10s: $(tail -n 3 "$runtime/weston.log")" >&2; exit 1; }
    sleep 0.05
done

# Under LeakSanitizer: the libraries behind Qt's Wayland platform keep no
# frame pointers, so only the slow unwinder sees through them to the frames
# tests/leaks/lsan.supp names.
[ -z "${LSAN_OPTIONS:-}" ] || export LSAN_OPTIONS=$LSAN_OPTIONS:fast_unwind_on_malloc=0
status=0
env -u DISPLAY -u QT_IM_MODULE XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$runtime/seatless" QT_QPA_PLATFORM=wayland \
    "$@" || status=$?
exit "$status"
