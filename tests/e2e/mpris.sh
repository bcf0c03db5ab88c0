# The desktop's player controls: playerctl and raw D-Bus calls on a private
# session bus (the test runs under dbus-run-session), sound to the disk file.
# tone.mp3 is 1 s of 440 Hz, then 4 s of 880 Hz, given an ID3v2 tag here.
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "no private session bus: run this under dbus-run-session" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"
# Kept on SDL's disk driver even where a sound server would answer.
export PULSE_SERVER=unix:/nonexistent/pulse-socket
readonly NAME=tolvar_mp3 OBJECT=/org/mpris/MediaPlayer2

ctl() {
    local status=0
    x playerctl --player="$NAME" "$@" || status=$?
    [ "$status" -eq 0 ] || fail "playerctl $* (status $(x playerctl --player="$NAME" status 2>&1)): ended with status $status"
}
status_is() { SEEN=$(x playerctl --player="$NAME" status 2>&1 || true); [ "$SEEN" = "$1" ]; }
expect_status() { wait_for 5 "status $1" status_is "$1"; }
players_are() { SEEN=$(x playerctl --list-all 2>&1 | sort | tr '\n' ' '); [ "$SEEN" = "$1" ]; }
bus_call() { # DEST INTERFACE.METHOD
    x dbus-send --session --print-reply --dest="org.mpris.MediaPlayer2.$1" "$OBJECT" "$2" >/dev/null
}
player_property() { # NAME -> its value, as dbus-send prints it ("boolean false" -> "false")
    x dbus-send --session --print-reply --dest="org.mpris.MediaPlayer2.$NAME" "$OBJECT" \
        org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player "string:$1" |
        awk '/variant/ {print $NF}'
}
# The player's GUI thread and Qt's D-Bus thread: what the desktop's controls
# run on. Their wakeups are the context switches the kernel counted.
idle_threads() {
    local task
    echo "$APP_PID"
    for task in /proc/"$APP_PID"/task/*; do
        if [ "$(cat "$task/comm")" = QDBusConnection ]; then basename "$task"; fi
    done
}
wakeups() { # TID...
    local tid
    for tid in "$@"; do cat "/proc/$APP_PID/task/$tid/status"; done |
        awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n}'
}
expect_idle() { # WHAT: neither thread wakes for 1.5 s (2 stray wakeups allowed)
    local threads before after
    mapfile -t threads < <(idle_threads)
    [ ${#threads[@]} -eq 2 ] || fail "expected the GUI thread and one D-Bus thread, found ${threads[*]}"
    before=$(wakeups "${threads[@]}")
    sleep 1.5
    after=$(wakeups "${threads[@]}")
    [ $((after - before)) -le 2 ] || fail "$1: the GUI and D-Bus threads woke $((after - before)) times in 1.5 s"
}
seeks_told() { grep -c '^signal.*member=Seeked' "$SEEKS" || true; }
seeks_are() { SEEN=$(seeks_told); [ "$SEEN" -eq "$1" ]; }
expect_seeks() { # COUNT WHAT: the Seeked signals so far, holding for half a second
    wait_for 5 "$1 Seeked signals ($2)" seeks_are "$1"
    sleep 0.5
    seeks_are "$1" || fail "$2: $(seeks_told) Seeked signals, where $1 were expected"
}
hidden() { x xprop -id "$PLAYER_WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
no_report_shown() { [ "$(window_count "^${REPORT_TITLE}\$")" -eq 0 ]; }

SIGNALS=$WORK/signals.log SEEKS=$WORK/seeks.log SECOND_PID="" SEEK_MONITOR=""
trap 'kill $SECOND_PID $SEEK_MONITOR 2>/dev/null || true; cleanup' EXIT

make_fixtures
tag_id3v2 "$FIXTURES/tone.mp3" "Nocturne 夜" "Zoë" "Night Pieces" "4/9"
start_x
start_player
measure_player
wait_for 5 "the player's name on the bus" players_are "$NAME "
expect_status Stopped
expect_eq "metadata with nothing open" "" "$(x playerctl --player="$NAME" metadata 2>/dev/null || true)"
load_tone
expect_status Stopped
expect_eq "title" "Nocturne 夜" "$(ctl metadata xesam:title)"
expect_eq "artist" "Zoë" "$(ctl metadata xesam:artist)"
expect_eq "album" "Night Pieces" "$(ctl metadata xesam:album)"
expect_eq "track number" 4 "$(ctl metadata xesam:trackNumber)"
expect_eq "a cover" "" "$(x playerctl --player="$NAME" metadata mpris:artUrl 2>/dev/null || true)"
# The desktop sets the volume, clamped to what the interface allows.
ctl volume 0.5
expect_eq "volume set from the desktop" 0.500000 "$(ctl volume)"
ctl volume 1.5
expect_eq "volume set past 1" 1.000000 "$(ctl volume)"
dbus-monitor --session "type='signal',path='$OBJECT',interface='org.mpris.MediaPlayer2.Player',member='Seeked'" \
    >"$SEEKS" 2>&1 &
SEEK_MONITOR=$!
wait_for 5 "the Seeked monitor listening" test -s "$SEEKS"
expect_eq "url" "file://$FIXTURES/tone.mp3" "$(ctl metadata xesam:url)"
expect_eq "length in microseconds" 5000000 "$(ctl metadata mpris:length)"
expect_eq "track id" "/tolvar_mp3/track/" "$(ctl metadata mpris:trackid | sed "s/'//g; s/[0-9]*$//")"

# Play from the desktop is the Play button: the tone comes out.
ctl play
expect_status Playing
expect_tone 400 480
shot playing-by-playerctl
expect_eq "position once playing" 1 "$(awk '{print ($1 > 0)}' <<<"$(ctl position)")"

# A button pressed in the window is told to the desktop at once.
signal_with() { grep -q "$1" "$SIGNALS"; }
dbus-monitor --session "type='signal',path='$OBJECT',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'" \
    >"$SIGNALS" 2>&1 &
MONITOR_PID=$!
SECOND_PID=$MONITOR_PID
wait_for 5 "the signal monitor listening" test -s "$SIGNALS"
press_button $BTN_PAUSE
wait_for 5 "PropertiesChanged saying Paused" signal_with '"Paused"'
expect_silence_holds
expect_status Paused
kill "$MONITOR_PID"
wait "$MONITOR_PID" 2>/dev/null || true
SECOND_PID=""

# Play resumes; pause from the desktop holds, and a second pause keeps it held.
ctl play
expect_status Playing
expect_sound_growing
ctl pause
expect_status Paused
expect_silence_holds
ctl pause
expect_silence_holds
expect_status Paused
expect_idle "paused from the desktop"

expect_seeks 0 "play, the Pause button, pause from the desktop"

# Stop; then what the buttons do not offer when stopped (Pause, Stop) does
# nothing. The file offers both all the same, as the interface wants.
ctl stop
expect_status Stopped
expect_silence_holds
expect_eq "CanPause when stopped" true "$(player_property CanPause)"
ctl pause
ctl stop
expect_silence_holds
expect_status Stopped
expect_idle "stopped from the desktop"
no_report_shown || fail "a disabled command brought a report"
ctl play-pause
expect_status Playing
expect_sound_growing

expect_seeks 0 "stop, and what is off when stopped"

# Next goes to the end, which stops; Previous from there is the start, still stopped.
ctl next
expect_status Stopped
expect_silence_holds
expect_seeks 1 "next"
ctl previous
expect_seeks 2 "previous"
ctl play
expect_tone 400 480
ctl stop
expect_status Stopped

# The desktop sets the position; playing on from there to the end is no seek.
ctl position 4.7
expect_seeks 3 "position 4.7"
# (playerctl says 0 for any stopped player: the property is asked itself.)
POSITION=$(player_property Position)
[ "$POSITION" -ge 4600000 ] && [ "$POSITION" -le 4800000 ] || fail "position after setting it to 4.7 s: $POSITION us"
ctl play
expect_status Playing
wait_for 5 "the end of the file" status_is Stopped
expect_seeks 3 "playing to the end"

# Raise brings the window back from the task bar.
x xdotool windowminimize "$PLAYER_WIN"
wait_for 5 "the window minimised" hidden
bus_call "$NAME" org.mpris.MediaPlayer2.Raise
wait_for 5 "the window back from minimised" eval '! hidden'
wait_for 5 "the window active" eval '[ "$(x xdotool getactivewindow 2>/dev/null)" = "$PLAYER_WIN" ]'

# A second copy takes the name with its instance suffix.
(cd "$FIXTURES" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio2.raw" exec "$PLAYER") \
    >"$WORK/app2.log" 2>&1 </dev/null &
SECOND_PID=$!
wait_for 15 "two players on the bus" players_are "$NAME $NAME.instance$SECOND_PID "
shot two-copies

# Raise brings the first copy's window forward over the second's.
active_is() { SEEN=$(x xdotool getactivewindow 2>/dev/null || true); [ "$SEEN" = "$1" ]; }
wait_for 5 "the second copy's window active" eval '! active_is "$PLAYER_WIN"'
bus_call "$NAME" org.mpris.MediaPlayer2.Raise
wait_for 5 "the first copy's window active" active_is "$PLAYER_WIN"

# Quit ends the second copy as closing its window does.
bus_call "$NAME.instance$SECOND_PID" org.mpris.MediaPlayer2.Quit
FIRST_PID=$APP_PID APP_PID=$SECOND_PID
wait_exit 10
APP_PID=$FIRST_PID SECOND_PID=""
expect_eq "exit status after Quit" 0 "$EXIT_STATUS"
wait_for 5 "the first player alone on the bus" players_are "$NAME "

close_player
log "passed"
