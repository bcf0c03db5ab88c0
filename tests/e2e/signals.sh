# SIGINT and SIGTERM end the player at any time, playing or not, as closing
# its window does: within a second, the sound server sees the stream end, and
# the exit status is the one a shell gives a program ended by that signal.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib-server.sh"

make_fixtures
start_x
start_sound_server

# end_by SIGNAL STATUS: sends SIGNAL and expects the player gone within a
# second with STATUS, and its stream gone from the server.
end_by() {
    kill -s "$1" "$APP_PID"
    wait_exit 1
    expect_eq "exit status after SIG$1" "$2" "$EXIT_STATUS"
    wait_for 2 "the server to see the stream end" streams_are ""
}

for signal in INT:130 TERM:143; do
    start_player_on_server
    measure_player
    load_tone
    press_button $BTN_PLAY
    wait_for 3 "a live stream" streams_are "live "
    log "SIG${signal%%:*} while playing"
    end_by "${signal%%:*}" "${signal##*:}"
done

# Through SDL, where no sound server answers: SDL takes no signal for itself.
PULSE_SERVER=unix:$WORK/no-server start_player
measure_player
load_tone
press_button $BTN_PLAY
expect_sound_growing
log "SIGTERM while playing through SDL"
kill -s TERM "$APP_PID"
wait_exit 1
expect_eq "exit status after SIGTERM" 143 "$EXIT_STATUS"

# Idle, with nothing loaded.
start_player_on_server
log "SIGTERM with nothing loaded"
end_by TERM 143

# Paused.
start_player_on_server
measure_player
load_tone
press_button $BTN_PLAY
wait_for 3 "a live stream" streams_are "live "
press_button $BTN_PAUSE
wait_for 3 "a corked stream" streams_are "corked "
log "SIGINT while paused"
end_by INT 130

log "passed"
