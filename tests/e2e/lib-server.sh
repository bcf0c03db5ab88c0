# A private sound server for the scenarios that play through the desktop's
# own sound path, of the kind SOUND_SERVER names:
#   pulseaudio  a PulseAudio daemon (the default);
#   pipewire    PipeWire with its session manager (wireplumber) and its pulse
#               server (pipewire-pulse), as a Debian 12 desktop has it, on a
#               session bus of its own;
# each with one null sink ("speakers", 44.1 kHz stereo, so nothing is
# resampled), reached only by its socket in WORK, everything it keeps in WORK,
# and a recording of what the sink plays (its monitor). Sourced after lib.sh.

SOUND_SERVER=${SOUND_SERVER:-pulseaudio}
SERVER_DIR=$WORK/sound-server
# Where the server of the kind SOUND_SERVER names answers (a script may run
# one kind after the other: this follows SOUND_SERVER).
server_socket() {
    case $SOUND_SERVER in
    pulseaudio) echo "$SERVER_DIR/native" ;;
    pipewire) echo "$SERVER_DIR/runtime/pulse/native" ;;
    *) fail "SOUND_SERVER is '$SOUND_SERVER': pulseaudio or pipewire" ;;
    esac
}
SERVER_SOCKET=$(server_socket)
RECORDING=$WORK/monitor.raw
RECORDING_CLOCK=$WORK/monitor.clock
STREAM_CHANGES=$WORK/streams.log
SERVER_PIDS="" PULSE_PID="" RECORDER_PID="" CLOCK_PID="" WATCH_PID=""
SPANS=$(dirname "$PCM_PROBE")/e2e_spans
STREAM_WATCH=$(dirname "$PCM_PROBE")/e2e_streams
# What a failure prints the end of, beside the X server's and the window manager's.
EXTRA_LOGS="sound-server/pulseaudio sound-server/dbus sound-server/pipewire sound-server/wireplumber
    sound-server/pipewire-pulse parec"

# The server's name as a person knows it, for the log and the failures.
server_name() { [ "$SOUND_SERVER" = pipewire ] && echo PipeWire || echo PulseAudio; }

# stop_recording [now]: ends the recording. A recorder at a PipeWire monitor
# is handed the sound up to a second or more late, and what it has not been
# handed when it ends is lost: unless told "now" (the server is going), it
# records on until the file holds 3 s more than it does now, so it holds all
# the sink played until now.
stop_recording() {
    [ -n "$RECORDER_PID" ] || return 0
    if [ "$SOUND_SERVER" = pipewire ] && [ "${1:-}" != now ]; then
        local wanted=$(($(file_bytes "$RECORDING") + 3 * 44100 * 4))
        wait_for 15 "3 s more of the recording" recording_holds "$wanted"
    fi
    kill "$RECORDER_PID" "$CLOCK_PID" 2>/dev/null || true
    wait "$RECORDER_PID" "$CLOCK_PID" 2>/dev/null || true
    RECORDER_PID="" CLOCK_PID=""
}

file_bytes() { stat -c %s "$1" 2>/dev/null || echo 0; }
recording_holds() { SEEN="$(file_bytes "$RECORDING") bytes"; [ "$(file_bytes "$RECORDING")" -ge "$1" ]; }

stop_sound_server() {
    stop_recording now
    stop_stream_watch
    local pid
    # The last started first: the pulse server before the graph it speaks for.
    for pid in $(tr ' ' '\n' <<<"$SERVER_PIDS" | tac); do
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    SERVER_PIDS="" PULSE_PID=""
    # Its sockets, locks and pid files: a server started again finds none.
    rm -rf "$SERVER_DIR/runtime" "$SERVER_DIR/native" "$SERVER_DIR/bus"
}

# freeze_sound_server / thaw_sound_server: SIGSTOP / SIGCONT to the process
# that answers the pulse protocol, to play a server that stops answering.
freeze_sound_server() { kill -STOP "$PULSE_PID"; }
thaw_sound_server() { kill -CONT "$PULSE_PID"; }

server_cleanup() {
    stop_sound_server
    cleanup
}
trap server_cleanup EXIT

server_pactl() { x pactl --server="unix:$SERVER_SOCKET" "$@"; }
server_answers() { server_pactl info >/dev/null 2>&1; }
# PipeWire's session manager makes the sink the default one once it has seen
# it: only then is a new stream linked to it.
sink_is_default() { SEEN=$(server_pactl info 2>/dev/null | sed -n 's/^Default Sink: //p'); [ "$SEEN" = speakers ]; }

