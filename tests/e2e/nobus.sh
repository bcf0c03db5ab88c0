# No session bus at all: the player starts, plays and ends as ever, and says
# nothing about the bus.
source "$(dirname "$0")/lib.sh"

unset DBUS_SESSION_BUS_ADDRESS
[ ! -e "$XDG_RUNTIME_DIR/bus" ] || fail "a session bus socket is in $XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:/nonexistent/pulse-socket

make_fixtures
start_x
start_player
measure_player
load_tone
press_button $BTN_PLAY
expect_tone 400 480
shot playing-without-bus
expect_eq "reports shown" 0 "$(window_count "^${REPORT_TITLE}\$")"
close_player
if grep -i 'bus' "$WORK/app.log"; then
    fail "the player spoke of the bus"
fi
log "passed"
