# A screen reader's view and a keyboard user's way through the player: the
# accessibility bus started as a desktop session starts it, the player with
# Qt's AT-SPI bridge on, read and driven with pyatspi (Debian's python3).
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "no private session bus: run this under dbus-run-session" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"
readonly PROBE=$(dirname "$0")/tools/a11y_probe.py
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
probe() { x /usr/bin/python3 "$PROBE" "$@" || fail "a11y_probe $*"; }
dialog_shown() { [ "$(window_count '^Open$')" -eq 1 ]; }
no_dialog() { [ "$(window_count '^Open$')" -eq 0 ]; }

BUS_PID="" LISTENER_PID=""
trap 'kill $LISTENER_PID $BUS_PID 2>/dev/null || true; cleanup' EXIT

make_fixtures
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/at-spi.log" 2>&1 &
BUS_PID=$!
start_x
start_player
measure_player

probe tree "$FIXTURES" "$(df --output=target "$FIXTURES" | tail -n 1)"

# Pressing a file row loads it as a double-click does: the caption follows
# the file-name box and Play can be pressed; Play through AT-SPI plays it.
probe press-row tone.mp3
expect_title "$PLAYER_WIN" "$FIXTURES\\tone.mp3"
probe enabled Play
probe press Play
expect_tone 400 480
probe press Stop
expect_silence_holds

# open_by_keyboard PATH: "開檔" by F10 and Return, the path typed, Return.
open_by_keyboard() {
    key F10
    key Return
    wait_for 10 "file dialog" dialog_shown
    x xdotool type --delay 10 "$1"
    key Return
    wait_for 5 "file dialog closing" no_dialog
}

# Through the file dialog from the keyboard, with a reader listening: the
# focus comes back to the drive box, after the dialog and after the report
# of a file that is not audio, and Tab and Space go on working.
/usr/bin/python3 "$PROBE" listen 40 >"$WORK/listener.log" 2>&1 &
LISTENER_PID=$!
open_by_keyboard "$FIXTURES/bad.mp3"
wait_for 10 "report of bad.mp3" report_shown
key Return
wait_for 5 "report window closing" no_report
probe focused "combo box" Drive
open_by_keyboard "$FIXTURES/Other.MP3"
probe focused "combo box" Drive
key Tab
probe focused list Folders
key shift+Tab shift+Tab
probe focused "push button" Play
# What a reader announces is the last focus it was told of: the button, not the bar.
last_focus_told() { SEEN=$(tail -n 1 "$WORK/listener.log"); [ "$SEEN" = "push button|Play" ]; }
wait_for 5 "Play as the last focus told to the reader" last_focus_told
key space
expect_tone 620 700
shot after-dialog
close_player
