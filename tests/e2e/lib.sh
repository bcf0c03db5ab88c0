# Shared by the end-to-end scenarios: a private X server with a real window
# manager, the player started in a directory of fixtures, and the ways a
# person reaches it (mouse, keyboard, eyes and ears).
#
# A scenario is run as:  bash SCENARIO.sh PLAYER PCM_PROBE LAYOUT_PROBE ARTIFACT_DIR
# and sources this file first. Every wait is a poll with a deadline; a failed
# check prints what was seen, saves a screenshot and ends the scenario with 1.

set -Eeuo pipefail

PLAYER=$1
PCM_PROBE=$2
LAYOUT_PROBE=$3
ARTIFACTS=$4
# A scenario run once per sound server is named after both (server.pipewire).
SCENARIO=$(basename "$0" .sh)${SOUND_SERVER:+.$SOUND_SERVER}

# The places the player's forms give its windows (outer frame, screen pixels).
readonly PLAYER_GEOMETRY="187 109 312 331"
readonly ADD_GEOMETRY="190 312 334 376"
readonly PLAYER_TITLE="Tolvar_MP3"
readonly REPORT_TITLE="Tolvar MP3"
# The media player bar: five buttons side by side over 141 x 30 pixels.
readonly BAR_WIDTH=141 BAR_HEIGHT=30
readonly BTN_PLAY=0 BTN_PAUSE=1 BTN_STOP=2 BTN_NEXT=3 BTN_PREV=4
# Rows of the directory list and the file list, from the player's form.
readonly DIR_LIST_TOP=32 DIR_ROW=16 FILE_LIST_LEFT=152 FILE_LIST_TOP=32 FILE_ROW=13

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tolvar-e2e.XXXXXX")
FIXTURES=$WORK/fix
AUDIO_OUT=$WORK/audio.raw
mkdir -p "$ARTIFACTS" "$WORK/home" "$WORK/config" "$WORK/cache" "$WORK/data" "$WORK/state" "$WORK/runtime"
chmod 700 "$WORK/runtime"
rm -f "$ARTIFACTS/$SCENARIO"-*.png
# The file dialog and the window manager keep state under these; none of it
# may leak between runs or into the user's home.
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache XDG_DATA_HOME=$WORK/data \
    XDG_STATE_HOME=$WORK/state XDG_RUNTIME_DIR=$WORK/runtime
unset QT_QPA_PLATFORM SESSION_MANAGER
# No session bus but the one a scenario starts itself: Qt would otherwise
# launch one for the X display, shared between runs.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=$WORK/no-session-bus}

XVFB_PID="" WM_PID="" APP_PID="" SHOT_NO=0

log() { printf '[%s %s] %s\n' "$(date +%T.%3N)" "$SCENARIO" "$*"; }

cleanup() {
    local pid tries
    for pid in $APP_PID $DISK_RECORDER_PID $WM_PID $XVFB_PID; do
        kill "$pid" 2>/dev/null || true
    done
    # A player that cannot get to its loop takes no notice of SIGTERM: give it a moment, then end it.
    for tries in $(seq 30); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$APP_PID" ] && kill -KILL "$APP_PID" 2>/dev/null || true
    for pid in $APP_PID $DISK_RECORDER_PID $WM_PID $XVFB_PID; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'fail "line $LINENO: \"$BASH_COMMAND\" ended with status $?"' ERR

# X clients get a deadline each: a stuck server must fail the test, not hang it.
x() {
    local status=0
    timeout 10 "$@" || status=$?
    [ "$status" -ne 124 ] || log "X client stuck for 10s: $*"
    return "$status"
}

shot() {
    SHOT_NO=$((SHOT_NO + 1))
    local file
    file=$(printf '%s/%s-%02d-%s.png' "$ARTIFACTS" "$SCENARIO" "$SHOT_NO" "$1")
    x import -window root "$file" 2>/dev/null || log "could not save screenshot $file"
}

fail() {
    log "FAIL: $*"
    [ -n "${DISPLAY:-}" ] && shot failure
    local log
    for log in xvfb openbox ${EXTRA_LOGS:-}; do
        [ -s "$WORK/$log.log" ] && log "$log output: $(tail -n 5 "$WORK/$log.log" | tr '\n' ' ')"
    done
    if [ -s "$WORK/app.log" ]; then
        log "player output:"
        sed 's/^/    /' "$WORK/app.log" | tail -n 20
    fi
    exit 1
}

# wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds. A
# COMMAND may leave what it saw in SEEN, for the failure message.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$(($(date +%s%N) + seconds * 1000000000))
    SEEN=""
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || fail "no $what within ${seconds}s${SEEN:+ (last seen: $SEEN)}"
        sleep 0.05
    done
}

