# One soak run on one sound server: the real player under Xvfb and openbox,
# on a private PulseAudio or PipeWire (SOUND_SERVER) and the session bus
# dbus-run-session gives it, driven for MINUTES by a random walk seeded with
# SEED, with faults among its steps; a table row every minute, the rules
# judged as it goes and at the end. Ends with 0 if every rule held.
#
#   dbus-run-session -- bash soak.sh PLAYER LAYOUT_PROBE ARTIFACTS MINUTES SEED TABLE
#
# SOAK_PLANT (words: hang crash rss fds threads cpu wrong-file exit) plants
# faults of the harness's own making, to show each rule fires (plant.c).
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "no private session bus: run this under dbus-run-session" >&2; exit 1; }
SOAK_DIR=$(cd "$(dirname "$0")" && pwd)
E2E_DIR=$SOAK_DIR/../../tests/e2e
PLAYER_ARG=$1 LAYOUT_ARG=$2 ARTIFACTS_ARG=$3 MINUTES=$4 SEED=$5 TABLE=$6
# lib.sh takes the player, the PCM probe (unused here), the layout probe and where screenshots go.
set -- "$PLAYER_ARG" "$(dirname "$LAYOUT_ARG")/e2e_pcm" "$LAYOUT_ARG" "$ARTIFACTS_ARG"
source "$E2E_DIR/lib.sh"
source "$E2E_DIR/lib-server.sh"
source "$SOAK_DIR/media.sh"
source "$SOAK_DIR/walk.sh"
source "$SOAK_DIR/faults.sh"
source "$SOAK_DIR/measure.sh"

planted() { [[ " ${SOAK_PLANT:-} " == *" $1 "* ]]; }

soak_cleanup() {
    [ -n "$SECOND_PID" ] && kill -KILL "$SECOND_PID" 2>/dev/null
    [ -d "$FIXTURES.away" ] && mv "$FIXTURES.away" "$FIXTURES"
    server_cleanup
}
trap soak_cleanup EXIT

# The player as started, or through a wrapper that preloads the planted faults.
player_under_test() {
    if [ -z "${SOAK_PLANT:-}" ]; then
        echo "$PLAYER"
        return
    fi
    gcc -shared -fPIC -O1 -o "$WORK/plant.so" "$SOAK_DIR/plant.c" -lpthread || fail "cannot build plant.c"
    printf '#!/bin/sh\nLD_PRELOAD=%s exec %s "$@"\n' "$WORK/plant.so" "$PLAYER" >"$WORK/player"
    chmod +x "$WORK/player"
    echo "$WORK/player"
}

# The harness's own faults that show themselves within a minute, from the second minute on.
plant_now() {
    if planted hang; then
        log "planted: the player frozen for 1.5 s while the probe types"
        kill -STOP "$APP_PID"
        (sleep 1.5 && kill -CONT "$APP_PID") &
        probe_answer
    fi
    if planted crash; then
        log "planted: the player killed by SIGSEGV"
        kill -SEGV "$APP_PID"
        sleep 0.5
    fi
    if planted wrong-file; then
        log "planted: the walk takes every file it opens for another"
        EXPECTED_SUFFIX=.other
    fi
}

log "seed $SEED, $MINUTES minutes on $(server_name)${SOAK_PLANT:+, planted: $SOAK_PLANT}"
RANDOM=$SEED
make_media
start_x
start_sound_server
PLAYER=$(player_under_test)
start_player_on_server
measure_player
player_on_bus() { mpris status >/dev/null; }
wait_for 10 "the player's name on the bus" player_on_bus

STEP_NO=0
readonly STARTED_MS=$(now_ms) END_MS=$(($(now_ms) + MINUTES * 60000))
next_minute=1
print_header | tee -a "$TABLE"
while [ "$(now_ms)" -lt "$END_MS" ]; do
    player_alive
    handle_reports
    state=$(playback_status) ticks=$(cpu_ticks) started=$(now_ms)
    step=$(random_step)
    STEP_NO=$((STEP_NO + 1)) MINUTE_STEPS=$((MINUTE_STEPS + 1)) STEP_NOTE=""
    "step_$step"
    [ -z "${SOAK_VERBOSE:-}" ] || log "step $STEP_NO: $STEP_NOTE"
    player_alive
    account "$state" "$ticks" "$started"
    if [ "$(now_ms)" -ge $((STARTED_MS + next_minute * 60000)) ]; then
        checkpoint "$next_minute"
        [ "$next_minute" -eq 1 ] && plant_now
        next_minute=$((next_minute + 1))
    fi
done
judge_growth

# Ended as a user ends it: its window closed, status 0.
handle_reports
if planted exit; then
    log "planted: the player ended by SIGTERM rather than by closing its window"
    kill -TERM "$APP_PID"
    wait_exit 10
    expect_eq "exit status at the end" 0 "$EXIT_STATUS"
fi
close_player
log "summary: $STEP_NO steps, $FAULTS faults, $REPORTS reports ($WRONG_REPORTS naming another file), longest answer $LONGEST_ANSWER_MS ms (limit $ANSWER_LIMIT_MS), $EMPTY_LISTINGS folder(s) listed empty"
log "passed"
