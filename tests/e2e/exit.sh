# How the program ends, and that its command line changes nothing.
source "$(dirname "$0")/lib.sh"

make_fixtures

# With no display to show its window on, the player says so on stderr and
# ends with status 1: never by a signal, never silently.
cannot_start() { # WHAT, then the environment: VAR=VALUE... (the caller's DISPLAY is left out)
    local what=$1 status=0
    shift
    (cd "$FIXTURES" && exec env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@" timeout -s KILL 20 "$PLAYER") \
        >"$WORK/start.out" 2>"$WORK/start.err" </dev/null || status=$?
    log "$what: status $status, stderr: $(tr '\n' ' ' <"$WORK/start.err")"
    expect_eq "exit status $what" 1 "$status"
    grep -q '^tolvar-mp3 cannot start: ' "$WORK/start.err" || fail "$what: no word on stderr of why it cannot start"
    grep -qi 'display' "$WORK/start.err" || fail "$what: stderr does not say the display is the trouble"
}
cannot_start "without DISPLAY"
cannot_start "with a display nobody serves" DISPLAY=:65000

start_x

# Closing the player ends the program while the add window is shown, and the
# add window goes with it.
start_player
measure_player
cp "$WORK/at-rest.png" "$WORK/plain.png"
choose_menu 2
wait_for 5 "add window" test "$(window_count '^addform$')" -eq 1
shot add-window-shown
close_player
expect_eq "windows left after the end" 0 "$(window_count "^addform\$|^${PLAYER_TITLE}\$")"

# Arguments that Qt, or a user, might expect to matter: the window still comes
# up on this X display, at its place, looking exactly as without them, and no
# file is loaded, so every player button stays disabled and Play does nothing.
start_player -platform offscreen -style fusion "$FIXTURES/tone.mp3"
shot with-arguments
expect_geometry "$PLAYER_WIN" "player window started with arguments" "$PLAYER_GEOMETRY"
expect_eq "title with arguments" "$PLAYER_TITLE" "$(title_of "$PLAYER_WIN")"
cp "$WORK/at-rest.png" "$WORK/with-arguments.png"
same_image "$WORK/plain.png" "$WORK/with-arguments.png" ||
    fail "the window looks different with arguments ($(compare -metric AE "$WORK/plain.png" "$WORK/with-arguments.png" null: 2>&1 || true) pixels differ)"
measure_player
press_button $BTN_PLAY
sleep 0.5
shot nothing-to-play
expect_eq "reports after pressing the disabled Play" 0 "$(window_count "^${REPORT_TITLE}\$")"
listen
expect_eq "sound with a file named on the command line" 0 "$LOUD"

close_player
log "passed"
