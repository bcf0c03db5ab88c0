# The menu bar: "開檔" through Qt's file dialog (cancel, a typed path, a name
# that is not UTF-8, a file that is not audio), "加檔" and its single add window, and "關閉".
source "$(dirname "$0")/lib.sh"
readonly MENU_OPEN=1 MENU_ADD=2 MENU_CLOSE=3

dialog_shown() { DIALOG_WIN=$(visible_windows '^Open$' | head -n 1); [ -n "$DIALOG_WIN" ]; }
no_dialog() { [ "$(window_count '^Open$')" -eq 0 ]; }

open_dialog() {
    choose_menu $MENU_OPEN
    wait_for 10 "file dialog" dialog_shown
    x xdotool windowactivate --sync "$DIALOG_WIN" >/dev/null 2>&1 || true
}

# The file-name box has the focus when the dialog opens.
open_through_dialog() { # PATH
    open_dialog
    x xdotool type --delay 10 "$1"
    key Return
    wait_for 5 "file dialog closing" no_dialog
}

# xdotool cannot type a replacement character; a person would paste it.
paste_through_dialog() { # PATH
    open_dialog
    printf '%s' "$1" | x xclip -selection clipboard -i
    key ctrl+v Return
    wait_for 5 "file dialog closing" no_dialog
}

# drag_title WIN DX DY: drags the window by its title bar.
drag_title() {
    local ox oy
    read -r ox oy _ < <(outer_geometry "$1")
    x xdotool mousemove $((ox + 60)) $((oy + 8)) mousedown 1
    x xdotool mousemove $((ox + 60 + $2 / 2)) $((oy + 8 + $3 / 2))
    x xdotool mousemove $((ox + 60 + $2)) $((oy + 8 + $3)) mouseup 1
}
moved_from() { [ "$(outer_geometry "$1")" != "$2" ]; }

make_fixtures
start_x
start_player
measure_player

# Something playing, so that a cancelled dialog can be heard to change nothing.
load_tone
press_button $BTN_PLAY
expect_tone 400 480

open_dialog
shot file-dialog
key Escape
wait_for 5 "file dialog closing" no_dialog
expect_sound_growing
expect_eq "reports after a cancelled dialog" 0 "$(window_count "^${REPORT_TITLE}\$")"

# A typed full path loads that file, ready and silent, and leaves the browsing
# controls and the caption alone.
open_through_dialog "$FIXTURES/Other.MP3"
expect_silence_holds
expect_eq "title after loading through the dialog" "$FIXTURES\\tone.mp3" "$(title_of "$PLAYER_WIN")"
press_button $BTN_PLAY
expect_tone 620 700
press_button $BTN_STOP

# A name that is not UTF-8 (Latin-1 "café"), which the dialog can show only
# with a replacement character, given as shown: that very file loads and plays.
mkdir -p "$WORK/names"
encode_tone "$WORK/names/caf"$'\xe9'".mp3" 3:550
paste_through_dialog "$WORK/names/caf"$'\uFFFD'".mp3"
expect_silence_holds
press_button $BTN_PLAY
expect_tone 510 590
press_button $BTN_STOP

# A file that is not audio: one report, naming the file; the player goes on.
open_through_dialog "$FIXTURES/bad.mp3"
wait_for 5 "report titled '$REPORT_TITLE'" report_shown
shot report
expect_eq "reports shown" 1 "$(window_count "^${REPORT_TITLE}\$")"
text=$(read_report)
log "report: $text"
[[ $text == *"$FIXTURES/bad.mp3"* ]] || fail "the report does not name $FIXTURES/bad.mp3: '$text'"
dismiss_report
kill -0 "$APP_PID" 2>/dev/null || fail "the player ended after the report"

# "加檔" shows the one add window, at its place; choosing it again, or after
# closing it, shows that same window.
add_shown() { ADD_WIN=$(visible_windows '^addform$' | head -n 1); [ -n "$ADD_WIN" ]; }
choose_menu $MENU_ADD
wait_for 5 "add window" add_shown
wait_for 5 "frame around the add window" frame_known "$ADD_WIN"
expect_geometry "$ADD_WIN" "add window" "$ADD_GEOMETRY"
shot add-window
choose_menu $MENU_ADD
sleep 0.3
expect_eq "add windows after choosing twice" 1 "$(window_count '^addform$')"
# Moved by the user, closed, and chosen again: back where it was left.
drag_title "$ADD_WIN" 150 -100
wait_for 5 "add window moving" moved_from "$ADD_WIN" "$ADD_GEOMETRY"
moved=$(outer_geometry "$ADD_WIN")
log "add window moved to $moved"
x wmctrl -i -c "$ADD_WIN"
wait_for 5 "add window hiding" test "$(window_count '^addform$')" -eq 0
choose_menu $MENU_ADD
wait_for 5 "add window again" add_shown
wait_for 5 "frame around the add window" frame_known "$ADD_WIN"
expect_eq "add windows shown again" 1 "$(window_count '^addform$')"
expect_geometry "$ADD_WIN" "add window shown again" "$moved"

# "關閉" has no action: no window comes or goes, the player runs on.
windows_before=$(x xdotool search --onlyvisible --pid "$APP_PID" | sort | tr '\n' ' ')
choose_menu $MENU_CLOSE
sleep 0.3
expect_eq "windows after 關閉" "$windows_before" "$(x xdotool search --onlyvisible --pid "$APP_PID" | sort | tr '\n' ' ')"
kill -0 "$APP_PID" 2>/dev/null || fail "the player ended after 關閉"

close_player
log "passed"
