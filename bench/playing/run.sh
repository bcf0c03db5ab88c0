#!/usr/bin/env bash
# What playing costs, the sound server's share counted, through a private
# sound server with a null sink, the real player driven under Xvfb as a
# person would drive it:
#   bash bench/playing/run.sh [BUILD_DIR [SERVERS [ROUNDS [SIDES]]]]
#   (default: build, "pulseaudio pipewire", 6, "player"; SIDES "noise" puts
#   the limit in the player's place, to see what the server's noise alone
#   makes of the figures)
# On each server in turn (a private PulseAudio, then a private PipeWire with
# its pulse server; tests/e2e/lib-server.sh), ROUNDS times in alternation:
# the player plays 10 s of a 44.1 kHz VBR MP3, and the limit plays 10 s of
# the same sound: a libmpg123 decode of it paced at real time in 250 ms chunks
# (paced_decode) beside the least a client of the server can cost, `pacat` of
# its decoded PCM with a 2 s buffer refilled every 500 ms. Odd rounds play the
# player first, even rounds the limit, so that a load that grows or falls
# over the run weighs on both sides alike. CPU is read from
# /proc/PID/task/*/schedstat, of the player's threads, the limit's and the
# server's (every process of it), and so are the server's wakeups (the
# times its threads were put on a CPU). The sink's monitor is recorded
# throughout, at a latency that costs the server little, the same for both.
# Why the verdict is on the sums: PipeWire's own cycle is most of its CPU,
# and what the same cycle costs it swings between neighbouring windows by
# more than the whole of a client's cost, with the same wakeups, the same
# quantum (8192 frames: our stream and pacat's both ask for it) and the
# same format and rate (S16LE at the sink's 44.1 kHz, neither resampled).
# So each round is printed, and the verdict is the ratio of the sums over
# all rounds. The limit against itself (SIDES "noise") shows how far the
# sums move with nothing of the player's in them; the README gives figures.
# Each round prints "round N", then lines of "name: value unit (ratio x of
# limit)"; a ratio above 1 misses the limit:
#   play_and_server_cpu_10s      the player's CPU plus the server's while it plays,
#                                over the limit's decode, pacat's and the server's
#                                while pacat plays (limit 1)
#   server_wakeups_10s           the server's wakeups while the player plays, over
#                                4 x those while pacat plays (limit 1: above, the
#                                server spins, and the run fails)
#   dry_ms_10s                   ms of the sink's sound in which the player's stream
#                                ran dry (limit 0: above, the run fails)
# then, after the rounds, the verdict:
#   play_and_server_cpu_all_rounds  the sum over the rounds of the player's CPU plus
#                                the server's, over the sum of the limit's (limit 1)
# and once per server, after that:
#   play_cpu_vs_mpg123        our CPU over 20 s of playing, over mpg123's CLI
#                             playing the same file to the same server (limit 1/3)
#   play_cpu_vs_audacious     the same against `audacious -H`, where it is installed (limit 1)
#   paused_cpu_10s            our CPU over 10 s paused (limit 10 ms)
#   stopped_cpu_10s           our CPU over 10 s stopped (limit 10 ms)
#   live_streams_paused       streams the server plays while we are paused (limit 0)
#   streams_stopped           streams we hold on the server while stopped (limit 0)
#   peak_rss_playing          the player's peak resident memory (limit 38 MiB)
# The run ends with status 1 when a round's server spun or its stream ran dry
# (or the limit's own stream did, which leaves the round without a limit).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
servers=${2:-pulseaudio pipewire}
rounds=${3:-6}
case ${4:-player} in
player) PLAYER_SIDE=player_round ;;
noise) PLAYER_SIDE=limit_against_limit_round ;;
*) echo "run.sh: SIDES is '$4': player or noise" >&2 && exit 2 ;;
esac
cmake --build "$build" --target tolvar-mp3 e2e_pcm e2e_layout e2e_spans e2e_streams paced_decode dry_stretches \
    >/dev/null

set -- "$build/bin/tolvar-mp3" "$build/tests/e2e/e2e_pcm" "$build/tests/e2e/e2e_layout" "$build/bench/playing"
[ -x "$2" ] || set -- "$1" "$build/bin/e2e_pcm" "$build/bin/e2e_layout" "$4"
tools=$build/bin
source "$here/../../tests/e2e/lib.sh"
source "$here/../../tests/e2e/lib-server.sh"
SCENARIO=playing-bench
readonly WINDOW_S=10 SETTLE_S=2 MOST_WAKEUPS_OVER_MINIMAL=4

