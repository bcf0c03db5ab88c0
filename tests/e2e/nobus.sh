# No session bus at all: the player starts, plays and ends as ever, says
# nothing about the bus, launches none (libdbus and GLib would, through
# dbus-launch, for Qt's bus connection and its accessibility bridge) and
# leaves no process behind.
source "$(dirname "$0")/lib.sh"

unset DBUS_SESSION_BUS_ADDRESS
[ ! -e "$XDG_RUNTIME_DIR/bus" ] || fail "a session bus socket is in $XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:/nonexistent/pulse-socket

# Where libdbus's own dbus-launch is not installed it looks along PATH: this
# one only notes that it was asked.
mkdir -p "$WORK/bin"
cat >"$WORK/bin/dbus-launch" <<SCRIPT
#!/bin/sh
echo "dbus-launch \$*" >>"$WORK/dbus-launch.calls"
exit 1
SCRIPT
chmod +x "$WORK/bin/dbus-launch"
export PATH=$WORK/bin:$PATH

# Whatever the player starts inherits this mark; a daemon it launched would
# carry it long after the player ended.
MARK=tolvar-nobus-$$-$RANDOM
cat >"$WORK/marked-player" <<SCRIPT
#!/bin/sh
TOLVAR_NOBUS_MARK=$MARK exec "$PLAYER" "\$@"
SCRIPT
chmod +x "$WORK/marked-player"
PLAYER=$WORK/marked-player

# marked_processes -> the pid and command of each process that carries the mark.
marked_processes() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        # A process may end, or be another user's, while it is read.
        if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qx "TOLVAR_NOBUS_MARK=$MARK"; then
            echo "$pid $({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null)"
        fi
    done
}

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
[ ! -e "$WORK/dbus-launch.calls" ] || fail "the player asked for a session bus: $(cat "$WORK/dbus-launch.calls")"
left=$(marked_processes)
[ -z "$left" ] || fail "the player left these running: $left"
log "passed"