# retry_until ACTION_FUNCTION COMMAND...: does ACTION, and again (three times
# at most) while COMMAND does not succeed within 2 s. For idempotent steps
# whose first try may meet a list that is still filling in.
retry_until() {
    local action=$1 try
    shift
    for try in 1 2 3; do
        $action
        local deadline=$(($(date +%s%N) + 2000000000))
        until "$@"; do
            [ "$(date +%s%N)" -lt "$deadline" ] || break
            sleep 0.05
        done
        "$@" && return 0
        log "no effect yet (try $try): $action"
    done
    fail "no effect of $action${SEEN:+ (last seen: $SEEN)}"
}

expect_eq() { # WHAT EXPECTED ACTUAL
    [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}

# ---- fixtures ---------------------------------------------------------------

# encode_tone FILE SECONDS:HZ...: a stereo 44.1 kHz MP3 of consecutive sine tones.
encode_tone() {
    local file=$1 part n=0 parts=()
    shift
    for part in "$@"; do
        n=$((n + 1))
        sox -n -r 44100 -c 2 -b 16 "$WORK/part$n.wav" synth "${part%%:*}" sine "${part##*:}" vol 0.5
        parts+=("$WORK/part$n.wav")
    done
    if [ ${#parts[@]} -gt 1 ]; then
        sox "${parts[@]}" "$WORK/tone.wav"
    else
        mv "${parts[0]}" "$WORK/tone.wav"
    fi
    lame --quiet -b 128 "$WORK/tone.wav" "$file"
    rm -f "$WORK"/part*.wav "$WORK/tone.wav"
}

# The directory the player browses: tones under names of mixed case, a text
# file that only looks like an MP3 by name, files and a directory the mask
# keeps out, a directory the mask lets in, and a subdirectory with its own tone.
make_fixtures() {
    mkdir -p "$FIXTURES/sub" "$FIXTURES/Album.mp3"
    encode_tone "$FIXTURES/tone.mp3" 1:440 4:880
    encode_tone "$FIXTURES/Other.MP3" 3:660
    encode_tone "$FIXTURES/sub/high.mp3" 3:1320
    echo "this is not audio" >"$FIXTURES/bad.mp3"
    echo "notes" >"$FIXTURES/notes.txt"
    cp "$FIXTURES/Other.MP3" "$FIXTURES/other.mp3.bak"
}

# tag_id3v2 FILE TITLE ARTIST ALBUM TRACK: puts an ID3v2.3 tag of UTF-8 text
# (written as UTF-16, as taggers write what Latin-1 cannot hold) before FILE's audio.
tag_id3v2() {
    /usr/bin/python3 - "$@" <<'PY'
import struct, sys
path, *values = sys.argv[1:]
frames = b""
for name, value in zip(("TIT2", "TPE1", "TALB", "TRCK"), values):
    body = b"\x01" + value.encode("utf-16")
    frames += name.encode() + struct.pack(">IH", len(body), 0) + body
size = len(frames)
safe = bytes((size >> s) & 0x7F for s in (21, 14, 7, 0))
audio = open(path, "rb").read()
open(path, "wb").write(b"ID3\x03\x00\x00" + safe + frames + audio)
PY
}

# ---- X server, window manager, player ---------------------------------------

# Xvfb picks the first display number that looks free, and two starting at
# the same moment can trip over each other: now and then the window manager
# cannot open the display it was given. Such a display is given up and the
# pair started again, three times at most.
start_x() {
    local try
    for try in 1 2 3; do
        start_x_once && break
        log "X server or window manager did not come up (try $try): $(tail -n 1 "$WORK/openbox.log" 2>/dev/null)"
        stop_x
    done
    [ -n "$WM_PID" ] || fail "no X server with a window manager after 3 tries"
    log "X server $DISPLAY with openbox"
}

start_x_once() {
    local number_file=$WORK/display
    rm -f "$number_file"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >"$WORK/xvfb.log" 2>&1 </dev/null &
    XVFB_PID=$!
    wait_for 10 "X server" test -s "$number_file"
    export DISPLAY=:$(cat "$number_file")
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 </dev/null &
    WM_PID=$!
    local deadline=$(($(date +%s%N) + 10000000000))
    until wm_running; do
        kill -0 "$WM_PID" 2>/dev/null && [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

stop_x() {
    local pid
    for pid in $WM_PID $XVFB_PID; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    WM_PID="" XVFB_PID=""
}

wm_running() { x xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# SDL's disk driver starts its file anew each time the device opens, and the
# player closes the device while paused or stopped: it writes to a pipe, and
# this keeps everything that came through in AUDIO_OUT.
# Opened for reading and writing, the pipe never ends for the recorder and
# never blocks the player.
AUDIO_FIFO=$WORK/audio.fifo DISK_RECORDER_PID=""
start_disk_recorder() {
    : >"$AUDIO_OUT"
    [ -n "$DISK_RECORDER_PID" ] && return 0
    mkfifo "$AUDIO_FIFO"
    cat <>"$AUDIO_FIFO" >>"$AUDIO_OUT" &
    DISK_RECORDER_PID=$!
}

# start_player [ARGS...]: the real executable, in the fixture directory, its
# sound going to a file; sets PLAYER_WIN once its window is on the screen.
start_player() {
    start_disk_recorder
    # No sound server may take the sound away from the disk driver.
    (cd "$FIXTURES" && PULSE_SERVER=unix:$WORK/no-sound-server SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$AUDIO_FIFO" \
        exec "$PLAYER" "$@") >"$WORK/app.log" 2>&1 </dev/null &
    APP_PID=$!
    wait_for 15 "player window titled $PLAYER_TITLE" player_window_shown
    wait_for 5 "frame around the player window" frame_known "$PLAYER_WIN"
    wait_for 5 "player window at rest" window_settled "$PLAYER_WIN" "$WORK/at-rest.png"
}

player_window_shown() {
    kill -0 "$APP_PID" 2>/dev/null || fail "the player ended before showing its window"
    PLAYER_WIN=$(visible_windows "^${PLAYER_TITLE}\$" | head -n 1)
    [ -n "$PLAYER_WIN" ]
}

# wait_exit SECONDS: sets EXIT_STATUS once the player has ended.
wait_exit() {
    local deadline=$(($(date +%s%N) + $1 * 1000000000))
    while kill -0 "$APP_PID" 2>/dev/null; do
        [ "$(date +%s%N)" -lt "$deadline" ] || fail "the player did not end within $1s"
        sleep 0.05
    done
    EXIT_STATUS=0
    wait "$APP_PID" || EXIT_STATUS=$?
    APP_PID=""
}

# close_player: closes the player window through the window manager, as its
# title-bar button does, and expects a normal end.
close_player() {
    x wmctrl -i -c "$PLAYER_WIN"
    wait_exit 10
    expect_eq "exit status after closing the player window" 0 "$EXIT_STATUS"
}

# ---- what the screen shows --------------------------------------------------

visible_windows() { x xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
window_count() { visible_windows "$1" | wc -l; }
title_of() { x xdotool getwindowname "$1"; }

frame_known() { x xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

# client_origin WIN -> "X Y": the client area's top-left on the screen.
client_origin() {
    x xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

# outer_geometry WIN -> "X Y W H": the window with its frame, as the user sees
# it and as a form gives it.
outer_geometry() {
    local left right top bottom cx cy cw ch
    read -r left right top bottom < <(x xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,//g')
    read -r cx cy cw ch < <(x xwininfo -id "$1" | awk '
        /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /  Width:/ {w=$2} /  Height:/ {h=$2} END {print x, y, w, h}')
    echo "$((cx - left)) $((cy - top)) $((cw + left + right)) $((ch + top + bottom))"
}

geometry_is() { SEEN=$(outer_geometry "$1"); [ "$SEEN" = "$2" ]; }

expect_geometry() { # WIN WHAT "X Y W H"
    wait_for 5 "$2 at x y w h = $3" geometry_is "$1" "$3"
}

title_is() { SEEN=$(title_of "$1"); [ "$SEEN" = "$2" ]; }

expect_title() { # WIN EXPECTED
    wait_for 5 "title '$2'" title_is "$1" "$2"
}

# The window's lists fill in from a background listing: wait until two
# screenshots in a row are alike before a person would start clicking.
capture_window() { x import -window "$1" "$2" 2>/dev/null; }
same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }
window_settled() { # WIN FILE
    capture_window "$1" "${2%.png}-prev.png"
    sleep 0.2
    capture_window "$1" "$2"
    same_image "$2" "${2%.png}-prev.png"
}

# ---- where to click ---------------------------------------------------------

# Finds the menu bar, its items and the media player bar in a screenshot of
# the player window; sets MENU_HEIGHT, MENU_ITEMS (client x of each caption)
# and BAR_X, BAR_Y.
measure_player() {
    local found
    found=$(x import -window "$PLAYER_WIN" -depth 8 ppm:- | "$LAYOUT_PROBE") || fail "player window layout not recognised"
    log "layout: $found"
    MENU_HEIGHT=$(sed 's/.*menubar=\([0-9]*\).*/\1/' <<<"$found")
    IFS=, read -r -a MENU_ITEMS <<<"$(sed 's/.*items=\([0-9,]*\).*/\1/' <<<"$found")"
    IFS=, read -r BAR_X BAR_Y <<<"$(sed 's/.*bar=\([0-9,]*\).*/\1/' <<<"$found")"
    [ ${#MENU_ITEMS[@]} -eq 3 ] || fail "expected 3 menu items, found ${#MENU_ITEMS[@]}"
    [ "$BAR_X" -ge 150 ] && [ "$BAR_X" -le 154 ] || fail "media player bar at x=$BAR_X, expected 152"
}

# tone.mp3 loaded as a user loads it: a double-click on its row, the file
# list's fourth, again until the title names it.
double_click_tone() { file_row_click 3 2; }
load_tone() { retry_until double_click_tone title_is "$PLAYER_WIN" "$FIXTURES\\tone.mp3"; }

# click WIN X Y [CLICKS]: X Y in the window's client coordinates.
click() {
    local ox oy
    read -r ox oy < <(client_origin "$1")
    x xdotool mousemove $((ox + $2)) $((oy + $3))
    x xdotool click --repeat "${4:-1}" --delay 120 1
}

# form_click X Y [CLICKS]: X Y as the player's form gives them, below its menu bar.
form_click() { click "$PLAYER_WIN" "$1" $((MENU_HEIGHT + $2)) "${3:-1}"; }

choose_menu() { # ITEM: 1 "開檔", 2 "加檔", 3 "關閉"
    click "$PLAYER_WIN" "${MENU_ITEMS[$(($1 - 1))]}" $((MENU_HEIGHT / 2))
}

press_button() { # BTN_*
    click "$PLAYER_WIN" $((BAR_X + BAR_WIDTH * (2 * $1 + 1) / 10)) $((BAR_Y + BAR_HEIGHT / 2))
}

file_row_click() { # ROW [CLICKS]
    form_click $((FILE_LIST_LEFT + 40)) $((FILE_LIST_TOP + 2 + FILE_ROW * $1 + FILE_ROW / 2)) "${2:-1}"
}

dir_row_click() { # ROW [CLICKS]
    form_click 70 $((DIR_LIST_TOP + 2 + DIR_ROW * $1 + DIR_ROW / 2)) "${2:-1}"
}

# The row of a directory in the directory list: one per path component, "/" first.
dir_row_of() {
    local path=${1#/}
    [ -z "$path" ] && echo 0 && return
    awk -F/ '{print NF}' <<<"$path"
}

key() { x xdotool key --clearmodifiers "$@"; }

# ---- what the speakers get ----------------------------------------------------

# Reads the disk driver's file: sets FRAMES, LOUD (frames that are not silent)
# and FREQ (the tone of the latest loud stretch, Hz).
listen() {
    local line
    line=$("$PCM_PROBE" "$AUDIO_OUT" 44100 2 "${QUIET_FRAMES:-0}")
    FRAMES=$(sed 's/.*frames=\([0-9]*\).*/\1/' <<<"$line")
    LOUD=$(sed 's/.*loud=\([0-9]*\).*/\1/' <<<"$line")
    FREQ=$(sed 's/.* freq=\([0-9]*\).*/\1/' <<<"$line")
    ONSET=$(sed 's/.*onset=\([0-9]*\).*/\1/' <<<"$line")
}

loud_beyond() { listen; [ "$LOUD" -gt "$1" ]; }

# expect_sound_growing: the output gets at least 0.1 s more of sound.
expect_sound_growing() {
    listen
    local before=$LOUD
    wait_for 5 "sound reaching the output (loud frames stuck at $before)" loud_beyond $((before + 4410))
}

# expect_tone LOW HIGH: the tone now reaching the output lies within LOW..HIGH Hz.
tone_within() {
    listen
    local before=$LOUD
    sleep 0.1
    listen
    SEEN="$FREQ Hz, $((LOUD - before)) new loud frames"
    [ "$LOUD" -gt "$before" ] && [ "$FREQ" -ge "$1" ] && [ "$FREQ" -le "$2" ]
}
expect_tone() {
    wait_for 6 "tone of $1..$2 Hz at the output" tone_within "$1" "$2"
}

# expect_silence_holds: the sound stops growing (allowing the device's queue
# to drain) and then stays stopped for half a second.
sound_settled() {
    listen
    local before=$LOUD
    sleep 0.25
    listen
    [ "$LOUD" -eq "$before" ]
}
expect_silence_holds() {
    wait_for 3 "end of sound at the output (it keeps growing)" sound_settled
    local settled=$LOUD
    sleep 0.5
    listen
    [ "$LOUD" -eq "$settled" ] || fail "sound came back without a command: $settled -> $LOUD loud frames"
    QUIET_AT=$LOUD QUIET_FRAMES=$FRAMES
}

# expect_first_tone LOW HIGH: after a silence (expect_silence_holds), the
# first 0.1 s of sound lies within LOW..HIGH Hz. Where playback picks up
# shows at once: a tone heard later does not count.
first_tone_within() {
    listen
    local fresh=$((LOUD - QUIET_AT))
    SEEN="$ONSET Hz over $fresh new loud frames"
    [ "$fresh" -ge 4410 ] || return 1
    [ "$ONSET" -ge "$1" ] && [ "$ONSET" -le "$2" ] || fail "first sound after the silence: $SEEN, expected $1..$2 Hz"
}
expect_first_tone() {
    wait_for 5 "sound at the output after the silence" first_tone_within "$1" "$2"
}

# ---- reports -----------------------------------------------------------------

report_shown() {
    REPORT_WIN=$(visible_windows "^${REPORT_TITLE}\$" | head -n 1)
    [ -n "$REPORT_WIN" ]
}

# read_report: the text of the message box on screen, copied as a person would:
# click into its text, select all, copy, and read the clipboard.
read_report() {
    local w
    w=$(x xwininfo -id "$REPORT_WIN" | awk '/  Width:/ {print $2}')
    click "$REPORT_WIN" $((w / 2)) 20
    key ctrl+a ctrl+c
    sleep 0.1
    x xclip -o -selection clipboard 2>/dev/null || true
}

dismiss_report() {
    x xdotool windowactivate --sync "$REPORT_WIN" >/dev/null 2>&1 || true
    key Return
    wait_for 5 "report window closing" no_report
}
no_report() { [ "$(window_count "^${REPORT_TITLE}\$")" -eq 0 ]; }
