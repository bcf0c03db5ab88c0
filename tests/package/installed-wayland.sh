# The installed program on Wayland: weston's kiosk shell runs inside the X
# server (its X11 backend gives it a seat, so the pointer and keys sent to
# its window reach the player), and the player gets WAYLAND_DISPLAY and no
# DISPLAY. Its window shows, the open dialog takes a typed path, Play from
# the desktop's controls plays it, the Stop button stops it, and the
# desktop's Quit ends it with status 0, having written no file.
# Run by install-run-purge.sh under dbus-run-session, with the arguments of
# an end-to-end scenario.
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "no private session bus: run this under dbus-run-session" >&2; exit 1; }
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib-installed.sh"
trap 'stop_weston; cleanup' EXIT
readonly NAME=tolvar_mp3

status_is() { SEEN=$(x playerctl --player="$NAME" status 2>&1 || true); [ "$SEEN" = "$1" ]; }
url_is() { SEEN=$(x playerctl --player="$NAME" metadata xesam:url 2>&1 || true); [ "$SEEN" = "$1" ]; }
# The dialog has the keys once the compositor's last keyboard enter came
# after the dialog's window got its title.
dialog_has_keys() {
    local titled entered
    titled=$(grep -nF 'set_title("Open")' "$WORK/app.log" | tail -n 1 | cut -d: -f1)
    entered=$(grep -nE 'wl_keyboard@[0-9]+\.enter\(' "$WORK/app.log" | tail -n 1 | cut -d: -f1)
    [ -n "$titled" ] && [ -n "$entered" ] && [ "$entered" -gt "$titled" ]
}
measure_shown() { x import -window "$PLAYER_WIN" -depth 8 ppm:- 2>/dev/null | "$LAYOUT_PROBE" >/dev/null 2>&1; }

make_fixtures
start_x
start_weston x11-backend.so kiosk-shell.so --width=800 --height=600
private_home
start_wayland_player

# The kiosk shell shows the player across its whole output, so the window's
# client area is weston's, and the clicks of the X11 scenarios find it there.
PLAYER_WIN=$WESTON_WIN
wait_for 10 "the player drawn in weston's window" measure_shown
home_weston_pointer
wait_for 5 "player window at rest" window_settled "$PLAYER_WIN" "$WORK/at-rest.png"
measure_player
shot installed-wayland-shown

choose_menu 1
wait_for 10 "the open dialog's window" grep -qF 'set_title("Open")' "$WORK/app.log"
wait_for 5 "the keyboard at the open dialog" dialog_has_keys
shot installed-wayland-dialog
x xdotool type --delay 10 "$FIXTURES/tone.mp3"
key Return
wait_for 5 "the typed file open (MPRIS url)" url_is "file://$FIXTURES/tone.mp3"
x playerctl --player="$NAME" play
wait_for 5 "status Playing" status_is Playing
expect_tone 400 480
shot installed-wayland-playing

press_button $BTN_STOP
wait_for 5 "status Stopped after the Stop button" status_is Stopped
expect_silence_holds

x dbus-send --session --print-reply --dest="org.mpris.MediaPlayer2.$NAME" /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Quit >/dev/null
wait_exit 10
expect_eq "exit status after Quit" 0 "$EXIT_STATUS"
expect_nothing_written
log "passed"