# sched PID...: "CPU_NS RUNS" summed over every thread the processes have
# now: the CPU time, and how often a thread was put on a CPU (schedstat is
# exact; the threads that play live as long as the file is open).
sched() {
    local cpu=0 runs=0 pid task value count
    for pid; do
        for task in /proc/"$pid"/task/*/schedstat; do
            read -r value _ count <"$task" 2>/dev/null || continue
            cpu=$((cpu + value)) runs=$((runs + count))
        done
    done
    echo "$cpu $runs"
}

# cpu_over PID SECONDS: the process's CPU in ms over the next SECONDS.
cpu_over() {
    local before after
    read -r before _ < <(sched "$1")
    sleep "$2"
    read -r after _ < <(sched "$1")
    echo $(((after - before) / 1000000))
}

# measure_window PID...: over the next WINDOW_S seconds, the CPU in us of
# each process named, then the server's and its wakeups: "US... SERVER_US
# SERVER_RUNS" (in us, as whole ms would round a 10 s window's few ms).
measure_window() {
    local pid before=() after=() server_cpu server_runs server_after runs_after
    for pid; do before+=("$(sched "$pid" | cut -d' ' -f1)"); done
    read -r server_cpu server_runs < <(sched $SERVER_PIDS)
    sleep "$WINDOW_S"
    for pid; do after+=("$(sched "$pid" | cut -d' ' -f1)"); done
    read -r server_after runs_after < <(sched $SERVER_PIDS)
    local i figures=""
    for i in "${!before[@]}"; do figures+="$(((after[i] - before[i]) / 1000)) "; done
    echo "$figures$(((server_after - server_cpu) / 1000)) $((runs_after - server_runs))"
}

ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }

report() { # NAME VALUE UNIT LIMIT
    awk -v n="$1" -v v="$2" -v u="$3" -v l="$4" \
        'BEGIN { printf "%s: %.1f %s (%.2f x of limit)\n", n, v, u, (l > 0 ? v / l : (v > 0 ? 99 : 0)) }'
}

# The recording at the sink's monitor, asked for in 1 s blocks, so that it
# costs the server little; what it measures holds it the same.
start_cheap_recording() {
    rm -f "$RECORDING"
    parec -d speakers.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=1000 \
        >"$RECORDING" 2>>"$WORK/parec.log" </dev/null &
    RECORDER_PID=$!
}

# dry_ms: the ms of silence in the recording, which a sound that is never
# silent has only where the stream ran dry. Call after stop_recording; a
# recording that missed the window fails the run.
dry_ms() {
    local least=$(((WINDOW_S - 2) * 44100 * 4))
    [ "$(file_bytes "$RECORDING")" -ge "$least" ] ||
        fail "the recording at the sink's monitor holds $(file_bytes "$RECORDING") bytes, not the window's $least"
    local stretches
    stretches=$("$tools/dry_stretches" "$RECORDING")
    [ -z "$stretches" ] || log "$(server_name): the sink played nothing for a while: $(tr '\n' ' ' <<<"$stretches")" >&2
    awk -F'for=' '{ total += $2 } END { print total + 0 }' <<<"$stretches"
}

# window_while_playing PID...: the figures of measure_window over a recorded
# window, and the ms of it in which the sink's stream ran dry.
window_while_playing() {
    local figures
    start_cheap_recording
    sleep "$SETTLE_S"
    figures=$(measure_window "$@")
    stop_recording
    echo "$figures $(dry_ms)"
}

mkdir -p "$FIXTURES"
sox -n -r 44100 -c 2 -b 16 "$WORK/song.wav" synth 60 sine 220-880 sine 330 tremolo 3 40 vol 0.4
lame --quiet -V 2 "$WORK/song.wav" "$FIXTURES/song.mp3"
rm -f "$WORK/song.wav"
mpg123 -q -s "$FIXTURES/song.mp3" >"$WORK/song.raw"
# The cue for the buttons: a tone after CUE_SILENCE_MS of silence, so that
# Prev is heard as the sound falling silent.
readonly CUE_SILENCE_MS=300
sox -n -r 44100 -c 2 -b 16 "$WORK/tone.wav" synth 8 sine 440 vol 0.5 pad 0.$CUE_SILENCE_MS 0
lame --quiet -V 2 "$WORK/tone.wav" "$FIXTURES/tone.mp3"
rm -f "$WORK/tone.wav"

start_x
load_song() { file_row_click 0 2; }
load_cue() { file_row_click 1 2; }

# other_player_cpu COMMAND...: CPU in ms over 20 s of playing, after 1 s to start.
other_player_cpu() {
    "$@" >"$WORK/other.log" 2>&1 </dev/null &
    local pid=$!
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "$1 ended at once: $(tail -n 3 "$WORK/other.log")"
    local cpu
    cpu=$(cpu_over "$pid" 20)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$cpu"
}

FAILED=""
# judge ROUND PLAYER LIMIT: the round's lines, from the figures of
# window_while_playing for the player and for the limit ("DECODE_US PACAT_US
# SERVER_US SERVER_RUNS DRY_MS").
judge() {
    local ours server runs dry decode pacat limit_server limit_runs limit_dry
    read -r ours server runs dry <<<"$2"
    read -r decode pacat limit_server limit_runs limit_dry <<<"$3"
    echo "round $1"
    echo "player: $(ms "$ours") ms, server $(ms "$server") ms, $runs server wakeups;" \
        "limit: decode $(ms "$decode") ms + pacat $(ms "$pacat") ms, server $(ms "$limit_server") ms," \
        "$limit_runs server wakeups"
    report play_and_server_cpu_${WINDOW_S}s "$(ms $((ours + server)))" ms "$(ms $((decode + pacat + limit_server)))"
    report server_wakeups_${WINDOW_S}s "$runs" wakeups $((MOST_WAKEUPS_OVER_MINIMAL * limit_runs))
    report dry_ms_${WINDOW_S}s "$dry" ms 0
    PLAYED_SUM=$((PLAYED_SUM + ours + server)) LIMIT_SUM=$((LIMIT_SUM + decode + pacat + limit_server))
    if [ "$runs" -gt $((MOST_WAKEUPS_OVER_MINIMAL * limit_runs)) ]; then
        FAILED="$FAILED $(server_name) round $1: the server spun ($runs wakeups, pacat's $limit_runs);"
    fi
    [ "$dry" -eq 0 ] || FAILED="$FAILED $(server_name) round $1: the player's stream ran dry for $dry ms;"
    [ "$limit_dry" -eq 0 ] || FAILED="$FAILED $(server_name) round $1: pacat's stream ran dry for $limit_dry ms;"
}

# player_round: the player plays the song from where it is: its figures.
player_round() {
    press_button $BTN_PLAY
    wait_for 3 "a live stream" streams_are "live "
    window_while_playing "$APP_PID"
    press_button $BTN_STOP
    wait_for 3 "no stream" streams_are ""
}

# limit_round: the paced decode and pacat play the same sound: their figures.
limit_round() {
    "$tools/paced_decode" "$FIXTURES/song.mp3" 2>>"$WORK/limit.log" &
    local decoder=$!
    pacat --raw --format=s16le --rate=44100 --channels=2 --device=speakers --latency-msec=2000 \
        --process-time-msec=500 <"$WORK/song.raw" 2>>"$WORK/limit.log" &
    local client=$!
    wait_for 3 "pacat's live stream" streams_are "live "
    local figures
    figures=$(window_while_playing "$decoder" "$client")
    kill "$decoder" "$client" 2>/dev/null || true
    wait "$decoder" "$client" 2>/dev/null || true
    wait_for 3 "no stream" streams_are ""
    echo "$figures"
}

# heard_round: the cue played, paused, played, taken back to its start and
# stopped, each click while its sound plays: how late the sink followed each.
heard_round() {
    retry_until load_cue title_is "$PLAYER_WIN" "$FIXTURES\\tone.mp3"
    start_recording
    local played paused resumed back stopped spans
    click_at played $BTN_PLAY
    sleep 1.5
    click_at paused $BTN_PAUSE
    sleep 1
    click_at resumed $BTN_PLAY
    sleep 1.5
    click_at back $BTN_PREV
    sleep 1.5
    click_at stopped $BTN_STOP
    sleep 0.5
    stop_recording
    spans=$(heard_spans)
    [ "$(grep -c . <<<"$spans")" -eq 3 ] || fail "the cue heard as $(tr '\n' ';' <<<"$spans"), not in 3 stretches"
    local start1 end1 start2 end2 start3 end3
    { read -r start1 end1 _; read -r start2 end2 _; read -r start3 end3 _; } <<<"$spans"
    report heard_ms_play $((start1 - CUE_SILENCE_MS - played)) ms 100
    report heard_ms_pause $((end1 - paused)) ms 100
    report heard_ms_play_after_pause $((start2 - resumed)) ms 100
    report heard_ms_prev $((end2 - back)) ms 100
    report heard_ms_stop $((end3 - stopped)) ms 100
    retry_until load_song title_is "$PLAYER_WIN" "$FIXTURES\\song.mp3"
}

# limit_against_limit_round: the limit in the player's place, its figures
# as the player's, to show what the server's noise alone makes of a verdict.
limit_against_limit_round() {
    local decode pacat server runs dry
    read -r decode pacat server runs dry <<<"$(limit_round)"
    echo "$((decode + pacat)) $server $runs $dry"
}

# measure_on_server: the figures on the server SOUND_SERVER names, started here and stopped after.
measure_on_server() {
    start_sound_server
    start_player_on_server
    measure_player
    retry_until load_song title_is "$PLAYER_WIN" "$FIXTURES\\song.mp3"
    echo "server: $(server_name)"
    local round played limit
    # The sums of the player's side and the limit's over the rounds, for the verdict (us).
    PLAYED_SUM=0 LIMIT_SUM=0
    for round in $(seq "$rounds"); do
        if [ $((round % 2)) -eq 1 ]; then
            played=$($PLAYER_SIDE)
            limit=$(limit_round)
        else
            limit=$(limit_round)
            played=$($PLAYER_SIDE)
        fi
        judge "$round" "$played" "$limit"
        heard_round
    done
    echo "all $rounds rounds: player and server $(ms "$PLAYED_SUM") ms; limit $(ms "$LIMIT_SUM") ms"
    report play_and_server_cpu_all_rounds "$(ms "$PLAYED_SUM")" ms "$(ms "$LIMIT_SUM")"

    press_button $BTN_PLAY
    wait_for 3 "a live stream" streams_are "live "
    sleep 1
    local ours rss paused live_paused stopped streams_stopped mpg123_cpu audacious_cpu
    ours=$(cpu_over "$APP_PID" 20)
    rss=$(awk '/^VmHWM:/ {print $2 / 1024}' /proc/"$APP_PID"/status)
    press_button $BTN_PAUSE
    wait_for 3 "a corked stream" streams_are "corked "
    sleep 1
    paused=$(cpu_over "$APP_PID" 10)
    live_paused=$(player_streams | grep -c live || true)
    press_button $BTN_STOP
    wait_for 3 "no stream" streams_are ""
    sleep 1
    stopped=$(cpu_over "$APP_PID" 10)
    streams_stopped=$(player_streams | grep -c . || true)
    close_player

    mpg123_cpu=$(other_player_cpu mpg123 -q -o pulse "$FIXTURES/song.mp3")
    echo "play_cpu_20s: $ours ms (mpg123: $mpg123_cpu ms)"
    report play_cpu_vs_mpg123 "$(awk -v a="$ours" -v b="$mpg123_cpu" 'BEGIN { print a / b }')" x 0.3333
    if command -v audacious >/dev/null; then
        audacious_cpu=$(other_player_cpu audacious -H -p "$FIXTURES/song.mp3")
        echo "audacious_cpu_20s: $audacious_cpu ms"
        report play_cpu_vs_audacious "$(awk -v a="$ours" -v b="$audacious_cpu" 'BEGIN { print a / b }')" x 1
    else
        echo "play_cpu_vs_audacious: not measured (audacious is not installed)"
    fi
    report paused_cpu_10s "$paused" ms 10
    report stopped_cpu_10s "$stopped" ms 10
    report live_streams_paused "$live_paused" streams 0
    report streams_stopped "$streams_stopped" streams 0
    report peak_rss_playing "$rss" MiB 38
    stop_sound_server
}

for SOUND_SERVER in $servers; do
    missing=$(server_missing | tr '\n' ' ')
    if [ -n "$missing" ]; then
        echo "server: $(server_name): not measured (${missing}not installed; run scripts/install-deps.sh)"
        continue
    fi
    measure_on_server
done
if [ -n "$FAILED" ]; then
    echo "FAILED:$FAILED"
    exit 1
fi
