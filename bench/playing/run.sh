#!/usr/bin/env bash
# What playing costs, through a private sound server with a null sink, the
# real player driven under Xvfb as a person would drive it:
#   bash bench/playing/run.sh [BUILD_DIR [SERVERS]]   (default: build, "pulseaudio pipewire")
# On each server in turn (a private PulseAudio, then a private PipeWire with
# its pulse server; tests/e2e/lib-server.sh), plays a 60 s VBR MP3 and prints
# a line "server: NAME", then lines of "name: value unit (ratio x of limit)";
# a ratio above 1 misses the limit:
#   play_cpu_vs_mpg123        our CPU over 20 s of playing, over mpg123's CLI
#                             playing the same file to the same server (limit 1/3)
#   play_cpu_vs_audacious     the same against `audacious -H`, where it is installed (limit 1)
#   paused_cpu_10s            our CPU over 10 s paused (limit 10 ms)
#   stopped_cpu_10s           our CPU over 10 s stopped (limit 10 ms)
#   live_streams_paused       streams the server plays while we are paused (limit 0)
#   streams_stopped           streams we hold on the server while stopped (limit 0)
#   peak_rss_playing          the player's peak resident memory (limit 38 MiB)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
servers=${2:-pulseaudio pipewire}
cmake --build "$build" --target tolvar-mp3 e2e_pcm e2e_layout e2e_spans e2e_streams >/dev/null

set -- "$build/bin/tolvar-mp3" "$build/tests/e2e/e2e_pcm" "$build/tests/e2e/e2e_layout" "$build/bench/playing"
[ -x "$2" ] || set -- "$1" "$build/bin/e2e_pcm" "$build/bin/e2e_layout" "$4"
source "$here/../../tests/e2e/lib.sh"
source "$here/../../tests/e2e/lib-server.sh"
SCENARIO=playing-bench

# CPU time in ns of every thread the process has now (schedstat is exact; the
# threads that play live as long as the file is open).
cpu_ns() {
    local total=0 task value
    for task in /proc/"$1"/task/*/schedstat; do
        read -r value _ <"$task" 2>/dev/null || continue
        total=$((total + value))
    done
    echo "$total"
}

# cpu_over PID SECONDS: the process's CPU in ms over the next SECONDS.
cpu_over() {
    local before after
    before=$(cpu_ns "$1")
    sleep "$2"
    after=$(cpu_ns "$1")
    echo $(((after - before) / 1000000))
}

report() { # NAME VALUE UNIT LIMIT
    awk -v n="$1" -v v="$2" -v u="$3" -v l="$4" \
        'BEGIN { printf "%s: %.1f %s (%.2f x of limit)\n", n, v, u, (l > 0 ? v / l : (v > 0 ? 99 : 0)) }'
}

mkdir -p "$FIXTURES"
sox -n -r 44100 -c 2 -b 16 "$WORK/song.wav" synth 60 sine 220-880 sine 330 tremolo 3 40 vol 0.4
lame --quiet -V 2 "$WORK/song.wav" "$FIXTURES/song.mp3"
rm -f "$WORK/song.wav"

start_x
load_song() { file_row_click 0 2; }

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

# measure_on_server: the figures on the server SOUND_SERVER names, started here and stopped after.
measure_on_server() {
    start_sound_server
    start_player_on_server
    measure_player
    retry_until load_song title_is "$PLAYER_WIN" "$FIXTURES\\song.mp3"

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
    echo "server: $(server_name)"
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
