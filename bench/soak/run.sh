#!/usr/bin/env bash
# The soak: the built player used for MINUTES on each sound server in turn (a
# private PulseAudio, then a private PipeWire), by a random walk of what a
# person and a desktop do, with faults among it (soak.sh). Prints a table a
# minute and a summary against the limits; ends with 0 only if every rule
# held on every server.
#
#   bash bench/soak/run.sh BUILD MINUTES [SEED]
#
# SEED (printed when not given) replays the same walk. SOAK_SERVERS picks the
# servers ("pulseaudio pipewire"), SOAK_VERBOSE=1 logs every step, and
# SOAK_PLANT plants faults of the harness's own (soak.sh) to show its rules
# fire; SOAK_ARTIFACTS is where the tables and screenshots go.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: bash bench/soak/run.sh BUILD MINUTES [SEED]" >&2; exit 2; }
build=$(cd "$1" && pwd)
minutes=$2
seed=${3:-$((RANDOM * 32768 + RANDOM))}
here=$(cd "$(dirname "$0")" && pwd)
artifacts=${SOAK_ARTIFACTS:-$build/bench/soak/artifacts}
mkdir -p "$artifacts"

status=0 tested=0
for server in ${SOAK_SERVERS:-pulseaudio pipewire}; do
    table=$artifacts/table.$server.txt
    : >"$table"
    echo "== soak on $server: $minutes minutes, seed $seed (replay: bash bench/soak/run.sh $1 $minutes $seed)"
    result=0
    SOUND_SERVER=$server timeout --kill-after=30 $((minutes * 60 + 300)) \
        dbus-run-session -- bash "$here/soak.sh" "$build/bin/tolvar-mp3" "$build/bin/e2e_layout" "$artifacts" \
        "$minutes" "$seed" "$table" || result=$?
    case $result in
    0) echo "== $server: passed" ;;
    77) echo "== $server: not tested (not installed)" ;;
    124) echo "== $server: FAILED: the soak itself did not end within its time"; status=1 ;;
    *) echo "== $server: FAILED (status $result; seed $seed)"; status=1 ;;
    esac
    [ "$result" -eq 77 ] || tested=$((tested + 1))
done
# Nothing tested at all counts as skipped (CTest's 77), not as passed.
[ "$status" -ne 0 ] || [ "$tested" -gt 0 ] || exit 77
exit $status
