# The sound server's mixer and the desktop's player controls agree on the
# player's stream (SOUND_SERVER: pulseaudio or pipewire), on a private session
# bus (the test runs under dbus-run-session): the desktop's Volume is the
# stream's own volume on the server, a change made in the mixer comes back
# as the desktop's Volume, and the next stream keeps it.
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "no private session bus: run this under dbus-run-session" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib-server.sh"
readonly NAME=org.mpris.MediaPlayer2.tolvar_mp3 OBJECT=/org/mpris/MediaPlayer2

set_volume() {
    x dbus-send --session --print-reply --dest="$NAME" "$OBJECT" org.freedesktop.DBus.Properties.Set \
        string:org.mpris.MediaPlayer2.Player string:Volume "variant:double:$1" >/dev/null
}
bus_volume() {
    x dbus-send --session --print-reply --dest="$NAME" "$OBJECT" org.freedesktop.DBus.Properties.Get \
        string:org.mpris.MediaPlayer2.Player string:Volume | awk '/variant/ {print $NF}'
}
# Every channel's volume of the player's stream, as the mixer shows them.
stream_volumes() { x pactl list sink-inputs 2>/dev/null | grep -E '^\s*Volume:' | grep -oE '[0-9]+%' | sort -u | tr '\n' ' '; }
stream_volume_is() { SEEN=$(stream_volumes); [ "$SEEN" = "$1 " ]; }
bus_volume_near() { SEEN=$(bus_volume); awk -v v="$SEEN" -v want="$1" 'BEGIN {exit !(v > want - 0.01 && v < want + 0.01)}'; }
volume_announced() { grep -q 'string "Volume"' "$SIGNALS"; }

SIGNALS=$WORK/signals.log MONITOR_PID=""
trap 'kill $MONITOR_PID 2>/dev/null || true; server_cleanup' EXIT

make_fixtures
start_x
start_sound_server
start_player_on_server
measure_player
wait_for 5 "the player's name on the bus" eval 'x dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:$NAME | grep -q true'
load_tone
press_button $BTN_PLAY
wait_for 5 "the player's stream live" streams_are "live "
expect_eq "the stream's volume to begin with" "100% " "$(stream_volumes)"

set_volume 0.5
wait_for 3 "the stream at 50% in the mixer" stream_volume_is 50%
expect_eq "the desktop's volume" 0.5 "$(bus_volume)"

dbus-monitor --session "type='signal',path='$OBJECT',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'" \
    >"$SIGNALS" 2>&1 &
MONITOR_PID=$!
wait_for 5 "the signal monitor listening" test -s "$SIGNALS"
index=$(x pactl list short sink-inputs | awk 'NR == 1 {print $1}')
x pactl set-sink-input-volume "$index" 30%
wait_for 3 "the mixer's change announced on the bus" volume_announced
wait_for 3 "the desktop's volume at the mixer's 0.3" bus_volume_near 0.3

# Stopped holds no stream; the next one starts at the mixer's volume.
press_button $BTN_STOP
wait_for 3 "no stream while stopped" streams_are ""
press_button $BTN_PLAY
wait_for 5 "the player's stream live again" streams_are "live "
wait_for 3 "the new stream at 30%" stream_volume_is 30%
shot volume-kept
press_button $BTN_STOP

close_player
log "passed"