# server_spawn LOG PROGRAM [ARGS...]: starts a process of the server in the
# background, with the server's own home, runtime, configuration and state
# directories and bus, and nothing of the scenario's sound server, display or bus.
server_spawn() {
    local log=$SERVER_DIR/$1
    shift
    env -u PULSE_SERVER -u PULSE_RUNTIME_PATH -u PIPEWIRE_REMOTE -u PIPEWIRE_RUNTIME_DIR -u PIPEWIRE_CONFIG_DIR \
        -u DISPLAY -u WAYLAND_DISPLAY \
        HOME="$SERVER_DIR" XDG_RUNTIME_DIR="$SERVER_DIR/runtime" XDG_CONFIG_HOME="$SERVER_DIR/config" \
        XDG_STATE_HOME="$SERVER_DIR/state" XDG_DATA_HOME="$SERVER_DIR/data" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$SERVER_DIR/bus" \
        "$@" >>"$log" 2>&1 </dev/null &
    SERVER_PIDS="$SERVER_PIDS $!"
}

start_pulseaudio() {
    cat >"$SERVER_DIR/server.pa" <<PA
load-module module-null-sink sink_name=speakers rate=44100 channels=2
load-module module-native-protocol-unix auth-anonymous=1 socket=$SERVER_SOCKET
PA
    server_spawn pulseaudio.log pulseaudio -n -F "$SERVER_DIR/server.pa" --daemonize=no --exit-idle-time=-1 \
        --use-pid-file=no --disallow-module-loading --log-target=stderr --log-level=error
    PULSE_PID=${SERVER_PIDS##* }
    wait_for 10 "PulseAudio answering" server_answers
}

# The graph runs at the sink's rate and in periods of 2048 frames (46 ms, as
# a desktop's graph runs with a player alone: a recorder at low latency would
# otherwise bring it down to 512, and on a loaded machine a missed period
# drops sound); the session manager loads no device of the machine's.
start_pipewire() {
    mkdir -p "$SERVER_DIR/config/pipewire/pipewire.conf.d" "$SERVER_DIR/config/wireplumber/main.lua.d" \
        "$SERVER_DIR/config/wireplumber/bluetooth.lua.d"
    cat >"$SERVER_DIR/config/pipewire/pipewire.conf.d/50-tests.conf" <<'CONF'
context.properties = {
    default.clock.rate = 44100
    default.clock.allowed-rates = [ 44100 ]
    default.clock.min-quantum = 2048
}
CONF
    printf '%s\n' "alsa_monitor.enabled = false" "v4l2_monitor.enabled = false" "libcamera_monitor.enabled = false" \
        >"$SERVER_DIR/config/wireplumber/main.lua.d/51-tests.lua"
    echo "bluez_monitor.enabled = false" >"$SERVER_DIR/config/wireplumber/bluetooth.lua.d/51-tests.lua"
    server_spawn dbus.log dbus-daemon --session --address="unix:path=$SERVER_DIR/bus" --nofork --nopidfile
    wait_for 10 "the sound server's session bus" test -S "$SERVER_DIR/bus"
    server_spawn pipewire.log pipewire
    wait_for 10 "PipeWire's socket" test -S "$SERVER_DIR/runtime/pipewire-0"
    server_spawn wireplumber.log wireplumber
    server_spawn pipewire-pulse.log pipewire-pulse
    PULSE_PID=${SERVER_PIDS##* }
    wait_for 10 "PipeWire's pulse server answering" server_answers
    server_pactl load-module module-null-sink sink_name=speakers rate=44100 channels=2 >/dev/null ||
        fail "PipeWire's pulse server did not load the null sink"
    wait_for 10 "the null sink as PipeWire's default sink" sink_is_default
}

# server_missing: the programs the server SOUND_SERVER names needs that are
# not installed (scripts/install-deps.sh installs them all).
server_missing() {
    local program programs="pulseaudio pactl parec"
    [ "$SOUND_SERVER" = pipewire ] && programs="pipewire wireplumber pipewire-pulse dbus-daemon pactl parec"
    for program in $programs; do
        command -v "$program" >/dev/null || echo "$program"
    done
}

# A scenario whose server is not installed at all is skipped, loudly (CTest
# counts status 77 as skipped); one that is installed and does not start fails.
start_sound_server() {
    local missing
    missing=$(server_missing | tr '\n' ' ')
    if [ -n "$missing" ]; then
        log "!!!!!!!! NOT TESTED ON $(server_name): ${missing}not installed; run scripts/install-deps.sh !!!!!!!!"
        exit 77
    fi
    SERVER_SOCKET=$(server_socket)
    mkdir -p "$SERVER_DIR/runtime"
    chmod 700 "$SERVER_DIR/runtime"
    "start_$SOUND_SERVER"
    export PULSE_SERVER=unix:$SERVER_SOCKET
    log "$(server_name) server answering at $PULSE_SERVER"
}

# start_recording: records the sink's monitor from now on, and beside it how
# much the file holds when, so the recording can be laid on this shell's clock.
start_recording() {
    rm -f "$RECORDING" "$RECORDING_CLOCK"
    parec -d speakers.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 \
        >"$RECORDING" 2>>"$WORK/parec.log" </dev/null &
    RECORDER_PID=$!
    wait_for 5 "recording at the sink's monitor" test -s "$RECORDING"
    record_clock >"$RECORDING_CLOCK" &
    CLOCK_PID=$!
}

# Lines of "TIME_US BYTES": the recording's size, read before the time. The
# recorder is handed each sample after the sink played it, so each line
# bounds when the recording started from above: no earlier than
# TIME - BYTES / (4 * 44100) s after it.
record_clock() {
    local bytes
    while :; do
        bytes=$(file_bytes "$RECORDING")
        echo "${EPOCHREALTIME/./} $bytes"
        sleep 0.02
    done
}

now_ms() { local us=${EPOCHREALTIME/./}; echo $((us / 1000)); }

# recording_start_ms: when the recording's first sample was played, on this
# shell's clock: the tightest of the bounds record_clock gave, late by no
# more than the recorder's latency (tens of ms) however late a read was.
recording_start_ms() {
    awk '$2 > 0 { s = $1 - $2 * 1000000 / (4 * 44100); if (best == "" || s < best) best = s }
         END { if (best == "") exit 1; printf "%.0f\n", best / 1000 }' "$RECORDING_CLOCK"
}

# heard_spans: the stretches of sound in the recording, on this shell's clock
# in ms: lines of "START END TONES" (TONES: Hz of each 100 ms, comma
# separated). Call after stop_recording.
heard_spans() {
    local found start_ms
    start_ms=$(recording_start_ms) || fail "no reading of the recording's clock"
    found=$("$SPANS" "$RECORDING")
    sed -n 's/^span start=\([0-9]*\) end=\([0-9]*\) tones=\(.*\)$/\1 \2 \3/p' <<<"$found" |
        while read -r start end tones; do
            echo "$((start_ms + start)) $((start_ms + end)) $tones"
        done
}

# start_stream_watch: from now on, STREAM_CHANGES gets a line
# "TIME_US STREAM new|live|corked|gone" as soon as the server tells of a
# change of a playback stream (e2e_streams).
start_stream_watch() {
    "$STREAM_WATCH" >"$STREAM_CHANGES" 2>>"$WORK/parec.log" </dev/null &
    WATCH_PID=$!
    wait_for 5 "the watch on the server's streams" grep -q " ready$" "$STREAM_CHANGES"
}

stop_stream_watch() {
    [ -n "$WATCH_PID" ] || return 0
    kill "$WATCH_PID" 2>/dev/null || true
    wait "$WATCH_PID" 2>/dev/null || true
    WATCH_PID=""
}

# stream_change_ms SINCE_MS STATE: when (ms on this shell's clock) the server
# first told of a stream becoming STATE at or after SINCE_MS; nothing if it has not.
stream_change_ms() {
    awk -v since="$1" -v state="$2" '$3 == state && $1 >= since * 1000 { printf "%.0f\n", $1 / 1000; exit }' \
        "$STREAM_CHANGES"
}

# click_at VAR BUTTON: presses BUTTON and keeps in VAR the moment the mouse
# button went down (the pointer is moved there first).
click_at() {
    local ox oy
    read -r ox oy < <(client_origin "$PLAYER_WIN")
    x xdotool mousemove $((ox + BAR_X + BAR_WIDTH * (2 * $2 + 1) / 10)) $((oy + BAR_Y + BAR_HEIGHT / 2))
    local us=${EPOCHREALTIME/./}
    printf -v "$1" '%s' $((us / 1000))
    x xdotool click 1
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
