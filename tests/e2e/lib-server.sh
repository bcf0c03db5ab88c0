# A private sound server for the scenarios that play through the desktop's
# own sound path: a PulseAudio daemon with one null sink, reached only by
# its socket in WORK, and a recording of what the sink plays (its monitor).
# Sourced after lib.sh.

SERVER_DIR=$WORK/pulse
SERVER_SOCKET=$SERVER_DIR/native
RECORDING=$WORK/monitor.raw
SERVER_PID="" RECORDER_PID=""
SPANS=$(dirname "$PCM_PROBE")/e2e_spans

stop_recording() {
    [ -n "$RECORDER_PID" ] || return 0
    kill "$RECORDER_PID" 2>/dev/null || true
    wait "$RECORDER_PID" 2>/dev/null || true
    RECORDER_PID=""
    RECORDING_END=$(date +%s%N)
}

stop_sound_server() {
    stop_recording
    [ -n "$SERVER_PID" ] || return 0
    kill -KILL "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
    SERVER_PID=""
    rm -f "$SERVER_SOCKET"
}

server_cleanup() {
    stop_sound_server
    cleanup
}
trap server_cleanup EXIT

server_answers() { PULSE_SERVER=unix:$SERVER_SOCKET x pactl info >/dev/null 2>&1; }

start_sound_server() {
    mkdir -p "$SERVER_DIR"
    cat >"$SERVER_DIR/server.pa" <<PA
load-module module-null-sink sink_name=speakers rate=44100 channels=2
load-module module-native-protocol-unix auth-anonymous=1 socket=$SERVER_SOCKET
PA
    pulseaudio -n -F "$SERVER_DIR/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --disallow-module-loading --log-target=stderr --log-level=error \
        >>"$WORK/pulse.log" 2>&1 </dev/null &
    SERVER_PID=$!
    wait_for 10 "sound server answering" server_answers
    export PULSE_SERVER=unix:$SERVER_SOCKET
}

# start_recording: records the sink's monitor from now on; RECORDING_END is
# set when it stops, so the recording can be laid on this shell's clock.
start_recording() {
    rm -f "$RECORDING"
    parec -d speakers.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 \
        >"$RECORDING" 2>>"$WORK/pulse.log" </dev/null &
    RECORDER_PID=$!
    wait_for 5 "recording at the sink's monitor" test -s "$RECORDING"
}

now_ms() { local us=${EPOCHREALTIME/./}; echo $((us / 1000)); }

# heard_spans: the stretches of sound in the recording, on this shell's clock
# in ms: lines of "START END TONES" (TONES: Hz of each 100 ms, comma
# separated). Call after stop_recording.
heard_spans() {
    local found total end_ms=$((RECORDING_END / 1000000))
    found=$("$SPANS" "$RECORDING")
    total=$(sed -n 's/^total=//p' <<<"$found")
    sed -n 's/^span start=\([0-9]*\) end=\([0-9]*\) tones=\(.*\)$/\1 \2 \3/p' <<<"$found" |
        while read -r start end tones; do
            echo "$((end_ms - total + start)) $((end_ms - total + end)) $tones"
        done
}

# start_player_on_server [ARGS...]: the real executable with the private
# server as its sound server; no SDL driver is forced.
start_player_on_server() {
    (cd "$FIXTURES" && unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE && exec "$PLAYER" "$@") \
        >"$WORK/app.log" 2>&1 </dev/null &
    APP_PID=$!
    wait_for 15 "player window titled $PLAYER_TITLE" player_window_shown
    wait_for 5 "frame around the player window" frame_known "$PLAYER_WIN"
    wait_for 5 "player window at rest" window_settled "$PLAYER_WIN" "$WORK/at-rest.png"
}

# The player's streams on the server, one line each: "corked" or "live".
player_streams() {
    x pactl list sink-inputs 2>/dev/null | sed -n 's/^\s*Corked: yes/corked/p; s/^\s*Corked: no/live/p'
}
streams_are() { SEEN=$(player_streams | tr '\n' ' '); [ "$SEEN" = "$1" ]; }
