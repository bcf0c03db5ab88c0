# The installed program under a Wayland compositor with no seat: weston's
# desktop shell on its headless backend offers text input but no seat, where
# Qt 6.4's Wayland input context would crash on the first key a line edit
# takes. The player must take Qt's compose input context there and run.
# Run by install-run-purge.sh with the arguments of an end-to-end scenario.
unset DISPLAY
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib-installed.sh"
trap 'stop_weston; cleanup' EXIT

make_fixtures
start_weston headless-backend.so desktop-shell.so
private_home
start_wayland_player

# The compositor is the case in question: text input offered, no seat.
globals=$(grep -o 'wl_registry@[0-9]*\.global([0-9]*, "[a-z_0-9]*"' "$WORK/app.log" | sed 's/.*"\(.*\)"/\1/' | sort -u)
grep -qx 'zwp_text_input_manager_v[0-9]' <<<"$globals" || fail "weston offered no text input: $(tr '\n' ' ' <<<"$globals")"
! grep -qx wl_seat <<<"$globals" || fail "weston offered a seat: the case is not seatless"

wait_for 5 "Qt's compose input context loaded" eval '[[ "$(input_context_plugin)" == *libcomposeplatforminputcontextplugin.so* ]]'
sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "the player ended under the seatless compositor"

# SIGTERM ends it as closing its window does, by that signal.
kill -TERM "$APP_PID"
wait_exit 10
expect_eq "exit status after SIGTERM" 143 "$EXIT_STATUS"
expect_nothing_written
log "passed"
